// The soft-shadow blur worked in the raster's own memory: the very pass
// BlurRasterOnce makes, without copying rows in and out.
#pragma once
#include "raster/dib.h"

// One pass over a 24-bit raster made by AllocPackedDib (or of that layout:
// rows right behind the header), width x height as its header says.
void BlurRasterInPlace(PackedDib *raster, int width, int height);
