// The watchdog: a thread that looks at this process's top-level windows
// every 100 ms. A dialog-class window (message boxes included) open longer
// than the grace period is closed and recorded; a program that runs past
// KV_TEST_TIMEOUT seconds (default 480) is ended with a message, so that no
// modal loop can hang a test run.
#include "tests/support/support.h"
#include <stdio.h>
#include <stdlib.h>
#include <map>

static CRITICAL_SECTION lock;
static std::vector<ClosedBox> closed;
static volatile DWORD graceMs = 15000;

void SetWatchdogGrace(DWORD milliseconds) { graceMs = milliseconds; }

std::vector<ClosedBox> TakeClosedBoxes()
{
    EnterCriticalSection(&lock);
    std::vector<ClosedBox> boxes;
    boxes.swap(closed);
    LeaveCriticalSection(&lock);
    return boxes;
}

std::string MessageBoxText(HWND box)
{
    char text[1024] = "";
    HWND label = GetDlgItem(box, 0xFFFF);
    if (label)
        GetWindowTextA(label, text, sizeof text);
    return text;
}

struct Scan {
    std::map<HWND, DWORD> *firstSeen;
    std::map<HWND, DWORD> *stillOpen;
};

static BOOL CALLBACK ScanWindow(HWND window, LPARAM param)
{
    Scan *scan = (Scan *)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (pid != GetCurrentProcessId() || strcmp(cls, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    DWORD now = GetTickCount();
    auto found = scan->firstSeen->find(window);
    DWORD since = found == scan->firstSeen->end() ? now : found->second;
    (*scan->stillOpen)[window] = since;
    if (now - since > graceMs) {
        ClosedBox box;
        char caption[256] = "";
        GetWindowTextA(window, caption, sizeof caption);
        box.caption = caption;
        box.text = MessageBoxText(window);
        EnterCriticalSection(&lock);
        closed.push_back(box);
        LeaveCriticalSection(&lock);
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        PostMessageA(window, WM_CLOSE, 0, 0);
        (*scan->stillOpen)[window] = now;   // give it time to go away
    }
    return TRUE;
}

static DWORD WINAPI WatchdogThread(LPVOID)
{
    const char *limit = getenv("KV_TEST_TIMEOUT");
    DWORD timeoutMs = (limit ? atoi(limit) : 480) * 1000;
    DWORD start = GetTickCount();
    std::map<HWND, DWORD> firstSeen;
    for (;;) {
        Sleep(100);
        std::map<HWND, DWORD> stillOpen;
        Scan scan = {&firstSeen, &stillOpen};
        EnumWindows(ScanWindow, (LPARAM)&scan);
        firstSeen.swap(stillOpen);
        if (GetTickCount() - start > timeoutMs) {
            printf("FAILURE: the test program ran past %lu s and was ended by the watchdog\n",
                   (unsigned long)(timeoutMs / 1000));
            fflush(stdout);
            ExitProcess(98);
        }
    }
    return 0;
}

void StartWatchdog()
{
    InitializeCriticalSection(&lock);
    HANDLE thread = CreateThread(NULL, 0, WatchdogThread, NULL, 0, NULL);
    CloseHandle(thread);
}

static BOOL CALLBACK FindCaption(HWND window, LPARAM param)
{
    BoxCatch *c = (BoxCatch *)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char cls[64] = "", caption[256] = "";
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, caption, sizeof caption);
    if (pid == GetCurrentProcessId() && strcmp(cls, "#32770") == 0 && IsWindowVisible(window) &&
        c->caption == caption) {
        c->text = MessageBoxText(window);
        c->seen = 1;
        PostMessageA(window, WM_COMMAND, c->button, 0);
        return FALSE;
    }
    return TRUE;
}

static DWORD WINAPI CatchThread(LPVOID param)
{
    BoxCatch *c = (BoxCatch *)param;
    DWORD start = GetTickCount();
    while (!c->seen && GetTickCount() - start < c->timeoutMs) {
        EnumWindows(FindCaption, (LPARAM)c);
        if (!c->seen)
            Sleep(20);
    }
    return 0;
}

void StartBoxCatch(BoxCatch *c, const char *caption, int button, DWORD timeoutMs)
{
    c->caption = caption;
    c->text.clear();
    c->button = button;
    c->seen = 0;
    c->timeoutMs = timeoutMs;
    c->thread = CreateThread(NULL, 0, CatchThread, c, 0, NULL);
}

bool FinishBoxCatch(BoxCatch *c)
{
    WaitForSingleObject(c->thread, INFINITE);
    CloseHandle(c->thread);
    return c->seen != 0;
}
