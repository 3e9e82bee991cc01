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

// Whether dib (drawable, see IsDrawableDib) can be reduced to width x height
// straight into its own rectangle at (x, y): both directions shrink, the
// rows fit the one pass, and the rectangle lies inside the image.
int FitsReductionInImage(const PackedDib *dib, int width, int height, int x, int y);

// The picture reduced to width x height into its own rectangle at (x, y),
// as MakeReducedCopy and PasteDib there would leave it. Every pixel byte
// outside the rectangle keeps its value, or with fill is set to *fill (the
// padding is left alone). The backup is made and read back as for
// ResizeImage, and only then is the picture reduced, reading the source as
// it came back; so no copy is allocated. 1 when the picture stands in its
// rectangle; 0 when it could not start (it does not fit, no working memory,
// no temporary file, a backup not written in full), with the image untouched.
int ReduceIntoImage(PackedDib *dib, int width, int height, int x, int y, const BYTE *fill);
