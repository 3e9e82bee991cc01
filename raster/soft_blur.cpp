// The blur in place. Row y is rewritten left to right where it lies, so the
// row above is already this pass's, the row below still the last one's, and
// the pixel to the left is new while the one to the right is not: exactly
// the neighbourhood BlurRasterOnce reads from its three row copies. The
// columns of the rows above and below are summed as the pass moves right,
// so each pixel reads three bytes, not nine. Only the red bytes are read; a
// changed pixel becomes grey at the new value, the edge pixels stay.
#include "raster/soft_blur.h"

// (n + 4) / 9 for the sums of nine bytes, by a multiplication that is
// exact over that range (n + 4 <= 2299).
static inline int NinthRounded(int n)
{
    return (int)(((unsigned)(n + 4) * 7282u) >> 16);
}

void BlurRasterInPlace(PackedDib *raster, int width, int height)
{
    if (height <= 2 || width < 3)
        return;
    int stride = DibStride(24, width);
    for (int y = 1; y <= height - 2; y++) {
        const BYTE *above = DibRowAt(raster, height, stride, y - 1) + 2;
        const BYTE *below = DibRowAt(raster, height, stride, y + 1) + 2;
        BYTE *middle = DibRowAt(raster, height, stride, y);
        int leftColumn = above[0] + below[0], column = above[3] + below[3];
        int left = middle[2], centre = middle[5];
        for (int x = 1; x <= width - 2; x++) {
            int k = 3 * x + 3;
            int right = middle[k + 2];
            int rightColumn = above[k] + below[k];
            // Blank all round gives blank: (9 * 255 + 4) / 9 is 255. Most
            // of a text's raster is blank, and there a pixel does not wait
            // on its left neighbour's division.
            int others = leftColumn + column + rightColumn + centre + right;
            BYTE v = left == 255 && others == 8 * 255 ? 255 : (BYTE)NinthRounded(others + left);
            BYTE *pixel = middle + 3 * x;
            pixel[0] = pixel[1] = pixel[2] = v;
            leftColumn = column;
            column = rightColumn;
            left = v;
            centre = right;
        }
    }
}
