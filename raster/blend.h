// Blending a coverage raster into an image: a 24-bit packed DIB whose red
// channel tells each pixel's coverage (0 fully inked, 255 blank) lays one
// ink over the image in that measure.
#pragma once
#include "raster/dib.h"

// Blends raster into dib with its top-left pixel at (x, y); pixels falling
// outside dib are skipped.
void BlendRaster(PackedDib *dib, const PackedDib *raster, int x, int y,
                 int red, int green, int blue);

// The same pixel by pixel, by the formula itself, without stepping over
// blank runs or tables: the measure the fast form is held to.
void BlendRasterPlain(PackedDib *dib, const PackedDib *raster, int x, int y,
                      int red, int green, int blue);
