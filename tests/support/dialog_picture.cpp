// Window pictures: the window's rectangle, frame and caption included,
// copied from the screen into a 24-bit DIB section, whose rows are then
// packed bottom-up. The window must be on top and painted.
#include "tests/support/dialog_picture.h"
#include "host/pictures/picture_write.h"
#include "raster/dib.h"
#include "tests/support/support.h"
#include <objbase.h>
#include <string.h>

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
        HDC screen = GetDC(NULL);
        ok = BitBlt(dc, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY) != 0;
        ReleaseDC(NULL, screen);
        GdiFlush();
        SelectObject(dc, previous);
    }
    if (ok) {
        BYTE *dib = (BYTE *)GlobalLock(packed);
        memcpy(DibPixels(dib), bits, (size_t)DibStride(24, width) * height);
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

// Writes the picture by its file name's kind and frees it.
static bool WriteAndFreePicture(HGLOBAL picture, const wchar_t *path)
{
    HRESULT com = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    int written = WriteImageFile(path, (const BYTE *)GlobalLock(picture));
    GlobalUnlock(picture);
    GlobalFree(picture);
    if (SUCCEEDED(com))
        CoUninitialize();
    return written != 0;
}

bool SaveWindowPicture(HWND window, const wchar_t *path)
{
    HGLOBAL picture = CaptureWindowPicture(window);
    if (!picture)
        return false;
    return WriteAndFreePicture(picture, path);
}

// Two grabs a moment apart that are the same: on a busy machine a window
// of another process reaches the screen a part at a time, and a README
// picture must be the window as it ends up.
static HGLOBAL CaptureSettled(HWND window)
{
    HGLOBAL last = CaptureWindowPicture(window);
    for (int attempt = 0; last && attempt < 40; attempt++) {
        Sleep(250);
        HGLOBAL next = CaptureWindowPicture(window);
        if (!next)
            break;
        bool same = GlobalSize(next) == GlobalSize(last) &&
                    memcmp(GlobalLock(next), GlobalLock(last), GlobalSize(last)) == 0;
        GlobalUnlock(next);
        GlobalUnlock(last);
        GlobalFree(last);
        last = next;
        if (same)
            break;
    }
    return last;
}

bool SaveCapture(HWND window, const char *name)
{
    std::string folder = BuildFolder() + "captures\\";
    CreateDirectoryA(folder.c_str(), NULL);
    wchar_t path[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, (folder + name).c_str(), -1, path, MAX_PATH))
        return false;
    HGLOBAL picture = CaptureSettled(window);
    if (!picture)
        return false;
    return WriteAndFreePicture(picture, path);
}
