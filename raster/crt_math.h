// The plug-in's floating point: msvcrt's double-precision functions, taken
// through the DLL's import table, and AsDouble, which rounds a value to
// double. mingw's own static versions, searched before msvcrt, need the C
// runtime start-up code that the plug-in does without (a build whose
// optimiser does not happen to fuse sin and cos into one call cannot link
// them). x87 arithmetic keeps intermediate results in 80 bits, while the
// picker's truncations and the text rotation's roundings are of double
// results: atan2(0, -1) x DegreesPerRadian is 180 in double but just under
// it in 80 bits, which would turn hue 360 into 359. It sits at the bottom of
// the folders so that the text raster and the picker both take it. Included
// instead of <math.h>.
#pragma once

extern "C" {
__declspec(dllimport) double __cdecl atan2(double y, double x);
__declspec(dllimport) double __cdecl sqrt(double x);
__declspec(dllimport) double __cdecl sin(double x);
__declspec(dllimport) double __cdecl cos(double x);
}

// pi / 180, the radians in one degree, and 180 / pi, the degrees in one
// radian.
static const double RadiansPerDegree = 0.017453292519943295;
static const double DegreesPerRadian = 57.29577951308232;
// 1 / 255, for a product that scales by a channel's share of its full 255.
static const double OneOver255 = 0.00392156862745098;

static inline double AsDouble(double v)
{
    volatile double stored = v;
    return stored;
}
