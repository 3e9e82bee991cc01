#include "host/commands/temp_room.h"
#include "host/commit/output.h"
#include "host/base/console_text.h"
#include "host/base/paths.h"
#include "settings/calendar_ini.h"

// Beside the backup: the settings copy, its lists and the file system's
// own blocks.
static const ULONGLONG BackupMargin = 1024 * 1024;
// The plug-in's buffer for the temporary folder's path, its end included;
// the largest margin of the record.
enum { PluginTempPathBytes = 200, MaxMargin = 100 };

int CheckBackupRoom(ULONGLONG pictureBytes, int layout, char *message, int size)
{
    if (layout != 0)
        return 1;
    wchar_t folder[HostPathSize];
    char ansi[HostPathSize];
    DWORD length = GetTempPathW(HostPathSize, folder);
    DWORD ansiLength = GetTempPathA(sizeof ansi, ansi);
    if (length == 0 || length >= HostPathSize || ansiLength == 0 ||
        ansiLength >= PluginTempPathBytes) {
        FormatText(message, size, "the plug-in cannot use the temporary folder %ls for its backup "
                   "of the picture: its path is %lu bytes, and the plug-in takes at most %d "
                   "(TMP and TEMP choose the folder)", length ? folder : L"(none)",
                   (unsigned long)ansiLength, PluginTempPathBytes - 1);
        return 0;
    }
    if (length > 1 && folder[length - 1] == L'\\')
        folder[length - 1] = 0;
    return CheckFreeSpace(folder, pictureBytes + BackupMargin,
                          "the plug-in's backup of the picture (it paints the page without the "
                          "photo when the backup cannot be written)", message, size);
}

struct DibView {
    int width, height, stride;
    const BYTE *pixels;   // bottom-up rows
};

static int ViewDib(const BYTE *dib, DibView *view)
{
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)dib;
    if (!dib || header->biBitCount != 24 || header->biWidth <= 0 || header->biHeight <= 0)
        return 0;
    view->width = header->biWidth;
    view->height = header->biHeight;
    view->stride = (view->width * 3 + 3) & ~3;
    view->pixels = dib + header->biSize;
    return 1;
}

// A pixel of the rectangle (top-down rows) that is not white.
static int HasInk(const DibView *view, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; y++) {
        const BYTE *row = view->pixels + (size_t)(view->height - 1 - y) * view->stride;
        for (int x = 3 * left; x < 3 * right; x++)
            if (row[x] != 255)
                return 1;
    }
    return 0;
}

int PhotoHasInk(const BYTE *dib)
{
    DibView view;
    if (!ViewDib(dib, &view))
        return 0;
    // The middle sixteenth each way: even the wall page's cut keeps it.
    int w = view.width / 32, h = view.height / 32;
    return HasInk(&view, view.width / 2 - w, view.height / 2 - h, view.width / 2 + w + 1,
                  view.height / 2 + h + 1);
}

int CheckPhotoPainted(const BYTE *page, int hadInk, int layout, const char *directory,
                      char *message, int size)
{
    DibView view;
    if (!hadInk || layout != 0 || !ViewDib(page, &view))
        return 1;
    // Past twice the largest margin both ways every photo area holds
    // pixels; a smaller page may have none to look at.
    if (view.width <= 2 * MaxMargin + 2 || view.height <= 2 * MaxMargin + 2)
        return 1;
    CalendarExtras extras;
    LoadCalendarExtras(directory, &extras);
    int left = extras.photoArea == PhotoTopHalf ? 0 : view.width / 2;
    if (HasInk(&view, left, 0, view.width, view.height / 2))
        return 1;
    wchar_t folder[HostPathSize] = L"";
    GetTempPathW(HostPathSize, folder);
    FormatText(message, size, "the plug-in painted the page without its photo: it could not "
               "write its backup of the picture in the temporary folder %ls (or had no memory "
               "for the reduction)", folder);
    return 0;
}
