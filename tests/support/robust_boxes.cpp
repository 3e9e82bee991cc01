#include "tests/support/robust_boxes.h"
#include "tests/support/support.h"
#include <string.h>
#include <iterator>
#include <set>

namespace {

struct Scan {
    BoxCloser *closer;
    std::set<HWND> *closing;
};

BOOL CALLBACK CloseBox(HWND window, LPARAM param)
{
    Scan *scan = (Scan *)param;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char cls[64] = "", caption[256] = "";
    GetClassNameA(window, cls, sizeof cls);
    // The caption only of dialogs: asking another of this process's windows
    // sends it a message, which waits for its thread.
    if (process != GetCurrentProcessId() || strcmp(cls, "#32770") != 0 ||
        scan->closing->count(window))
        return TRUE;
    GetWindowTextA(window, caption, sizeof caption);
    if (scan->closer->caption != caption)
        return TRUE;
    BoxCloser *c = scan->closer;
    if (c->beforeClosing) {
        c->beforeClosing(c->context);
        c->beforeClosing = NULL;
    }
    EnterCriticalSection(&c->lock);
    c->texts.push_back(MessageBoxText(window));
    LeaveCriticalSection(&c->lock);
    scan->closing->insert(window);
    PostMessageA(window, WM_COMMAND, c->button, 0);
    return TRUE;
}

DWORD WINAPI CloserThread(LPVOID param)
{
    BoxCloser *closer = (BoxCloser *)param;
    std::set<HWND> closing;   // posted to, not yet gone
    while (!closer->stop) {
        for (auto i = closing.begin(); i != closing.end();)
            i = IsWindow(*i) ? std::next(i) : closing.erase(i);
        Scan scan = {closer, &closing};
        EnumWindows(CloseBox, (LPARAM)&scan);
        Sleep(5);
    }
    return 0;
}

}  // namespace

void StartBoxCloser(BoxCloser *closer, const char *caption, int button,
                    void (*beforeClosing)(void *), void *context)
{
    closer->caption = caption;
    closer->button = button;
    closer->stop = 0;
    closer->beforeClosing = beforeClosing;
    closer->context = context;
    closer->texts.clear();
    InitializeCriticalSection(&closer->lock);
    closer->thread = CreateThread(NULL, 0, CloserThread, closer, 0, NULL);
}

std::vector<std::string> StopBoxCloser(BoxCloser *closer)
{
    closer->stop = 1;
    WaitForSingleObject(closer->thread, INFINITE);
    CloseHandle(closer->thread);
    DeleteCriticalSection(&closer->lock);
    return closer->texts;
}
