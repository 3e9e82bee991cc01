// Pictures scaled down by area averaging, into new packed DIBs.
#pragma once
#include <windows.h>

// The largest size within the box with the same proportions, never larger
// than the picture itself.
void FittedSize(int width, int height, int maxWidth, int maxHeight, int *outW, int *outH);
// area averaging, keeps aspect, never enlarges; new block
HGLOBAL ScaleDibDown(const BYTE *dib, int maxWidth, int maxHeight);
// The same averaging to exactly outW x outH, each at most the picture's side.
HGLOBAL ScaleDibTo(const BYTE *dib, int outW, int outH);
// The same averaging from the region of regionW x regionH pixels at x0, y0
// (top-down) with each of its pixels repeated `times` times both ways, as
// if that enlarged copy were the picture; the copy is never made.
HGLOBAL ScaleRegionTo(const BYTE *dib, int x0, int y0, int regionW, int regionH, int times,
                      int outW, int outH);
// The picture in image scaled down to fit maxWidth x maxHeight, taking the
// block over (it is freed); with maxWidth 0 the block itself. Null when there
// is no memory for the scaled one.
HGLOBAL FitImage(HGLOBAL image, int maxWidth, int maxHeight);
