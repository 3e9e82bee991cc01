// kvhost options tells how the settings dialog ended: OK saved the settings
// file (its write time moved), Cancel saved nothing.
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>

struct DialogSearch {
    DWORD process;
    HWND window;
};

static BOOL CALLBACK FindProcessDialog(HWND window, LPARAM param)
{
    DialogSearch *search = (DialogSearch *)param;
    DWORD pid = 0;
    wchar_t windowClass[64] = L"";
    GetWindowThreadProcessId(window, &pid);
    GetClassNameW(window, windowClass, 64);
    if (pid == search->process && wcscmp(windowClass, L"#32770") == 0 && IsWindowVisible(window)) {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

TEST(HostOptions, SaysOkOrCancel)
{
    const struct {
        const char *label;
        bool existing;
        int button;
        const char *want;
        bool saved;
    } cases[] = {
        {"cancel, no file", false, IDCANCEL, "dialog: Cancel, nothing saved", false},
        {"ok, no file", false, IDOK, "dialog: OK, settings saved in ", true},
        {"cancel, a file", true, IDCANCEL, "dialog: Cancel, nothing saved", false},
        {"ok, a file", true, IDOK, "dialog: OK, settings saved in ", true},
    };
    for (const auto &c : cases) {
        std::string root = MakeTempFolder("options"), settings = root + "settings\\";
        CreateDirectoryA(settings.c_str(), NULL);
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.month = 3;
        if (c.existing) {
            ASSERT_TRUE(WriteFileBytes(settings + "kv_calen.dat", &record, sizeof record));
            // An old write time, so that a save within the same moment shows.
            HANDLE file = CreateFileA((settings + "kv_calen.dat").c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL,
                                      OPEN_EXISTING, 0, NULL);
            FILETIME old = {0x12345678, 0x01C00000};
            SetFileTime(file, NULL, NULL, &old);
            CloseHandle(file);
        }
        std::vector<FileState> before = FolderState(settings);
        PROCESS_INFORMATION process = {};
        ASSERT_TRUE(StartHostInGroup("options --dir " + QuotedArgument(settings), root + "log.txt", root, &process));
        DialogSearch search = {process.dwProcessId, NULL};
        for (DWORD start = GetTickCount(); !search.window && GetTickCount() - start < 20000; Sleep(50))
            EnumWindows(FindProcessDialog, (LPARAM)&search);
        EXPECT_TRUE(search.window != NULL) << c.label << ": no dialog";
        if (search.window)
            PostMessageW(search.window, WM_COMMAND, c.button, 0);
        if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 97);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        std::vector<unsigned char> log = ReadFileBytes(root + "log.txt");
        std::string output(log.begin(), log.end());
        EXPECT_NE(std::string::npos, output.find(c.want)) << c.label << ": " << output;
        EXPECT_EQ(c.saved, StateChanges(before, FolderState(settings)) != "") << c.label;
        RemoveFolder(root);
    }
}
