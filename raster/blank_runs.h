// Runs of blank coverage: pixels of a coverage raster whose red byte is
// 255, which a blend leaves as they are. Text rasters are mostly such runs.
#pragma once
#include <windows.h>

// How many of the first `pixels` 3-byte pixels from `in` on are blank, up
// to the first that is not. Reads no byte past in + 3 * pixels. With sse2
// it looks at sixteen pixels (48 bytes) at once while that many are left;
// without, pixel by pixel (processors without SSE2, and runs too short to
// pay for the loads).
DWORD BlankPixels(const BYTE *in, DWORD pixels, int sse2);
