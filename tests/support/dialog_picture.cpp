// Window pictures in a 24-bit DIB section, whose rows are then packed
// bottom-up. The client area is copied from the screen (the window must be
// on top and painted); the frame and caption are drawn here, since without a
// window manager nothing draws them on the screen.
#include "tests/support/dialog_picture.h"
#include "host/image_io.h"
#include <objbase.h>
#include <string.h>

// The caption sits just above the client area, the frame around both.
static void DrawFrameAndCaption(HWND window, HDC dc, const RECT &frame)
{
    RECT whole = {0, 0, frame.right - frame.left, frame.bottom - frame.top};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &whole, EDGE_RAISED, BF_RECT);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    int left = origin.x - frame.left, bottom = origin.y - frame.top - 1;
    RECT caption = {left, bottom - GetSystemMetrics(SM_CYCAPTION) + 1, whole.right - left, bottom};
    DrawCaption(window, dc, &caption, DC_ACTIVE | DC_TEXT | DC_GRADIENT);
}

HGLOBAL CaptureWindowPicture(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HGLOBAL packed = AllocHostDib(width, height);
    if (!packed)
        return NULL;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;   // bottom-up, as the packed DIB
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC dc = CreateCompatibleDC(NULL);
    bool ok = bitmap && dc;
    if (ok) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        DrawFrameAndCaption(window, dc, frame);
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        RECT client;
        GetClientRect(window, &client);
        HDC screen = GetDC(NULL);
        ok = BitBlt(dc, origin.x - frame.left, origin.y - frame.top, client.right, client.bottom,
                    screen, origin.x, origin.y, SRCCOPY) != 0;
        ReleaseDC(NULL, screen);
        GdiFlush();
        SelectObject(dc, previous);
    }
    if (ok) {
        BYTE *dib = (BYTE *)GlobalLock(packed);
        memcpy(dib + 40, bits, (size_t)((width * 3 + 3) & ~3) * height);
        GlobalUnlock(packed);
    }
    if (dc)
        DeleteDC(dc);
    if (bitmap)
        DeleteObject(bitmap);
    if (!ok) {
        GlobalFree(packed);
        return NULL;
    }
    return packed;
}

bool SaveWindowPicture(HWND window, const wchar_t *path)
{
    HGLOBAL picture = CaptureWindowPicture(window);
    if (!picture)
        return false;
    HRESULT com = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    int written = WriteImageFile(path, (const BYTE *)GlobalLock(picture));
    GlobalUnlock(picture);
    GlobalFree(picture);
    if (SUCCEEDED(com))
        CoUninitialize();
    return written != 0;
}
