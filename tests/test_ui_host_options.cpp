// kvhost options tells how the settings dialog ended: OK saved the settings
// file, Cancel saved nothing, and OK whose save failed (a full disk, a
// folder in the file's place) says so and why, with exit 2.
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

// The full disk's settings folder that the test setup mounts, or "".
static std::string FullDiskSettings()
{
    char root[MAX_PATH] = "";
    ULARGE_INTEGER free = {};
    DWORD length = GetEnvironmentVariableA("KV_FULL_DISK", root, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !GetDiskFreeSpaceExA(root, &free, NULL, NULL) ||
        free.QuadPart >= 4096)
        return "";
    return std::string(root) + "options\\";
}

TEST(HostOptions, SaysOkOrCancel)
{
    enum { NoFile, File, FolderInItsPlace, FullDisk };
    const struct {
        const char *label;
        int arrange;
        int button;
        const char *want;
        int code;
        bool saved;
    } cases[] = {
        {"cancel, no file", NoFile, IDCANCEL, "dialog: Cancel, nothing saved", 0, false},
        {"ok, no file", NoFile, IDOK, "dialog: OK, settings saved in ", 0, true},
        {"cancel, a file", File, IDCANCEL, "dialog: Cancel, nothing saved", 0, false},
        {"ok, a file", File, IDOK, "dialog: OK, settings saved in ", 0, true},
        {"ok, a folder in the file's place", FolderInItsPlace, IDOK,
         "dialog: OK, but the settings could not be saved: kv_calen.dat there is a folder", 2, false},
        {"cancel, a folder in the file's place", FolderInItsPlace, IDCANCEL, "dialog: Cancel, nothing saved", 0, false},
        {"ok, a full disk", FullDisk, IDOK, "dialog: OK, but the settings could not be saved: the disk is full", 2,
         false},
        {"cancel, a full disk", FullDisk, IDCANCEL, "dialog: Cancel, nothing saved", 0, false},
    };
    for (const auto &c : cases) {
        std::string root = MakeTempFolder("options"), settings = root + "settings\\";
        CreateDirectoryA(settings.c_str(), NULL);
        if (c.arrange == FullDisk) {
            settings = FullDiskSettings();
            if (settings.empty()) {
                printf("%s: no full disk mounted here, not tried\n", c.label);
                RemoveFolder(root);
                continue;
            }
        }
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.month = 3;
        if (c.arrange == FolderInItsPlace)
            CreateDirectoryA((settings + "kv_calen.dat").c_str(), NULL);
        if (c.arrange == File) {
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
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        std::vector<unsigned char> log = ReadFileBytes(root + "log.txt");
        std::string output(log.begin(), log.end());
        EXPECT_NE(std::string::npos, output.find(c.want)) << c.label << ": " << output;
        EXPECT_EQ((DWORD)c.code, code) << c.label << ": " << output;
        EXPECT_EQ(c.saved, StateChanges(before, FolderState(settings)) != "") << c.label;
        RemoveFolder(root);
    }
}
