// Sampling the averaged source into the destination: destination index x
// takes source index (x * (eff - 1)) / max(d - 1, 1), the identity in a
// direction that was averaged, the nearest lower pixel in one that was not.
// The column map is stepped by additions, the same for every row.
#include "raster/resize_passes.h"
#include <string.h>

static int MapSample(int index, int effective, int target)
{
    long long divisor = target - 1 > 1 ? target - 1 : 1;
    return (int)(((long long)index * (effective - 1)) / divisor);
}

static void SampleRow(BYTE *out, const BYTE *in, int dstWidth, int effWidth)
{
    if (effWidth == dstWidth) {
        memcpy(out, in, 3 * (size_t)dstWidth);
        return;
    }
    // sx = floor(x * span / divisor), carried along as quotient and remainder.
    DWORD span = (DWORD)effWidth - 1;
    DWORD divisor = dstWidth - 1 > 1 ? (DWORD)dstWidth - 1 : 1;
    DWORD whole = span / divisor, part = span % divisor;
    DWORD sx = 0, remainder = 0;
    for (int x = 0; x < dstWidth; x++, out += 3) {
        const BYTE *pixel = in + 3 * sx;
        out[0] = pixel[0];
        out[1] = pixel[1];
        out[2] = pixel[2];
        sx += whole;
        remainder += part;
        if (remainder >= divisor) {
            remainder -= divisor;
            sx++;
        }
    }
}

void SampleInto(PackedDib *dst, PackedDib *src, const ResizeGeometry *g, int effWidth,
                int effHeight)
{
    for (int y = 0; y < g->dstHeight; y++) {
        BYTE *out = DibRowAt(dst, g->dstHeight, g->dstStride, y);
        if (g->srcWidth <= 0 || g->srcHeight <= 0 || g->srcStride < 0) {
            memset(out, 0, 3 * (size_t)g->dstWidth);
            continue;
        }
        int sy = MapSample(y, effHeight, g->dstHeight);
        SampleRow(out, DibRowAt(src, g->srcHeight, g->srcStride, sy), g->dstWidth, effWidth);
    }
}
