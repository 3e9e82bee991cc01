// kvhost view, driven from outside as a person would: apply with F5, the
// options opened and cancelled, the page saved through the save dialog,
// another picture opened, and the window captured for the README.
#include "tests/support/dialog_picture.h"
#include "tests/support/host_files.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

struct Found {
    DWORD process;
    HWND except;
    const wchar_t *caption;   // how the caption begins; null: any dialog
    HWND window;
};

static BOOL CALLBACK FindDialog(HWND window, LPARAM param)
{
    Found *f = (Found *)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t cls[64] = L"", caption[256] = L"";
    GetClassNameW(window, cls, 64);
    GetWindowTextW(window, caption, 256);
    if (pid == f->process && window != f->except && wcscmp(cls, L"#32770") == 0 &&
        IsWindowVisible(window) && (!f->caption || wcsncmp(caption, f->caption, wcslen(f->caption)) == 0)) {
        f->window = window;
        return FALSE;
    }
    return TRUE;
}

static HWND WaitDialog(DWORD process, const wchar_t *caption, DWORD timeoutMs = 10000)
{
    Found f = {process, NULL, caption, NULL};
    for (DWORD start = GetTickCount(); !f.window && GetTickCount() - start < timeoutMs; Sleep(50))
        EnumWindows(FindDialog, (LPARAM)&f);
    return f.window;
}

static bool WaitGone(HWND window, DWORD timeoutMs = 10000)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
    return false;
}

static std::wstring Title(HWND window)
{
    wchar_t title[512] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, 512, (LPARAM)title, SMTO_BLOCK, 5000, NULL);
    return title;
}

static bool WaitTitle(HWND window, const wchar_t *part, bool present, DWORD timeoutMs = 30000)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if ((Title(window).find(part) != std::wstring::npos) == present)
            return true;
    return false;
}

// Fills the file name of an open or save dialog and confirms it.
static void AnswerFileDialog(HWND dialog, const std::string &path)
{
    std::wstring wide = Wide(path);
    HWND name = GetDlgItem(dialog, 0x47C);           // file name combo box
    if (!name)
        name = GetDlgItem(dialog, 0x480);            // or its plain edit
    ASSERT_TRUE(name != NULL);
    SendMessageW(name, WM_SETTEXT, 0, (LPARAM)wide.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

enum { IdOpen = 101, IdSaveAs, IdExit, IdApply = 201, IdOptions };

// Ends the window's process whatever happens in the test.
struct ChildProcess {
    PROCESS_INFORMATION info = {};
    ~ChildProcess()
    {
        if (!info.hProcess)
            return;
        if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
};

TEST(HostView, OpenApplyOptionsSave)
{
    std::string root = MakeTempFolder("view");
    std::string settings = root + "settings\\";
    CreateDirectoryA(settings.c_str(), NULL);
    ASSERT_TRUE(WriteSamplePhoto(root + "photo.png", 480, 360));
    ASSERT_TRUE(WriteSamplePhoto(root + "other.png", 200, 300));

    std::string settingsArg = "\"" + settings.substr(0, settings.size() - 1) + "\"";
    std::string command = "\"" + BuildFolder() + "kvhost.exe\" view \"" + root +
                          "photo.png\" --dir " + settingsArg;
    STARTUPINFOA startup = {sizeof startup};
    ChildProcess child;
    ASSERT_TRUE(CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &child.info));
    PROCESS_INFORMATION &process = child.info;
    HWND window = NULL;
    for (DWORD start = GetTickCount(); !window && GetTickCount() - start < 15000; Sleep(50))
        window = FindWindowW(L"KvHostView", NULL);
    ASSERT_TRUE(window != NULL);
    EXPECT_TRUE(WaitTitle(window, L"photo.png", true));

    // F5 applies the calendar through the window's accelerators.
    PostMessageW(window, WM_KEYDOWN, VK_F5, 0);
    EXPECT_TRUE(WaitTitle(window, L"(calendar)", true)) << "F5 did not apply";
    // The window has painted once a message sent after the redraw comes
    // back; the capture then waits for the screen to settle.
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DWORD_PTR ignored;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &ignored);
    EXPECT_TRUE(SaveCapture(window, "view.png"));

    // Options, cancelled: nothing saved.
    PostMessageW(window, WM_COMMAND, IdOptions, 0);
    // An ANSI dialog: the caption's second character has no code page 932
    // form, so only the first is sure to read back.
    HWND options = WaitDialog(process.dwProcessId, L"\u65E5");
    ASSERT_TRUE(options != NULL) << "the settings dialog did not open";
    PostMessageW(options, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitGone(options));
    EXPECT_FALSE(FileExists(settings + "kv_calen.dat"));


    // Save As writes the page shown.
    PostMessageW(window, WM_COMMAND, IdSaveAs, 0);
    HWND save = WaitDialog(process.dwProcessId, NULL);
    ASSERT_TRUE(save != NULL) << "no save dialog";
    AnswerFileDialog(save, root + "page.png");
    EXPECT_TRUE(WaitGone(save));
    for (DWORD start = GetTickCount(); !FileExists(root + "page.png") && GetTickCount() - start < 10000;)
        Sleep(50);
    // view hands the folder to the plug-in as an editor does: without
    // kv_calen.dat it paints the plug-in's own default month, which apply
    // (this month for a new user) is told.
    std::string output;
    ASSERT_EQ(0, RunProcess("\"" + BuildFolder() + "kvhost.exe\" apply \"" + root + "photo.png\" \"" +
                                root + "reference.png\" --dir " + settingsArg + " --year 2000 --month 7",
                            &output));
    std::vector<BYTE> saved = PicturePixels(root + "page.png");
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(saved == PicturePixels(root + "reference.png")) << "saved page differs from a single apply";

    // Open shows another picture, not yet a calendar.
    PostMessageW(window, WM_COMMAND, IdOpen, 0);
    HWND open = WaitDialog(process.dwProcessId, NULL);
    ASSERT_TRUE(open != NULL) << "no open dialog";
    AnswerFileDialog(open, root + "other.png");
    EXPECT_TRUE(WaitTitle(window, L"other.png", true));
    EXPECT_TRUE(WaitTitle(window, L"(calendar)", false));

    PostMessageW(window, WM_COMMAND, IdExit, 0);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 15000));
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(0u, code);
    RemoveFolder(root);
}
