#include "tests/support/picker_driver.h"
#include "frame/module.h"
#include "picker/picker.h"
#include "picker/screen_row.h"
#include <gtest/gtest.h>

static const wchar_t pickerCaption[] = L"\u8272\u9078\u64C7";

struct FindDialog {
    HWND found;
};

static BOOL CALLBACK FindPicker(HWND window, LPARAM param)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && strcmp(cls, "#32770") == 0 && IsWindowVisible(window) &&
        WindowTextW(window) == pickerCaption) {
        ((FindDialog *)param)->found = window;
        return FALSE;
    }
    return TRUE;
}

static HWND PickerWindow()
{
    FindDialog find = {NULL};
    EnumWindows(FindPicker, (LPARAM)&find);
    return find.found;
}

struct DriverRun {
    const PickerScript *script;
    bool opened;
    bool leftOpen;
};

static DWORD WINAPI DriverThread(LPVOID param)
{
    DriverRun *run = (DriverRun *)param;
    HWND dialog = NULL;
    run->opened = WaitUntil([&] { return (dialog = PickerWindow()) != NULL; }, 10000);
    if (!run->opened)
        return 0;
    WaitIdle(dialog);
    RepaintNow(dialog);
    (*run->script)(dialog);
    // Whatever the script did, no button stays down and no dialog stays open.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        ReleaseLeft();
    if (!WaitUntil([&] { return !IsWindow(dialog); }, 3000)) {
        run->leftOpen = true;
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}

int RunPicker(int red, int green, int blue, const PickerScript &script)
{
    pickerState.red = red;
    pickerState.green = green;
    pickerState.blue = blue;
    DriverRun run = {&script, false, false};
    HANDLE driver = CreateThread(NULL, 0, DriverThread, &run, 0, NULL);
    int result = PickColour(moduleInstance, NULL);
    EXPECT_EQ(WaitForSingleObject(driver, 30000), WAIT_OBJECT_0) << "driver still running";
    CloseHandle(driver);
    EXPECT_TRUE(run.opened) << "the picker did not appear";
    EXPECT_FALSE(run.leftOpen) << "the script left the picker open";
    return result;
}

// Wine maps a normalised coordinate c to c x size / 65536, so one past the
// lower bound of pixel x's range lands on x exactly. The cursor follows a
// moment later.
bool MoveMouseTo(int x, int y)
{
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    if (x < 0 || y < 0 || x >= w || y >= h) {
        ADD_FAILURE() << "point (" << x << ", " << y << ") is off the screen";
        return false;
    }
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = x * 65536 / w + 1;
    input.mi.dy = y * 65536 / h + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    POINT at;
    DWORD start = GetTickCount();
    while (GetCursorPos(&at) && (at.x != x || at.y != y) && GetTickCount() - start < 3000)
        Sleep(1);
    EXPECT_TRUE(at.x == x && at.y == y)
        << "cursor at (" << at.x << ", " << at.y << "), wanted (" << x << ", " << y << ")";
    return at.x == x && at.y == y;
}

bool MoveMouseToClient(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return MoveMouseTo(point.x, point.y);
}

static void SendButton(DWORD flag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof input);
}

// Wine answers GetAsyncKeyState from a per-thread cache for 50 ms after a
// query that found the button up; the dialog's thread may have asked while
// handling the pointer's last move. Waiting out the cache lets its drag
// loop see the press.
void PressLeft(HWND dialog)
{
    WaitIdle(dialog);
    Sleep(60);
    SendButton(MOUSEEVENTF_LEFTDOWN);
}
void ReleaseLeft() { SendButton(MOUSEEVENTF_LEFTUP); }

// The window that took the last left-button press on the dialog's thread.
static HWND volatile pressedWindow;

static LRESULT CALLBACK NotePressedWindow(int code, WPARAM message, LPARAM info)
{
    if (code == HC_ACTION && message == WM_LBUTTONDOWN)
        pressedWindow = ((MOUSEHOOKSTRUCT *)info)->hwnd;
    return CallNextHookEx(NULL, code, message, info);
}

bool MoveMouseAndRest(HWND dialog, int x, int y)
{
    if (!MoveMouseTo(x, y))
        return false;
    WaitIdle(dialog);
    return WaitUntilSteady(
        [&] {
            POINT at;
            return GetCursorPos(&at) && at.x == x && at.y == y;
        },
        80, 1000);
}

// The cursor must rest on the item first, and the press must be seen to
// reach the item; one that went elsewhere is released and made again.
bool ClickItem(HWND dialog, int id)
{
    RECT rect;
    HWND item = GetDlgItem(dialog, id);
    if (!item || !GetWindowRect(item, &rect))
        return false;
    int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    HHOOK hook =
        SetWindowsHookExA(WH_MOUSE, NotePressedWindow, NULL, GetWindowThreadProcessId(dialog, NULL));
    EXPECT_TRUE(hook != NULL) << "no mouse hook on the dialog's thread";
    bool landed = false;
    for (int attempt = 0; attempt < 3 && !landed; attempt++) {
        if (!MoveMouseAndRest(dialog, x, y))
            continue;
        pressedWindow = NULL;
        PressLeft(dialog);
        landed = !hook || WaitUntil([&] { return pressedWindow != NULL; }, 2000);
        landed = landed && (!hook || pressedWindow == item);
        ReleaseLeft();
    }
    if (hook)
        UnhookWindowsHookEx(hook);
    EXPECT_TRUE(landed) << "the press never reached item " << id;
    return landed;
}

// Alt+F4, the keyboard's form of the close box: both send SC_CLOSE.
void PressAltF4(HWND dialog)
{
    WaitIdle(dialog);
    INPUT keys[4] = {};
    const WORD vk[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int k = 0; k < 4; k++) {
        keys[k].type = INPUT_KEYBOARD;
        keys[k].ki.wVk = vk[k];
        keys[k].ki.dwFlags = k < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, keys, sizeof keys[0]);
}

bool WaitUntil(const std::function<bool()> &done, DWORD limitMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (GetTickCount() - start > limitMs)
            return false;
        Sleep(5);
    }
}

bool WaitUntilSteady(const std::function<bool()> &done, DWORD holdMs, DWORD limitMs)
{
    DWORD start = GetTickCount(), since = 0;
    bool holding = false;
    for (;;) {
        DWORD now = GetTickCount();
        if (!done())
            holding = false;
        else if (!holding) {
            holding = true;
            since = now;
        } else if (now - since >= holdMs)
            return true;
        if (now - start > limitMs)
            return false;
        Sleep(5);
    }
}

void WaitIdle(HWND dialog)
{
    DWORD_PTR ignored;
    SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

void RepaintNow(HWND dialog)
{
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

std::string ItemText(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::wstring WindowTextW(HWND window)
{
    wchar_t text[128] = L"";
    GetWindowTextW(window, text, 128);
    return text;
}

bool ReadControl(HWND control, TestDib *pixels)
{
    RECT client;
    GetClientRect(control, &client);
    if (!MakeTestDib(pixels, FormatBitCount(ScreenFormat), client.right, client.bottom))
        return false;
    HDC dc = GetDC(control);
    BitBlt(pixels->dc, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(control, dc);
    GdiFlush();
    return true;
}
