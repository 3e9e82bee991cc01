// Deterministic photo-like 24-bit pictures for the benchmark: smooth
// gradients, shapes with hard edges and fine noise, so that the averaging
// and the paste see the kind of data a camera gives.
#pragma once
#include <windows.h>

BYTE *MakeBenchPhoto(int width, int height);   // packed DIB, free with free()
SIZE_T BenchDibSize(int width, int height);
