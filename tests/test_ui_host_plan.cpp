// kvhost plan's window, driven from outside as a person would: the crop
// dragged and zoomed, a caption typed, Esc back to the grid, and the year
// made from the window against `year --plan`'s pages.
#include "tests/support/dialog_picture.h"
#include "tests/support/host_files.h"
#include "tests/support/support.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <math.h>
#include <string>

enum { IdCaption = 301, IdOpen, IdMake, IdCancel, IdProgress, IdStatus };

struct WindowOf {
    DWORD process;
    HWND window;
};

static BOOL CALLBACK FindPlanWindow(HWND window, LPARAM param)
{
    WindowOf *f = (WindowOf *)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (pid == f->process && wcscmp(name, L"KvHostPlan") == 0 && IsWindowVisible(window)) {
        f->window = window;
        return FALSE;
    }
    return TRUE;
}

static std::wstring TextOf(HWND window)
{
    wchar_t text[1024] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, (LPARAM)text, SMTO_BLOCK, 5000, NULL);
    return text;
}

static std::string PlanText(const std::string &path)
{
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The window, its plan and its photos: a plan of two months on a 4:3 and a
// 3:4 photo, January's crop given; the window's process ends with the test.
struct PlanWindow : testing::Test {
    std::string root, plan;
    PROCESS_INFORMATION process = {};
    HWND window = NULL;

    void SetUp() override
    {
        root = MakeTempFolder("plan");
        CreateDirectoryA((root + "settings").c_str(), NULL);
        ASSERT_TRUE(WriteSamplePhoto(root + "a.png", 400, 300));
        ASSERT_TRUE(WriteSamplePhoto(root + "b.png", 300, 400));
        plan = root + "year.plan";
        const char text[] = "year 2027\n01 a.png focus=30%,50% zoom=2\n02 b.png\n";
        ASSERT_TRUE(WriteFileBytes(plan, text, sizeof text - 1));
    }

    void Start(const std::string &options)
    {
        std::string command = "\"" + BuildFolder() + "kvhost.exe\" plan \"" + plan +
                              "\" --dir \"" + root + "settings\" " + options;
        STARTUPINFOA startup = {sizeof startup};
        ASSERT_TRUE(CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                                   &process));
        WindowOf f = {process.dwProcessId, NULL};
        for (DWORD start = GetTickCount(); !f.window && GetTickCount() - start < 20000; Sleep(50))
            EnumWindows(FindPlanWindow, (LPARAM)&f);
        window = f.window;
        ASSERT_TRUE(window != NULL) << "the plan window did not open";
    }

    void TearDown() override
    {
        if (process.hProcess) {
            if (window && IsWindow(window))
                PostMessageW(window, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        RemoveFolder(root);
    }

    void Key(WPARAM key) { PostMessageW(window, WM_KEYDOWN, key, 0); }

    // The window has painted once a message sent after the redraw comes back.
    void Settle()
    {
        DWORD_PTR ignored;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &ignored);
    }

    // The title holds part (or, with present false, no longer does).
    bool WaitTitle(const wchar_t *part, bool present = true)
    {
        for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(50))
            if ((TextOf(window).find(part) != std::wstring::npos) == present)
                return true;
        return false;
    }

    bool WaitPlanHas(const std::string &part, bool present = true)
    {
        for (DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(50))
            if ((PlanText(plan).find(part) != std::string::npos) == present)
                return true;
        return false;
    }

    // The large page's left and right edge along the client's middle row,
    // told from the window's face colour around it.
    void ShownPage(int *left, int *right, int *row)
    {
        RECT client;
        GetClientRect(window, &client);
        RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Settle();
        HDC dc = GetDC(window);
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        *row = (client.bottom - 30) / 2;
        *left = 0;
        *right = client.right - 1;
        while (*left < client.right && GetPixel(dc, *left, *row) == face)
            ++*left;
        while (*right > *left && GetPixel(dc, *right, *row) == face)
            --*right;
        ReleaseDC(window, dc);
    }
};

TEST_F(PlanWindow, CropZoomCaptionAndBack)
{
    Start("");
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Settle();
    EXPECT_TRUE(SaveCapture(window, "plan.png"));
    // January is chosen; Enter shows it large.
    Key(VK_RETURN);
    ASSERT_TRUE(WaitTitle(L"January 2027 (large)")) << "Enter did not open January";

    // Dragging the photo a fifth of the page's width to the left moves the
    // crop's centre right by as much of the photo as that fifth shows: at
    // zoom 2 the page shows half the photo's width, so 10% of it.
    int left = 0, right = 0, row = 0;
    ShownPage(&left, &right, &row);
    int shownW = right - left + 1;
    ASSERT_GT(shownW, 100) << "the large page is not shown";
    int middle = (left + right) / 2, drag = shownW / 5;
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle, row));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(middle - drag / 2, row));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(middle - drag, row));
    int expectedX = 30 + (int)lround(drag * 100.0 / shownW / 2);
    std::string focus = "focus=" + std::to_string(expectedX) + "%,50%";
    EXPECT_TRUE(WaitPlanHas(focus)) << "expected " << focus << ", got plan:\n" << PlanText(plan);

    // Zoom: two wheel notches in, one '-' out, each by a quarter.
    struct ZoomStep { const char *label; UINT message; WPARAM wParam; const char *expected; };
    const ZoomStep steps[] = {
        {"wheel in", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), "zoom=2.25"},
        {"wheel in again", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), "zoom=2.5"},
        {"minus key", WM_KEYDOWN, VK_SUBTRACT, "zoom=2.25"},
        {"plus key", WM_KEYDOWN, VK_ADD, "zoom=2.5"},
    };
    for (const ZoomStep &step : steps) {
        PostMessageW(window, step.message, step.wParam, 0);
        EXPECT_TRUE(WaitPlanHas(step.expected)) << step.label << ": expected " << step.expected
                                                << ", got plan:\n" << PlanText(plan);
    }

    // A caption typed into its edit lands in the plan.
    HWND caption = GetDlgItem(window, IdCaption);
    ASSERT_TRUE(caption != NULL);
    for (const wchar_t *c = L"Minka"; *c; c++)
        PostMessageW(caption, WM_CHAR, *c, 0);
    EXPECT_TRUE(WaitPlanHas("01 a.png focus=" + std::to_string(expectedX) +
                            "%,50% zoom=2.5 caption=\"Minka\""))
        << "got plan:\n" << PlanText(plan);

    // Esc in the caption goes back to the grid.
    PostMessageW(caption, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitTitle(L"(large)", false)) << "Esc did not go back";
    // The grid's arrows choose another month, Enter opens it.
    Key(VK_RIGHT);
    Key(VK_RETURN);
    EXPECT_TRUE(WaitTitle(L"February 2027 (large)")) << "the arrows and Enter did not open February";
}

// Make the year writes the twelve pages as `year --plan` writes them.
TEST_F(PlanWindow, MakeTheYearAsYearPlan)
{
    Start("--out \"" + root + "pages\"");
    Key(VK_F5);
    HWND status = GetDlgItem(window, IdStatus);
    std::wstring said;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 120000; Sleep(100)) {
        said = TextOf(status);
        if (said.find(L"The year") == 0)
            break;
    }
    ASSERT_EQ(L"The year is made.", said);
    std::string output;
    ASSERT_EQ(0, RunProcess("\"" + BuildFolder() + "kvhost.exe\" year --plan \"" + plan +
                                "\" --out \"" + root + "reference\" --dir \"" + root + "settings\"",
                            &output)) << output;
    for (const char *page : {"2027-01.png", "2027-02.png", "2027-12.png"}) {
        std::vector<unsigned char> made = ReadFileBytes(root + "pages\\" + page);
        EXPECT_FALSE(made.empty()) << page << " was not made";
        EXPECT_TRUE(made == ReadFileBytes(root + "reference\\" + page))
            << page << ": the window's page differs from year --plan's";
    }
}

// Cancel stops the year being made as Ctrl+C stops `year`: no page, no
// folder is left, and the window can make it again.
TEST_F(PlanWindow, CancelLeavesNothing)
{
    // Pages large enough that the year is still at its first pages.
    Start("--out \"" + root + "pages\" --paper A3 --dpi 400");
    Key(VK_F5);
    HWND status = GetDlgItem(window, IdStatus), cancel = GetDlgItem(window, IdCancel);
    for (DWORD start = GetTickCount(); !IsWindowVisible(cancel) && GetTickCount() - start < 15000;)
        Sleep(50);
    ASSERT_TRUE(IsWindowVisible(cancel)) << "the year did not start";
    HWND progress = GetDlgItem(window, IdProgress);
    for (DWORD start = GetTickCount(); !SendMessageW(progress, PBM_GETPOS, 0, 0) &&
                                       GetTickCount() - start < 30000;)
        Sleep(20);
    PostMessageW(window, WM_COMMAND, IdCancel, 0);
    std::wstring said;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000; Sleep(100)) {
        said = TextOf(status);
        if (said.find(L"The year") == 0)
            break;
    }
    EXPECT_EQ(0u, said.find(L"The year was not made"))
        << "status: " << std::string(said.begin(), said.end());
    EXPECT_FALSE(FileExists(root + "pages")) << "the cancelled year left its folder";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IdMake)));
}

// Open... gives the chosen page its photo, named relative to the plan; the
// month left out after it stays left out (it shows the photo before it).
TEST_F(PlanWindow, OpenGivesThePageItsPhoto)
{
    const char text[] = "year 2027\n01 a.png\n03 a.png\n";
    ASSERT_TRUE(WriteFileBytes(plan, text, sizeof text - 1));
    Start("");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitTitle(L"January 2027 (large)"));
    PostMessageW(window, WM_COMMAND, IdOpen, 0);
    HWND open = NULL;
    for (DWORD start = GetTickCount(); !open && GetTickCount() - start < 10000; Sleep(50)) {
        DWORD pid = 0;
        for (HWND found = FindWindowExW(NULL, NULL, L"#32770", NULL); found && !open;
             found = FindWindowExW(NULL, found, L"#32770", NULL)) {
            GetWindowThreadProcessId(found, &pid);
            if (pid == process.dwProcessId && IsWindowVisible(found))
                open = found;
        }
    }
    ASSERT_TRUE(open != NULL) << "no open dialog";
    HWND name = GetDlgItem(open, 0x47C);   // the file name combo box
    if (!name)
        name = GetDlgItem(open, 0x480);    // or its plain edit
    ASSERT_TRUE(name != NULL);
    SendMessageW(name, WM_SETTEXT, 0, (LPARAM)Wide(root + "b.png").c_str());
    PostMessageW(open, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitPlanHas("01 b.png\n")) << "got plan:\n" << PlanText(plan);
    EXPECT_EQ(std::string::npos, PlanText(plan).find("02 ")) << PlanText(plan);
}
