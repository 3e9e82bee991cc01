// Picture reduction: scales one 24-bit packed DIB into another, averaging
// areas where it shrinks and repeating pixels where it enlarges. The source
// is averaged in place and restored from a backup file in the temporary
// directory, so no second full-size image is ever allocated.
#pragma once
#include "raster/dib.h"

// A new 24-bit image of width x height holding the scaled picture, or null
// when it cannot be allocated or the scaling did not start. The caller frees
// it with FreePackedDib.
PackedDib *MakeReducedCopy(PackedDib *src, int width, int height);

// Scales src into every pixel of dst. 1 when the scaling ran, whether or
// not src came back from its backup in full (if not, src may keep some of
// its averaged pixels: the one pass leaves it as it was, the passes in
// place do not); 0 when it did not start (src and dst are then untouched):
// no working memory, no temporary file, or a backup that could not be
// written in full.
int ResizeImage(PackedDib *dst, PackedDib *src);
