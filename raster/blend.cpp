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

// One row's span of pixels. Blank pixels (m = 255) would give back the
// image's own values; with sse2, a blank pixel starts a run that is
// counted many pixels at a time and stepped over whole.
static void BlendSpan(BYTE *out, const BYTE *in, DWORD pixels, int red, int green, int blue,
                      int sse2)
{
    for (DWORD i = 0; i < pixels; i++, in += 3, out += 3) {
        int m = in[2];
        if (m == 255) {
            if (sse2 && pixels - i > 16) {
                DWORD skip = BlankPixelsSse2(in, pixels - i);
                skip = skip > 1 ? skip - 1 : 0;   // this pixel is the loop's step
                i += skip;
                in += 3 * skip;
                out += 3 * skip;
            }
            continue;
        }
        out[0] = BlendChannel(m, out[0], blue);
        out[1] = BlendChannel(m, out[1], green);
        out[2] = BlendChannel(m, out[2], red);
    }
}

// Row by row through the memory of both images, each raster row cut to the
// columns that land inside the image; rows outside it are skipped whole.
static void BlendRows(PackedDib *dib, const PackedDib *raster, int x, int y, int red, int green,
                      int blue, int sse2)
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
    for (int j = 0; j < rasterHeight; j++) {
        long long targetY = (long long)y + j;
        if (targetY < 0 || targetY > height - 1)
            continue;
        const BYTE *in = DibRowAt(raster, rasterHeight, rasterStride, j) + 3 * (DWORD)first;
        BYTE *out = DibRowAt(dib, height, stride, (int)targetY) + 3 * (DWORD)(x + first);
        BlendSpan(out, in, (DWORD)(end - first), red, green, blue, sse2);
    }
}

void BlendRaster(PackedDib *dib, const PackedDib *raster, int x, int y,
                 int red, int green, int blue)
{
    BlendRows(dib, raster, x, y, red, green, blue, ProcessorHasSse2());
}

void BlendRasterPlain(PackedDib *dib, const PackedDib *raster, int x, int y,
                      int red, int green, int blue)
{
    BlendRows(dib, raster, x, y, red, green, blue, 0);
}
