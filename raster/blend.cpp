// The coverage blend. It truncates: (m * d + (255 - m) * ink) / 255 with m
// the raster's red, so a blank pixel leaves the image exactly as it was and
// a fully inked one takes the ink exactly.
#include "raster/blend.h"
#include "raster/blank_runs.h"
#include "raster/simd.h"

// The blend of one channel. The record's colours are not clamped when
// loaded, so an ink may be any int: the formula is then worked out in 64
// bits, where it cannot overflow, and its low 8 bits kept like those of any
// other result. Inks of 0-255 take the 32-bit sum, which gives the same.
static inline BYTE BlendChannel(int m, int image, int ink)
{
    if ((unsigned)ink <= 255)
        return (BYTE)((m * image + (255 - m) * ink) / 255);
    return (BYTE)(((long long)m * image + (long long)(255 - m) * ink) / 255);
}

// A channel's share of the ink for every coverage m: (255 - m) * ink, for
// inks of 0-255.
struct InkShares {
    unsigned blue[256], green[256], red[256];
};

static int MakeInkShares(InkShares *shares, int red, int green, int blue)
{
    if ((unsigned)red > 255 || (unsigned)green > 255 || (unsigned)blue > 255)
        return 0;
    for (unsigned m = 0; m < 256; m++) {
        shares->blue[m] = (255 - m) * (unsigned)blue;
        shares->green[m] = (255 - m) * (unsigned)green;
        shares->red[m] = (255 - m) * (unsigned)red;
    }
    return 1;
}

// n / 255 for n up to 255 * 255, by a multiplication exact over that range.
static inline BYTE DivideBy255(unsigned n)
{
    return (BYTE)((n * 0x8081u) >> 23);
}

// Blank pixels from in on, counted sixteen at a time with sse2 where the
// run is long enough to pay for it (the pixel sixteen on is blank too).
static inline DWORD BlankRun(const BYTE *in, DWORD pixels, int sse2)
{
    return BlankPixels(in, pixels, sse2 && pixels > 16 && in[3 * 16 + 2] == 255);
}

// One pixel by the formula itself.
static inline void BlendPixel(BYTE *out, int m, int red, int green, int blue)
{
    out[0] = BlendChannel(m, out[0], blue);
    out[1] = BlendChannel(m, out[1], green);
    out[2] = BlendChannel(m, out[2], red);
}

// One row's span of pixels, pixel by pixel: the measure the fast form is
// held to.
static void BlendSpanPlain(BYTE *out, const BYTE *in, DWORD pixels, int red, int green, int blue)
{
    for (DWORD i = 0; i < pixels; i++, in += 3, out += 3)
        BlendPixel(out, in[2], red, green, blue);
}

// The same, stepping over runs of blank pixels (m = 255), which would give
// back the image's own values, and taking the ink's shares from the table.
static void BlendSpan(BYTE *out, const BYTE *in, DWORD pixels, int red, int green, int blue,
                      const InkShares *shares, int sse2)
{
    for (DWORD i = 0; i < pixels;) {
        DWORD run = BlankRun(in, pixels - i, sse2);
        i += run;
        in += 3 * run;
        out += 3 * run;
        for (; i < pixels && in[2] != 255; i++, in += 3, out += 3) {
            unsigned m = in[2];
            if (shares) {
                out[0] = DivideBy255(m * out[0] + shares->blue[m]);
                out[1] = DivideBy255(m * out[1] + shares->green[m]);
                out[2] = DivideBy255(m * out[2] + shares->red[m]);
            } else {
                BlendPixel(out, (int)m, red, green, blue);
            }
        }
    }
}

// Row by row through the memory of both images, each raster row cut to the
// columns that land inside the image; rows outside it are skipped whole.
static void BlendRows(PackedDib *dib, const PackedDib *raster, int x, int y, int red, int green,
                      int blue, int fast)
{
    int width = 0, height = 0, bitCount = 0;
    int rasterWidth = 0, rasterHeight = 0, rasterBits = 0;
    if (!dib || !raster)
        return;
    GetDibInfo(dib, &width, &height, &bitCount);
    GetDibInfo(raster, &rasterWidth, &rasterHeight, &rasterBits);
    int stride = DibStride(bitCount, width);
    int rasterStride = DibStride(rasterBits, rasterWidth);
    if (stride < 0 || rasterStride < 0)
        return;
    long long first = x < 0 ? -(long long)x : 0;
    long long end = (long long)width - x < rasterWidth ? (long long)width - x : rasterWidth;
    if (first >= end)
        return;
    InkShares table;
    const InkShares *shares = fast && MakeInkShares(&table, red, green, blue) ? &table : NULL;
    int sse2 = fast && ProcessorHasSse2();
    for (int j = 0; j < rasterHeight; j++) {
        long long targetY = (long long)y + j;
        if (targetY < 0 || targetY > height - 1)
            continue;
        const BYTE *in = DibRowAt(raster, rasterHeight, rasterStride, j) + 3 * (DWORD)first;
        BYTE *out = DibRowAt(dib, height, stride, (int)targetY) + 3 * (DWORD)(x + first);
        if (fast)
            BlendSpan(out, in, (DWORD)(end - first), red, green, blue, shares, sse2);
        else
            BlendSpanPlain(out, in, (DWORD)(end - first), red, green, blue);
    }
}

void BlendRaster(PackedDib *dib, const PackedDib *raster, int x, int y,
                 int red, int green, int blue)
{
    BlendRows(dib, raster, x, y, red, green, blue, 1);
}

void BlendRasterPlain(PackedDib *dib, const PackedDib *raster, int x, int y,
                      int red, int green, int blue)
{
    BlendRows(dib, raster, x, y, red, green, blue, 0);
}
