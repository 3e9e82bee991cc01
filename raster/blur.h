// The soft-shadow blur: one in-place pass of a 3 x 3 box average over the
// red channel of a 24-bit raster.
#pragma once
#include "raster/dib.h"

void BlurRasterOnce(PackedDib *raster, BYTE *above, BYTE *middle, BYTE *below,
                   int width, int height);
