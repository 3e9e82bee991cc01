// The picker's floating point: msvcrt's double-precision functions, taken
// through the DLL's import table (mingw's own static versions, searched
// before msvcrt, need the C runtime start-up code that the plug-in does
// without), and AsDouble, which rounds a value to double. x87 arithmetic
// keeps intermediate results in 80 bits, while the wheel's truncations are
// of double results: atan2(0, -1) x 57.29577951308232 is 180 in double but
// just under it in 80 bits, which would turn hue 360 into 359.
// Included instead of <math.h>.
#pragma once

extern "C" {
__declspec(dllimport) double __cdecl atan2(double y, double x);
__declspec(dllimport) double __cdecl sqrt(double x);
__declspec(dllimport) double __cdecl sin(double x);
__declspec(dllimport) double __cdecl cos(double x);
}

static inline double AsDouble(double v)
{
    volatile double stored = v;
    return stored;
}
