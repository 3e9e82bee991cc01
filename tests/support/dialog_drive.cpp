// Modal dialogs driven from a second thread; see dialog_drive.h.
#include "tests/support/dialog_drive.h"
#include "dialog/settings_dialog.h"
#include "frame/module.h"
#include <string.h>

const wchar_t settingsCaption[] = L"\u65E5\u66C6";
const wchar_t pickerCaption[] = L"\u8272\u9078\u64C7";

std::wstring AsShownByAnsiWindow(const wchar_t *text)
{
    char ansi[512] = "";
    wchar_t wide[256] = L"";
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, NULL, NULL);
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 256);
    return wide;
}

enum { AppearMs = 5000, PollMs = 10 };

struct DialogSearch {
    DWORD thread;
    const wchar_t *caption;   // or null: any caption
    HWND owner;               // or null: any owner
    HANDLE closed;            // or null: set once the dialog can no longer appear
    HWND found;
};

static BOOL CALLBACK MatchDialog(HWND window, LPARAM param)
{
    DialogSearch *search = (DialogSearch *)param;
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    if (search->owner && GetWindow(window, GW_OWNER) != search->owner)
        return TRUE;
    if (search->caption) {
        wchar_t text[64] = L"";
        GetWindowTextW(window, text, 64);
        if (AsShownByAnsiWindow(search->caption) != text)
            return TRUE;
    }
    search->found = window;
    return FALSE;
}

// Polls for the dialog until it appears, the time is up, or the call that
// would show it has returned (a template that is not there, say): a dialog
// that by design never appears is not waited for.
static HWND WaitForDialog(DialogSearch *search)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < AppearMs;) {
        search->found = NULL;
        EnumThreadWindows(search->thread, MatchDialog, (LPARAM)search);
        if (search->found)
            return search->found;
        if (!search->closed)
            Sleep(PollMs);
        else if (WaitForSingleObject(search->closed, PollMs) == WAIT_OBJECT_0)
            return NULL;
    }
    return NULL;
}

struct Driver {
    DWORD uiThread;
    HANDLE returned;   // set when open() has come back
    const wchar_t *caption;
    const std::function<void(HWND)> *script;
    bool found;
};

static DWORD WINAPI DriverThread(LPVOID param)
{
    Driver *driver = (Driver *)param;
    DialogSearch search = {driver->uiThread, driver->caption, NULL, driver->returned, NULL};
    HWND dialog = WaitForDialog(&search);
    driver->found = dialog != NULL;
    if (!dialog)
        return 0;
    (*driver->script)(dialog);
    if (!WaitForWindowGone(dialog)) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        WaitForWindowGone(dialog);
    }
    return 0;
}

INT_PTR RunDrivenDialog(const std::function<INT_PTR()> &open, const wchar_t *caption,
                        const std::function<void(HWND)> &script, bool *found)
{
    Driver driver = {GetCurrentThreadId(), CreateEventA(NULL, TRUE, FALSE, NULL), caption,
                     &script, false};
    HANDLE thread = CreateThread(NULL, 0, DriverThread, &driver, 0, NULL);
    INT_PTR result = open();
    SetEvent(driver.returned);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(driver.returned);
    if (found)
        *found = driver.found;
    return result;
}

INT_PTR RunSettingsDialog(const std::function<void(HWND)> &script, bool *found)
{
    return RunDrivenDialog(
        [] { return DialogBoxParamA(moduleInstance, "kv_zarovozo", NULL, CalendarDialogProc,
                                         (LPARAM)&fontCatalogue); },
        settingsCaption, script, found);
}

HWND WaitForOwnedDialog(HWND owner)
{
    DialogSearch search = {GetWindowThreadProcessId(owner, NULL), NULL, owner, NULL};
    return WaitForDialog(&search);
}

bool WaitForWindowGone(HWND window)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < AppearMs; Sleep(PollMs))
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
    return false;
}

struct PendingSend {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

static DWORD WINAPI SendThread(LPVOID param)
{
    PendingSend *send = (PendingSend *)param;
    SendMessageA(send->window, send->message, send->wParam, send->lParam);
    delete send;
    return 0;
}

HANDLE StartSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PendingSend *send = new PendingSend{window, message, wParam, lParam};
    return CreateThread(NULL, 0, SendThread, send, 0, NULL);
}

bool FinishSend(HANDLE send)
{
    bool done = WaitForSingleObject(send, AppearMs) == WAIT_OBJECT_0;
    CloseHandle(send);
    return done;
}

std::string ControlText(HWND dialog, int id)
{
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void SetControlText(HWND dialog, int id, const char *text)
{
    SendDlgItemMessageA(dialog, id, WM_SETTEXT, 0, (LPARAM)text);
}

void TypeChars(HWND dialog, int id, const char *chars)
{
    for (const char *c = chars; *c; c++)
        SendDlgItemMessageA(dialog, id, WM_CHAR, (unsigned char)*c, 1);
}

void ClickButton(HWND dialog, int id)
{
    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
}

bool IsButtonChecked(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ClickSpinner(HWND dialog, int scrollBarId, int code)
{
    HWND bar = GetDlgItem(dialog, scrollBarId);
    SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(code, 0), (LPARAM)bar);
    SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), (LPARAM)bar);
}
