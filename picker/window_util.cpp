// Window helpers shared by the picker and the settings dialog.
#include "picker/picker.h"

// Centres the window on the screen, keeping its size.
void CentreWindow(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, TRUE);
}

// Has the control paint its own face at once, without erasing first, so
// that whatever is drawn over it next is not painted away later.
void RepaintControl(HWND control)
{
    InvalidateRect(control, NULL, FALSE);
    UpdateWindow(control);
}
