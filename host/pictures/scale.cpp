// Scaling down by area averaging: each new pixel is the mean of the source
// area it covers, counted by fractions of pixels at its edges, so a line one
// pixel wide fades into its neighbours instead of vanishing (or staying whole
// at random, as with sampling).
#include "host/pictures/scale.h"
#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include <string.h>

void FittedSize(int width, int height, int maxWidth, int maxHeight, int *outW, int *outH)
{
    *outW = width, *outH = height;
    if (width <= maxWidth && height <= maxHeight)
        return;
    if ((long long)width * maxHeight >= (long long)height * maxWidth) {
        *outW = maxWidth;
        *outH = (int)(((long long)height * maxWidth * 2 + width) / (2LL * width));
    } else {
        *outH = maxHeight;
        *outW = (int)(((long long)width * maxHeight * 2 + height) / (2LL * height));
    }
    if (*outW < 1) *outW = 1;
    if (*outH < 1) *outH = 1;
}

// Where each source column goes: new pixel first[sx] takes the weight
// part[sx] of it and, when the column straddles a border, the next one the
// rest (weights in parts of the new pixel, summing to 1 over it).
struct Spread {
    int *first;
    float *part, *rest;
};

static int MakeSpread(int count, int out, Spread *spread)
{
    HANDLE heap = GetProcessHeap();
    spread->first = (int *)HeapAlloc(heap, 0, sizeof(int) * count);
    spread->part = (float *)HeapAlloc(heap, 0, sizeof(float) * count);
    spread->rest = (float *)HeapAlloc(heap, 0, sizeof(float) * count);
    if (!spread->first || !spread->part || !spread->rest)
        return 0;
    // Source pixel s spans [s*out, (s+1)*out), new pixel i spans
    // [i*count, (i+1)*count), in units of 1/(count*out).
    float share = 1.0f / count;
    for (int s = 0; s < count; s++) {
        long long start = (long long)s * out, end = start + out;
        int i = (int)(start / count);
        long long edge = (long long)(i + 1) * count;
        long long inside = (edge < end ? edge : end) - start;
        spread->first[s] = i;
        spread->part[s] = inside * share;
        spread->rest[s] = (out - inside) * share;
    }
    return 1;
}

static void FreeSpread(Spread *spread)
{
    HANDLE heap = GetProcessHeap();
    if (spread->first) HeapFree(heap, 0, spread->first);
    if (spread->part) HeapFree(heap, 0, spread->part);
    if (spread->rest) HeapFree(heap, 0, spread->rest);
}

// One source row reduced across: sums[i] is the mean of the source pixels
// under new pixel i, by channel.
static void ReduceRow(const BYTE *row, int width, int outW, const Spread *across, float *sums)
{
    memset(sums, 0, sizeof(float) * 3 * outW);
    for (int sx = 0; sx < width; sx++, row += 3) {
        float *to = sums + 3 * across->first[sx], part = across->part[sx], rest = across->rest[sx];
        to[0] += row[0] * part;
        to[1] += row[1] * part;
        to[2] += row[2] * part;
        if (rest > 0.0f) {
            to[3] += row[0] * rest;
            to[4] += row[1] * rest;
            to[5] += row[2] * rest;
        }
    }
}

// A row of sums rounded into its pixels.
static void StoreRow(const float *sums, BYTE *row, int outW)
{
    for (int k = 0; k < 3 * outW; k++) {
        float v = sums[k] + 0.5f;
        row[k] = (BYTE)(v > 255.0f ? 255 : v);
    }
}

HGLOBAL ScaleDibDown(const BYTE *dib, int maxWidth, int maxHeight)
{
    int width = 0, height = 0, bitCount = 0, outW, outH;
    GetDibInfo(dib, &width, &height, &bitCount);
    if (bitCount != 24 || width <= 0 || height <= 0 || maxWidth < 1 || maxHeight < 1)
        return NULL;
    FittedSize(width, height, maxWidth, maxHeight, &outW, &outH);
    return ScaleDibTo(dib, outW, outH);
}

HGLOBAL ScaleDibTo(const BYTE *dib, int outW, int outH)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    return ScaleRegionTo(dib, 0, 0, width, height, 1, outW, outH);
}

// Row sy (top-down) of the region as the scaling sees it: straight from
// the picture, or each pixel repeated `times` times into the buffer.
static const BYTE *RegionRow(const BYTE *dib, int height, int stride, int x0, int y0, int width,
                             int times, int sy, BYTE *buffer)
{
    const BYTE *from = DibRowAt(dib, height, stride, y0 + sy / times) + 3 * x0;
    if (times == 1)
        return from;
    for (int x = 0; x < width * times; x++)
        memcpy(buffer + 3 * x, from + 3 * (x / times), 3);
    return buffer;
}

HGLOBAL ScaleRegionTo(const BYTE *dib, int x0, int y0, int regionW, int regionH, int times,
                      int outW, int outH)
{
    int pictureW = 0, pictureH = 0, bitCount = 0;
    GetDibInfo(dib, &pictureW, &pictureH, &bitCount);
    if (bitCount != 24 || pictureW <= 0 || pictureH <= 0 || times < 1 || x0 < 0 || y0 < 0 ||
        regionW < 1 || regionH < 1 || (long long)x0 + regionW > pictureW ||
        (long long)y0 + regionH > pictureH)
        return NULL;
    // The region as repeated: the sides the averaging works from.
    long long wideW = (long long)regionW * times, wideH = (long long)regionH * times;
    if (outW < 1 || outH < 1 || outW > wideW || outH > wideH || wideW > 0x7FFFFFFF / 3 ||
        wideH > 0x7FFFFFFF)
        return NULL;
    int width = (int)wideW, height = (int)wideH;
    HGLOBAL scaled = AllocHostDib(outW, outH);
    if (!scaled)
        return NULL;
    int stride = DibStride(24, pictureW), outStride = DibStride(24, outW);
    BYTE *to = (BYTE *)GlobalLock(scaled);
    BYTE *wide = times > 1 ? (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)3 * width) : NULL;
    if (times > 1 && !wide) {
        GlobalUnlock(scaled);
        GlobalFree(scaled);
        return NULL;
    }
    if (outW == width && outH == height) {
        for (int y = 0; y < outH; y++)
            memcpy(DibRowAt(to, outH, outStride, y),
                   RegionRow(dib, pictureH, stride, x0, y0, regionW, times, y, wide), (SIZE_T)3 * outW);
        if (wide) HeapFree(GetProcessHeap(), 0, wide);
        GlobalUnlock(scaled);
        return scaled;
    }
    // Source rows come in order and each reaches at most two new rows (this
    // one and the next), so two rows of sums are all the averaging holds.
    Spread columns = {}, rows = {};
    SIZE_T rowFloats = (SIZE_T)3 * outW;
    float *line = (float *)HeapAlloc(GetProcessHeap(), 0, sizeof(float) * rowFloats);
    float *sums = (float *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(float) * 2 * rowFloats);
    if (!MakeSpread(width, outW, &columns) || !MakeSpread(height, outH, &rows) || !line || !sums) {
        FreeSpread(&columns);
        FreeSpread(&rows);
        if (line) HeapFree(GetProcessHeap(), 0, line);
        if (sums) HeapFree(GetProcessHeap(), 0, sums);
        if (wide) HeapFree(GetProcessHeap(), 0, wide);
        GlobalUnlock(scaled);
        GlobalFree(scaled);
        return NULL;
    }
    float *here = sums, *next = sums + rowFloats;
    int y = 0;
    // Rows top-down; the DIB stores them bottom-up.
    for (int sy = 0; sy < height; sy++) {
        for (; y < rows.first[sy]; y++) {
            StoreRow(here, DibRowAt(to, outH, outStride, y), outW);
            float *done = here;
            here = next;
            next = done;
            memset(next, 0, sizeof(float) * rowFloats);
        }
        ReduceRow(RegionRow(dib, pictureH, stride, x0, y0, regionW, times, sy, wide), width, outW,
                  &columns, line);
        float part = rows.part[sy], rest = rows.rest[sy];
        for (int k = 0; k < 3 * outW; k++)
            here[k] += line[k] * part;
        if (rest > 0.0f)
            for (int k = 0; k < 3 * outW; k++)
                next[k] += line[k] * rest;
    }
    StoreRow(here, DibRowAt(to, outH, outStride, y), outW);
    FreeSpread(&columns);
    FreeSpread(&rows);
    HeapFree(GetProcessHeap(), 0, line);
    HeapFree(GetProcessHeap(), 0, sums);
    if (wide) HeapFree(GetProcessHeap(), 0, wide);
    GlobalUnlock(scaled);
    return scaled;
}

HGLOBAL FitImage(HGLOBAL image, int maxWidth, int maxHeight)
{
    if (!maxWidth)
        return image;
    HGLOBAL scaled = ScaleDibDown((const BYTE *)GlobalLock(image), maxWidth, maxHeight);
    GlobalUnlock(image);
    GlobalFree(image);
    return scaled;
}
