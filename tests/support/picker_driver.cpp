#include "tests/support/picker_driver.h"
#include "frame/module.h"
#include "picker/picker.h"
#include "picker/screen_row.h"
#include <gtest/gtest.h>

static const wchar_t pickerCaption[] = L"\u8272\u9078\u64C7";

// A wait on the dialog that never comes to pass on a working run: only a
// dialog that hangs ever reaches it. It is shorter than the watchdog's grace,
// so that the driver, not the watchdog, says which wait it was.
static const DWORD hangGuardMs = 10000;

// What the dialog's thread has been seen to take, noted by hooks on that
// thread (RunPicker's own) for the one picker the process runs at a time.
// The driver waits on these, never on the clock.
struct PickerWatch {
    DWORD thread;
    HWND volatile dialog;
    HANDLE opened, ended;    // manual-reset: WM_INITDIALOG done, PickColour back
    HANDLE noted;            // auto-reset: something below changed
    UINT drainMessage;       // a thread message that comes back through the queue
    volatile LONG drainWanted, drainTaken;
    volatile LONG closings;  // OK, Cancel or the close command reached the dialog
    volatile LONG commands, commandId;
    volatile LONG presses, releases, keys;
    HWND volatile pressed;
};
static PickerWatch watch;

static void Noted()
{
    SetEvent(watch.noted);
}

// Waits until done() holds, woken by each thing the hooks note; false only
// past the hang guard.
static bool WaitForDialog(const std::function<bool()> &done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        DWORD spent = GetTickCount() - start;
        if (spent >= hangGuardMs)
            return false;
        WaitForSingleObject(watch.noted, hangGuardMs - spent);
    }
    return true;
}

static bool Ended()
{
    return WaitForSingleObject(watch.ended, 0) == WAIT_OBJECT_0;
}

static void NoteMessage(HWND window, UINT message, WPARAM wParam)
{
    if (!watch.dialog || window != watch.dialog)
        return;
    if (message == WM_COMMAND) {
        InterlockedExchange(&watch.commandId, LOWORD(wParam));
        InterlockedIncrement(&watch.commands);
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            InterlockedIncrement(&watch.closings);
    } else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        InterlockedIncrement(&watch.closings);
    else
        return;
    Noted();
}

// Sent messages, as the dialog's procedure has answered them.
static LRESULT CALLBACK WatchSent(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT *m = (const CWPRETSTRUCT *)lParam;
    if (code == HC_ACTION) {
        if (m->message == WM_INITDIALOG && !watch.dialog && WindowTextW(m->hwnd) == pickerCaption) {
            watch.dialog = m->hwnd;
            SetEvent(watch.opened);
            Noted();
        }
        if (m->hwnd == watch.dialog && m->message == WM_ACTIVATE)
            Noted();
        NoteMessage(m->hwnd, m->message, m->wParam);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

// Posted messages, as the dialog's thread takes them from its queue.
static LRESULT CALLBACK WatchPosted(int code, WPARAM removal, LPARAM lParam)
{
    const MSG *m = (const MSG *)lParam;
    if (code == HC_ACTION && removal == PM_REMOVE) {
        if (m->hwnd == NULL && m->message == watch.drainMessage) {
            InterlockedExchange(&watch.drainTaken, (LONG)m->wParam);
            Noted();
        } else
            NoteMessage(m->hwnd, m->message, m->wParam);
    }
    return CallNextHookEx(NULL, code, removal, lParam);
}

static DWORD WINAPI LookAtLeftButton(LPVOID)
{
    GetAsyncKeyState(VK_LBUTTON);
    return 0;
}

// Wine lets a thread answer GetAsyncKeyState from its own copy for 50 ms
// after it found a key up, but a thread whose look finds a key changed
// since its own last look makes every thread ask afresh. A new thread has
// looked at nothing: its one look at the pressed button, before the press
// is handled, lets the drag loop that the press starts see the button down.
static void ShowPressToEveryThread()
{
    HANDLE looker = CreateThread(NULL, 0, LookAtLeftButton, NULL, 0, NULL);
    if (looker) {
        WaitForSingleObject(looker, hangGuardMs);
        CloseHandle(looker);
    }
}

static bool IsPress(WPARAM message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
           message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK;
}

// Left presses and releases as the dialog's thread takes them: a press soon
// after another on the same window comes as a double click, and one that a
// late pointer motion carried onto the frame as a non-client press.
static LRESULT CALLBACK WatchMouse(int code, WPARAM message, LPARAM info)
{
    if (code == HC_ACTION && IsPress(message)) {
        ShowPressToEveryThread();
        watch.pressed = ((MOUSEHOOKSTRUCT *)info)->hwnd;
        InterlockedIncrement(&watch.presses);
        Noted();
    } else if (code == HC_ACTION && (message == WM_LBUTTONUP || message == WM_NCLBUTTONUP)) {
        InterlockedIncrement(&watch.releases);
        Noted();
    }
    return CallNextHookEx(NULL, code, message, info);
}

static LRESULT CALLBACK WatchKeys(int code, WPARAM key, LPARAM flags)
{
    if (code == HC_ACTION) {
        InterlockedIncrement(&watch.keys);
        Noted();
    }
    return CallNextHookEx(NULL, code, key, flags);
}

// Whether mouse input made now reaches the dialog's thread: the window that
// has captured the mouse there, or else the one under the cursor, is its.
static bool MouseGoesToDialog()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(watch.thread, &info) && info.hwndCapture)
        return true;
    POINT at;
    HWND under = GetCursorPos(&at) ? WindowFromPoint(at) : NULL;
    return under && GetWindowThreadProcessId(under, NULL) == watch.thread;
}

// Returns once the dialog's thread has taken and handled every message
// posted to it before the call, or the dialog has ended.
static bool DrainPosted()
{
    LONG wanted = InterlockedIncrement(&watch.drainWanted);
    if (!PostThreadMessageA(watch.thread, watch.drainMessage, (WPARAM)wanted, 0))
        return false;
    if (!WaitForDialog([&] { return watch.drainTaken == wanted || Ended(); }))
        return false;
    WaitIdle(watch.dialog);
    return true;
}

struct DriverRun {
    const PickerScript *script;
    bool opened, leftOpen, ended;
};

static DWORD WINAPI DriverThread(LPVOID param)
{
    DriverRun *run = (DriverRun *)param;
    HANDLE either[2] = {watch.opened, watch.ended};
    run->opened = WaitForMultipleObjects(2, either, FALSE, hangGuardMs) == WAIT_OBJECT_0;
    if (!run->opened)
        return 0;
    HWND dialog = watch.dialog;
    // A sent message can be taken while the dialog's thread still waits on
    // a reply inside its creation; a posted one only in the modal loop.
    DrainPosted();
    RepaintNow(dialog);
    (*run->script)(dialog);
    // Whatever the script did, no button stays down and no dialog stays open.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        ReleaseLeft();
    // Each action of the script waits until its input has been taken; what
    // it posted has been taken once a later post comes back.
    DrainPosted();
    if (!Ended() && watch.closings == 0) {
        run->leftOpen = true;
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    run->ended = WaitForSingleObject(watch.ended, hangGuardMs) == WAIT_OBJECT_0;
    return 0;
}

int RunPicker(int red, int green, int blue, const PickerScript &script)
{
    pickerState.red = red;
    pickerState.green = green;
    pickerState.blue = blue;
    watch.thread = GetCurrentThreadId();
    watch.dialog = NULL;
    watch.opened = CreateEventA(NULL, TRUE, FALSE, NULL);
    watch.ended = CreateEventA(NULL, TRUE, FALSE, NULL);
    watch.noted = CreateEventA(NULL, FALSE, FALSE, NULL);
    watch.drainMessage = RegisterWindowMessageA("kv picker driver: posted messages taken");
    watch.closings = 0;
    HHOOK hooks[4] = {
        SetWindowsHookExA(WH_CALLWNDPROCRET, WatchSent, NULL, watch.thread),
        SetWindowsHookExA(WH_GETMESSAGE, WatchPosted, NULL, watch.thread),
        SetWindowsHookExA(WH_MOUSE, WatchMouse, NULL, watch.thread),
        SetWindowsHookExA(WH_KEYBOARD, WatchKeys, NULL, watch.thread),
    };
    for (HHOOK hook : hooks)
        EXPECT_TRUE(hook != NULL) << "no hook on the dialog's thread";
    DriverRun run = {&script, false, false, false};
    HANDLE driver = CreateThread(NULL, 0, DriverThread, &run, 0, NULL);
    int result = PickColour(moduleInstance, NULL);
    SetEvent(watch.ended);
    Noted();
    EXPECT_EQ(WaitForSingleObject(driver, 2 * hangGuardMs), WAIT_OBJECT_0) << "driver still running";
    CloseHandle(driver);
    for (HHOOK hook : hooks)
        if (hook)
            UnhookWindowsHookEx(hook);
    watch.dialog = NULL;
    CloseHandle(watch.opened);
    CloseHandle(watch.ended);
    CloseHandle(watch.noted);
    EXPECT_TRUE(run.opened) << "the picker did not appear";
    EXPECT_FALSE(run.leftOpen) << "the script left the picker open: no OK, Cancel or close reached it";
    EXPECT_TRUE(!run.opened || run.ended) << "the picker took its closing command but did not end";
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

// The press is made once the dialog's thread is back in its message loop;
// the hook that notes it lets the drag loop see the button down at once.
void PressLeft(HWND dialog)
{
    WaitIdle(dialog);
    SendButton(MOUSEEVENTF_LEFTDOWN);
}
void ReleaseLeft() { SendButton(MOUSEEVENTF_LEFTUP); }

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

// The cursor must rest on the item first; the click counts when the item
// tells the dialog. A press that went elsewhere, or a release that a late
// pointer motion carried off the item, is made again.
bool ClickItem(HWND dialog, int id)
{
    RECT rect;
    HWND item = GetDlgItem(dialog, id);
    if (!item || !GetWindowRect(item, &rect))
        return false;
    int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    bool clicked = false;
    std::string tries;
    for (int attempt = 0; attempt < 3 && !clicked && !Ended(); attempt++) {
        if (!MoveMouseAndRest(dialog, x, y)) {
            tries += " [the cursor did not rest on it]";
            continue;
        }
        LONG presses = watch.presses, releases = watch.releases, commands = watch.commands;
        PressLeft(dialog);
        bool taken = MouseGoesToDialog() &&
                     WaitForDialog([&] { return watch.presses != presses || Ended(); });
        HWND pressed = watch.presses != presses ? watch.pressed : NULL;
        ReleaseLeft();
        bool released = taken && MouseGoesToDialog() &&
                        WaitForDialog([&] { return watch.releases != releases || Ended(); });
        WaitIdle(dialog);
        clicked = watch.commands != commands && watch.commandId == id;
        if (!clicked)
            tries += std::string(" [press ") +
                     (!pressed           ? "not taken"
                      : pressed == item  ? "on it"
                      : pressed == dialog ? "on the dialog"
                                          : "on item " + std::to_string(GetDlgCtrlID(pressed))) +
                     ", release " + (released ? "taken" : "not taken") + ", command " +
                     (watch.commands != commands ? std::to_string(watch.commandId) : "none") + "]";
    }
    EXPECT_TRUE(clicked) << "item " << id << " never took a click:" << tries;
    return clicked;
}

// Keys go to the thread of the foreground window. A late focus change from
// the display (the earlier picker's going, say) can leave another window in
// front of a new picker: it is brought to the front and its activation
// waited for.
static bool BringToFront(HWND dialog)
{
    if (GetForegroundWindow() != dialog)
        SetForegroundWindow(dialog);
    bool front = WaitForDialog([&] { return GetForegroundWindow() == dialog || Ended(); });
    WaitIdle(dialog);
    return front && GetForegroundWindow() == dialog;
}

// Alt+F4, the keyboard's form of the close box: both send SC_CLOSE. Returns
// once the dialog's thread has taken and handled the four keys.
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
    // Keys sent while another window is in front would go to that window.
    if (!BringToFront(dialog)) {
        ADD_FAILURE() << "the picker never came to the front for Alt+F4";
        return;
    }
    LONG before = watch.keys;
    SendInput(4, keys, sizeof keys[0]);
    EXPECT_TRUE(WaitForDialog([&] { return watch.keys - before >= 4 || Ended(); }))
        << "the picker took " << watch.keys - before << " of the 4 keys";
    WaitIdle(dialog);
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
    SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, hangGuardMs, &ignored);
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
