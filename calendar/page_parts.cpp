// Page steps. The background goes straight through the rows in memory, by
// raster's pixel spans: where the rows lie back to back (no padding) the
// whole pixel block is one span, otherwise each row's 3 x width bytes are,
// and the padding bytes are never touched. The lightening handles four bytes at a time: shifting the
// word right by one moves each byte's lowest bit into its neighbour's top
// bit, which the mask clears before the top bits are set.
#include "calendar/page_parts.h"
#include "raster/cut_focus.h"
#include "raster/reduce.h"
#include "raster/simd.h"
#include <string.h>

void WorkOutPageGeometry(int width, int height, int kind, int margin, PageGeometry *g)
{
    int m = margin;
    g->width = width;
    g->height = height;
    g->stride = DibStride(24, width);
    g->margin = m;
    g->titleBoxed = 0;
    if (kind == PageSemiTransparent) {
        g->gridTop = height / 8;
        g->titleLeft = 0;
        g->titleTop = 0;
        g->titleRight = width;
        g->titleBottom = g->gridTop;
    } else if (kind == PageTopHalf) {
        int band = (height - m - height / 2) / 8;
        g->gridTop = height / 2 + band;
        g->titleLeft = m;
        g->titleTop = height / 2;
        g->titleRight = width - m;
        g->titleBottom = g->gridTop;
        g->titleBoxed = 1;
    } else {
        // The photo is pasted from the middle column on.
        g->gridTop = height / 2;
        g->titleLeft = m;
        g->titleTop = m;
        g->titleRight = width / 2;
        g->titleBottom = g->gridTop;
    }
    g->cellWidth = (width - 2 * m) / 7;
    g->cellHeight = (height - m - g->gridTop) / 7;
}

void WorkOutGeometry(const PackedDib *dib, int gridDivisor, int margin, PageGeometry *g)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    WorkOutPageGeometry(width, height, gridDivisor == 2 ? PageQuarter : PageSemiTransparent,
                        margin, g);
    g->gridTop = height / gridDivisor;
    g->titleBottom = g->gridTop;
    g->cellHeight = (height - margin - g->gridTop) / 7;
}

void WallPhotoArea(const PageGeometry *g, RECT *area)
{
    area->left = g->margin;
    area->top = g->margin;
    area->right = g->width - g->margin;
    area->bottom = g->height / 2;
}

// The covering size keeps the picture's shape: the side that fits the
// area exactly, the other at least as long as the area's.
PackedDib *MakeCoveringCopy(PackedDib *dib, const PageGeometry *g)
{
    RECT area;
    WallPhotoArea(g, &area);
    long long aw = area.right - area.left, ah = area.bottom - area.top;
    long long w = g->width, h = g->height;
    if (aw <= 0 || ah <= 0)
        return 0;
    long long cw = aw, ch = (h * aw + w - 1) / w;
    if (ch < ah) {
        ch = ah;
        cw = (w * ah + h - 1) / h;
    }
    if (cw < aw)
        cw = aw;
    return MakeReducedCopy(dib, (int)cw, (int)ch);
}

void PasteCoveringCopy(PackedDib *dib, const PackedDib *copy, const PageGeometry *g,
                       const char *focus, BYTE *row)
{
    RECT area;
    WallPhotoArea(g, &area);
    int cw = 0, ch = 0, bitCount = 0;
    if (!copy)
        return;
    GetDibInfo(copy, &cw, &ch, &bitCount);
    int aw = area.right - area.left, ah = area.bottom - area.top;
    int x0 = (cw - aw) / 2, y0 = (ch - ah) / 2;
    CutFocus chosen;
    if (focus && ParseCutFocus(focus, &chosen))
        PlaceCut(copy, &chosen, aw, ah, &x0, &y0);
    for (int y = 0; y < ah; y++) {
        ReadRow(copy, y0 + y, x0, x0 + aw - 1, row);
        WriteRow(dib, area.top + y, area.left, area.left + aw - 1, row);
    }
}

BYTE *TakeRowBuffer(const PageGeometry *g)
{
    return AllocRowBuffer(g->width);
}

void PaintWhitePage(PackedDib *dib, const PageGeometry *g, BYTE *row)
{
    memset(row, 255, 3 * (size_t)g->width);
    FillPixelBytes(dib, g->width, g->height, g->stride, 255);
}

int PaintPictureOnWhite(PackedDib *dib, const PageGeometry *g, BYTE *row)
{
    static const BYTE white = 255;
    int m = g->margin, x = g->width / 2;
    int w = (g->width - 2 * m) / 2, h = (g->height - 2 * m) / 2;
    int placed = 0;
    memset(row, white, 3 * (size_t)g->width);
    RECT keep;
    SetRectEmpty(&keep);
    if (FitsReductionInImage(dib, w, h, x, m)) {
        if (ReduceIntoImage(dib, w, h, x, m, &white))
            return 1;
    } else {
        PackedDib *copy = MakeReducedCopy(dib, w, h);
        PasteDib(dib, copy, x, m, NULL);
        if (copy) {
            SetRect(&keep, x, m, x + w, m + h);
            placed = 1;
        }
        FreePackedDib(copy);
    }
    FillPixelBytesAround(dib, g->width, g->height, g->stride, &keep, white);
    return placed;
}

static inline DWORD LightenWord(DWORD word)
{
    return ((word >> 1) & 0x7F7F7F7Fu) | 0x80808080u;
}

void LightenBytes(BYTE *bytes, DWORD count, int sse2)
{
    if (sse2) {
        LightenBytesSse2(bytes, count);
        return;
    }
    DWORD i = 0;
    for (; i + 16 <= count; i += 16) {
        DWORD w[4];
        memcpy(w, bytes + i, 16);
        w[0] = LightenWord(w[0]);
        w[1] = LightenWord(w[1]);
        w[2] = LightenWord(w[2]);
        w[3] = LightenWord(w[3]);
        memcpy(bytes + i, w, 16);
    }
    for (; i + 4 <= count; i += 4) {
        DWORD word;
        memcpy(&word, bytes + i, 4);
        word = LightenWord(word);
        memcpy(bytes + i, &word, 4);
    }
    for (; i < count; i++)
        bytes[i] = (BYTE)(0x80 | (bytes[i] >> 1));
}

void LightenPage(PackedDib *dib, const PageGeometry *g)
{
    int sse2 = ProcessorHasSse2();
    DibSpans spans = PixelSpans(dib, g->width, g->height, g->stride);
    BYTE *span = spans.first;
    for (int i = 0; i < spans.count; i++, span += spans.stride)
        LightenBytes(span, spans.bytes, sse2);
}

void DrawHorizontalLines(PackedDib *dib, const PageGeometry *g, const CalendarSettings *settings,
                         int x0, int x1, BYTE *row)
{
    if (!settings->horizontalLines || x1 < x0)
        return;
    FillBgr(row, g->width, settings->lineRed, settings->lineGreen, settings->lineBlue);
    for (int k = 1; k <= 6; k++)
        WriteRowEx(dib, g->width, g->height, g->stride, g->gridTop + k * g->cellHeight, x0, x1,
                   row);
}

void DrawVerticalLines(PackedDib *dib, const PageGeometry *g, const CalendarSettings *settings,
                       int y0, int y1)
{
    if (!settings->verticalLines)
        return;
    // Row by row, all six lines of a row together: each row is fetched once
    // instead of once a line. All the pixels take the same colour, so the
    // order of the writes does not show.
    for (int y = y0; y <= y1; y++)
        for (int k = 1; k <= 6; k++)
            PutPixelRgbEx(dib, g->width, g->height, g->stride, g->margin + k * g->cellWidth, y,
                          settings->lineRed, settings->lineGreen, settings->lineBlue);
}
