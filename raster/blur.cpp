// The soft-shadow blur. The pass is deliberately one-sided: each new value
// is taken from the row above as already blurred in this pass, the left
// neighbour as already blurred, and the right neighbour and the row below
// as they were, so ink spreads further right and down than left and up.
// That spread is the look of the shadow; a symmetric blur would change it.
#include "raster/blur.h"

void BlurRasterOnce(PackedDib *raster, BYTE *above, BYTE *middle, BYTE *below,
                    int width, int height)
{
    if (height <= 2)
        return;
    for (int y = 1; y <= height - 2; y++) {
        ReadRow(raster, y - 1, 0, width - 1, above);
        ReadRow(raster, y, 0, width - 1, middle);
        ReadRow(raster, y + 1, 0, width - 1, below);
        for (int x = 1; x <= width - 2; x++) {
            // Red bytes of the 3 x 3 neighbourhood; middle[x - 1] is new.
            int k = 3 * x + 2;
            int sum = above[k - 3] + above[k] + above[k + 3] +
                      middle[k - 3] + middle[k] + middle[k + 3] +
                      below[k - 3] + below[k] + below[k + 3];
            BYTE v = (BYTE)((sum + 4) / 9);
            middle[3 * x] = middle[3 * x + 1] = middle[3 * x + 2] = v;
        }
        WriteRow(raster, y, 0, width - 1, middle);
    }
}
