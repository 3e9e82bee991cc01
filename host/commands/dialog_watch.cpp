// A CBT hook on the host's own thread sees the settings dialog being made
// and subclasses it before its first message, so that every OK and Cancel
// reaches the watch whether a button was clicked, a key pressed or the
// command posted. One watch at a time: the hook's procedure has no context
// but this record.
#include "host/commands/dialog_watch.h"

static struct {
    HHOOK hook;
    HWND dialog;        // the first dialog made while watching
    WNDPROC procedure;  // its own window procedure
    int ending;         // IDOK or IDCANCEL, the last one given; 0 none
} watch;

static LRESULT CALLBACK WatchedDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = watch.procedure;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        watch.ending = LOWORD(wParam);
    else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        watch.ending = IDCANCEL;
    else if (message == WM_NCDESTROY)
        SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)procedure);
    return CallWindowProcA(procedure, window, message, wParam, lParam);
}

static LRESULT CALLBACK WatchDialogs(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && !watch.dialog) {
        const CBT_CREATEWNDA *create = (const CBT_CREATEWNDA *)lParam;
        // The dialog class is atom 32770.
        if (create->lpcs->lpszClass == MAKEINTRESOURCEA(32770) ||
            (HIWORD((ULONG_PTR)create->lpcs->lpszClass) &&
             lstrcmpA(create->lpcs->lpszClass, "#32770") == 0)) {
            HWND window = (HWND)wParam;
            watch.dialog = window;
            watch.procedure = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC,
                                                         (LONG_PTR)WatchedDialogProc);
        }
    }
    return CallNextHookEx(watch.hook, code, wParam, lParam);
}

int StartDialogWatch()
{
    watch.dialog = NULL;
    watch.procedure = NULL;
    watch.ending = 0;
    watch.hook = SetWindowsHookExA(WH_CBT, WatchDialogs, NULL, GetCurrentThreadId());
    return watch.hook != NULL;
}

void StopDialogWatch(int *shown, int *ok)
{
    if (watch.hook)
        UnhookWindowsHookEx(watch.hook);
    watch.hook = NULL;
    *shown = watch.dialog != NULL;
    *ok = watch.ending == IDOK;
}
