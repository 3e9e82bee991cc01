// The contact sheet of a year: twelve pages scaled into cells of a grey
// sheet, four across and three down, each keeping its proportions.
#include "host/host.h"
#include "host/image_io.h"
#include "raster/dib.h"
#include <string.h>

enum { CellWidth = 320, CellHeight = 240, Gap = 12, Columns = 4, Rows = 3 };
static const int SheetWidth = Columns * CellWidth + (Columns + 1) * Gap;
static const int SheetHeight = Rows * CellHeight + (Rows + 1) * Gap;

void ContactSheetSize(int *width, int *height)
{
    *width = SheetWidth;
    *height = SheetHeight;
}

HGLOBAL CreateContactSheet()
{
    HGLOBAL sheet = AllocHostDib(SheetWidth, SheetHeight);
    if (!sheet)
        return NULL;
    BYTE *dib = (BYTE *)GlobalLock(sheet);
    memset(DibPixels(dib), 96, (SIZE_T)DibStride(24, SheetWidth) * SheetHeight);
    GlobalUnlock(sheet);
    return sheet;
}

// The page scaled down by area averaging into its cell (GDI's stretching
// under Wine drops rows and columns: grid lines and lettering would vanish).
void PlaceOnSheet(HGLOBAL sheet, int index, const BYTE *page)
{
    HGLOBAL scaled = ScaleDibDown(page, CellWidth, CellHeight);
    if (!scaled)
        return;
    const BYTE *cell = (const BYTE *)GlobalLock(scaled);
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)cell;
    int drawW = header->biWidth, drawH = header->biHeight;
    int x = Gap + (index % Columns) * (CellWidth + Gap) + (CellWidth - drawW) / 2;
    int y = Gap + (index / Columns) * (CellHeight + Gap) + (CellHeight - drawH) / 2;
    int cellStride = DibStride(24, drawW), sheetStride = DibStride(24, SheetWidth);
    BYTE *dib = (BYTE *)GlobalLock(sheet);
    for (int row = 0; row < drawH; row++)
        memcpy(DibRowAt(dib, SheetHeight, sheetStride, y + row) + 3 * x,
               DibRowAt(cell, drawH, cellStride, row), 3 * drawW);
    GlobalUnlock(sheet);
    GlobalUnlock(scaled);
    GlobalFree(scaled);
}
