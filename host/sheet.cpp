// The contact sheet of a year: twelve pages scaled into cells of a grey
// sheet, four across and three down, each keeping its proportions.
#include "host/host.h"
#include "host/image_io.h"
#include <string.h>

enum { CellWidth = 320, CellHeight = 240, Gap = 12, Columns = 4, Rows = 3 };
static const int SheetWidth = Columns * CellWidth + (Columns + 1) * Gap;
static const int SheetHeight = Rows * CellHeight + (Rows + 1) * Gap;

HGLOBAL CreateContactSheet()
{
    HGLOBAL sheet = AllocHostDib(SheetWidth, SheetHeight);
    if (!sheet)
        return NULL;
    BYTE *dib = (BYTE *)GlobalLock(sheet);
    memset(dib + 40, 96, GlobalSize(sheet) - 40);
    GlobalUnlock(sheet);
    return sheet;
}

// Draws the page into its cell through a memory device context holding the
// sheet as a DIB section, with halftone scaling.
void PlaceOnSheet(HGLOBAL sheet, int index, const BYTE *page)
{
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)page;
    int width = header->biWidth, height = header->biHeight;
    int drawW = CellWidth, drawH = (int)((long long)height * CellWidth / width);
    if (drawH > CellHeight) {
        drawH = CellHeight;
        drawW = (int)((long long)width * CellHeight / height);
    }
    int x = Gap + (index % Columns) * (CellWidth + Gap) + (CellWidth - drawW) / 2;
    int y = Gap + (index / Columns) * (CellHeight + Gap) + (CellHeight - drawH) / 2;

    BYTE *dib = (BYTE *)GlobalLock(sheet);
    void *bits = NULL;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP surface = CreateDIBSection(screen, (BITMAPINFO *)dib, DIB_RGB_COLORS, &bits, NULL, 0);
    ReleaseDC(NULL, screen);
    if (memory && surface) {
        SIZE_T bytes = GlobalSize(sheet) - 40;
        memcpy(bits, dib + 40, bytes);
        HGDIOBJ previous = SelectObject(memory, surface);
        SetStretchBltMode(memory, HALFTONE);
        SetBrushOrgEx(memory, 0, 0, NULL);
        StretchDIBits(memory, x, y, drawW, drawH, 0, 0, width, height, page + 40,
                      (const BITMAPINFO *)page, DIB_RGB_COLORS, SRCCOPY);
        GdiFlush();
        memcpy(dib + 40, bits, bytes);
        SelectObject(memory, previous);
    }
    if (surface)
        DeleteObject(surface);
    if (memory)
        DeleteDC(memory);
    GlobalUnlock(sheet);
}
