// Where a cut of a picture keeps its subject: the window of the cut's size
// that holds the most detail, saturated colour and skin, searched on a
// reduced copy of at most ReducedSide pixels a side so that a photo of any
// size costs about the same. The copy averages up to four sample rows of
// each block across the whole block, so a fine pattern does not alias away.
#pragma once
#include "raster/dib.h"

enum { ReducedSide = 256 };

// The left and top of the cutWidth x cutHeight window of the 24-bit picture
// (each side at most the picture's) that keeps the most of its subject;
// among equal windows the one nearest the middle, so a plain picture is cut
// in its middle. 0 (and the middle) when the scratch cannot be had.
int FindAttentionCut(const PackedDib *dib, int cutWidth, int cutHeight, int *left, int *top);
