// The two page layouts. Each works out the grid from the image size and the
// margin, treats the background a whole row at a time through one scratch
// row, draws the grid lines (no outer frame) and hands the geometry to the
// lettering. In the picture-on-top layout the reduced copy must be taken
// BEFORE the page turns white.
#include "calendar/pages.h"
#include "calendar/lettering.h"
#include "frame/settings.h"
#include "raster/dib_check.h"
#include "raster/reduce.h"
#include <string.h>

struct PageGeometry {
    int width, height, margin;
    int gridTop, cellWidth, cellHeight;
};

static void WorkOutGeometry(const PackedDib *dib, int gridDivisor, PageGeometry *g)
{
    int bitCount = 0;
    GetDibInfo(dib, &g->width, &g->height, &bitCount);
    g->margin = calendarSettings.margin;
    g->gridTop = g->height / gridDivisor;
    g->cellWidth = (g->width - 2 * g->margin) / 7;
    g->cellHeight = (g->height - g->margin - g->gridTop) / 7;
}

// One row of the image's width, 3 x width + 100 bytes, zero-filled.
static BYTE *TakeRowBuffer(const PageGeometry *g)
{
    return (BYTE *)AllocLockedBlock((DWORD)(3 * g->width + 100));
}

static void FillRow(BYTE *row, int width, int red, int green, int blue)
{
    for (int x = 0; x < width; x++) {
        row[3 * x] = (BYTE)blue;
        row[3 * x + 1] = (BYTE)green;
        row[3 * x + 2] = (BYTE)red;
    }
}

// Lines k = 1 .. 6 of the grid's rows, columns x0 .. x1.
static void DrawHorizontalLines(PackedDib *dib, const PageGeometry *g, int x0, int x1, BYTE *row)
{
    if (!calendarSettings.horizontalLines || x1 < x0)
        return;
    FillRow(row, g->width, calendarSettings.lineRed, calendarSettings.lineGreen,
            calendarSettings.lineBlue);
    for (int k = 1; k <= 6; k++)
        WriteRow(dib, g->gridTop + k * g->cellHeight, x0, x1, row);
}

// Lines k = 1 .. 6 of the grid's columns, rows y0 .. y1.
static void DrawVerticalLines(PackedDib *dib, const PageGeometry *g, int y0, int y1)
{
    if (!calendarSettings.verticalLines)
        return;
    for (int k = 1; k <= 6; k++) {
        int x = g->margin + k * g->cellWidth;
        for (int y = y0; y <= y1; y++)
            PutPixelRgb(dib, x, y, calendarSettings.lineRed, calendarSettings.lineGreen,
                        calendarSettings.lineBlue);
    }
}

static void DrawLettering(HWND owner, PackedDib *dib, const PageGeometry *g, int titleX, int titleY)
{
    DrawDayNumbers(owner, dib, g->cellWidth, g->cellHeight, g->gridTop);
    DrawWeekdayHeader(owner, dib, g->cellWidth, g->cellHeight, g->gridTop);
    DrawMonthTitle(owner, dib, titleX, titleY);
}

int RenderPictureOnTop(HWND owner, PackedDib *dib)
{
    if (!IsDrawableDib(dib))
        return 0;
    PageGeometry g;
    WorkOutGeometry(dib, 2, &g);
    BYTE *row = TakeRowBuffer(&g);
    if (!row)
        return 0;
    int m = g.margin;
    PackedDib *reducedPicture = MakeReducedCopy(dib, (g.width - 2 * m) / 2, (g.height - 2 * m) / 2);

    memset(row, 255, 3 * g.width);
    for (int y = 0; y < g.height; y++)
        WriteRow(dib, y, 0, g.width - 1, row);
    DrawHorizontalLines(dib, &g, m + 4, g.width - m - 5, row);
    PasteDib(dib, reducedPicture, g.width / 2, m, row);
    DrawVerticalLines(dib, &g, g.gridTop + 4, g.gridTop + 7 * g.cellHeight - 5);
    DrawLettering(owner, dib, &g, m, m);

    FreeLockedBlock(row);
    FreePackedDib(reducedPicture);
    return 1;
}

int RenderSemiTransparent(HWND owner, PackedDib *dib)
{
    if (!IsDrawableDib(dib))
        return 0;
    PageGeometry g;
    WorkOutGeometry(dib, 8, &g);
    BYTE *row = TakeRowBuffer(&g);
    if (!row)
        return 0;
    int m = g.margin;

    // Halfway to white: the top bit set over the value halved.
    for (int y = 0; y < g.height; y++) {
        ReadRow(dib, y, 0, g.width - 1, row);
        for (int i = 0; i < 3 * g.width; i++)
            row[i] = (BYTE)(0x80 | (row[i] >> 1));
        WriteRow(dib, y, 0, g.width - 1, row);
    }
    DrawHorizontalLines(dib, &g, m, g.width - m - 1, row);
    DrawVerticalLines(dib, &g, g.gridTop, g.gridTop + 7 * g.cellHeight - 1);
    DrawLettering(owner, dib, &g, 0, 0);

    FreeLockedBlock(row);
    return 1;
}
