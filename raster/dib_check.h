// Whether a host image can be drawn on through the packed DIB accessors.
#pragma once
#include "raster/dib.h"

// 1 for a bottom-up 24-bit BI_RGB image with a 40-byte header and no colour
// table, whose row buffer (3 x width + 100 bytes) and pixel block fit signed
// 32-bit sizes; 0 for anything else, null included.
int IsDrawableDib(const PackedDib *dib);
