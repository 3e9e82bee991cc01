// Page steps. The background goes straight through the rows in memory, by
// raster's pixel spans: where the rows lie back to back (no padding) the
// whole pixel block is one span, otherwise each row's 3 x width bytes are,
// and the padding bytes are never touched. The lightening handles four bytes at a time: shifting the
// word right by one moves each byte's lowest bit into its neighbour's top
// bit, which the mask clears before the top bits are set.
#include "calendar/page_parts.h"
#include "raster/simd.h"
#include <string.h>

void WorkOutGeometry(const PackedDib *dib, int gridDivisor, int margin, PageGeometry *g)
{
    int bitCount = 0;
    GetDibInfo(dib, &g->width, &g->height, &bitCount);
    g->stride = DibStride(24, g->width);
    g->margin = margin;
    g->gridTop = g->height / gridDivisor;
    g->cellWidth = (g->width - 2 * g->margin) / 7;
    g->cellHeight = (g->height - g->margin - g->gridTop) / 7;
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
