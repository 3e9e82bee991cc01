// Screen row output: rows of 24-bit colour (blue, green, red bytes) put onto
// a control through one small off-screen DIB section in the display's own
// pixel format, with an ordered dither on 15- and 16-bit displays. The
// dither phase follows the destination's columns and rows, so the same
// colour can give different words at different places; the pattern repeats
// every 8 x 8 pixels.
#pragma once
#include <windows.h>

// All four fields are zero while no surface exists. The picker makes one
// for each run of its dialog and hands it to the painting.
struct RowSurface {
    BYTE *bits;              // the DIB section's pixel memory
    HBITMAP bitmap;          // the DIB section, 640 x 5, top-down
    HDC dc;                  // memory DC holding bitmap
    HGDIOBJ previousBitmap;  // selected back into dc on release
};

enum { RowSurfaceWidth = 640, RowSurfaceRows = 5 };

// Bits per pixel times planes of the display, 15 for a 16-bit display that
// is not 5-6-5; 24 and 32 use the channel byte offsets below.
extern int ScreenFormat;
extern int redOffset, greenOffset, blueOffset;

extern const BYTE ditherBitMask[8];
extern const BYTE ditherLevels5[8];
extern const BYTE ditherLevels6[8];
extern const BYTE ditherPatterns[16][8];

// Makes the surface in the display's format: 1 done, 0 when it could not be
// made (after the "ERROR1" box; the surface is then all zero and draws
// nothing). The format and channel offsets are probed either way.
int CreateRowSurface(RowSurface *surface, HWND owner);
// CreateRowSurface with the display's bits per pixel and planes given.
int BuildRowSurface(RowSurface *surface, HWND owner, HDC ownerDc, int bitsPerPixel, int planes);
void PutScreenRow(const RowSurface *surface, HDC dc, int y, int first, int last, const BYTE *row);
// Takes the surface apart and zeroes it; harmless on a zero one.
void ReleaseRowSurface(RowSurface *surface);

// Converts n source pixels into dst in the given format; x and y are the
// destination coordinates of the first pixel, which set the dither phase.
// offsets holds the red, green and blue byte offsets for 24 and 32. Returns
// 0 and writes nothing for a format that has no conversion.
int ConvertScreenRow(int format, const int *offsets, int x, int y, const BYTE *src, int n,
                     BYTE *dst);
