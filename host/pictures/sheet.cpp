// The contact sheet of a year: twelve pages (thirteen with a cover, which
// comes first) scaled into cells of a grey sheet, four across and as many
// rows down as they take, each keeping its proportions.
#include "host/pictures/sheet.h"
#include "host/pictures/scale.h"
#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include <string.h>

enum { CellWidth = 320, CellHeight = 240, Gap = 12, Columns = 4 };
static const int SheetWidth = Columns * CellWidth + (Columns + 1) * Gap;

static int SheetHeightFor(int pages)
{
    int rows = (pages + Columns - 1) / Columns;
    return rows * CellHeight + (rows + 1) * Gap;
}

void ContactSheetSize(int *width, int *height, int pages)
{
    *width = SheetWidth;
    *height = SheetHeightFor(pages);
}

HGLOBAL CreateContactSheet(int pages)
{
    int height = SheetHeightFor(pages);
    HGLOBAL sheet = AllocHostDib(SheetWidth, height);
    if (!sheet)
        return NULL;
    BYTE *dib = (BYTE *)GlobalLock(sheet);
    memset(DibPixels(dib), 96, (SIZE_T)DibStride(24, SheetWidth) * height);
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
    int drawW = 0, drawH = 0, bitCount = 0, sheetWidth = 0, sheetHeight = 0;
    GetDibInfo(cell, &drawW, &drawH, &bitCount);
    int x = Gap + (index % Columns) * (CellWidth + Gap) + (CellWidth - drawW) / 2;
    int y = Gap + (index / Columns) * (CellHeight + Gap) + (CellHeight - drawH) / 2;
    int cellStride = DibStride(24, drawW), sheetStride = DibStride(24, SheetWidth);
    BYTE *dib = (BYTE *)GlobalLock(sheet);
    GetDibInfo(dib, &sheetWidth, &sheetHeight, &bitCount);
    for (int row = 0; row < drawH && y + row < sheetHeight; row++)
        memcpy(DibRowAt(dib, sheetHeight, sheetStride, y + row) + 3 * x,
               DibRowAt(cell, drawH, cellStride, row), 3 * drawW);
    GlobalUnlock(sheet);
    GlobalUnlock(scaled);
    GlobalFree(scaled);
}
