// Pixel helpers for the picker's tests: memory DCs over top-down DIB
// sections of any bit count, filled with a marker byte, and the comparison
// of rows in the row surface's own pixel format.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct TestDib {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    BYTE *bits;
    int width, height, stride, bytesPerPixel;
};

// A top-down DIB section selected into a memory DC, every byte `fill`.
bool MakeTestDib(TestDib *dib, int bitCount, int width, int height, BYTE fill = 0xCC);
void FreeTestDib(TestDib *dib);
BYTE *TestDibPixel(const TestDib *dib, int x, int y);

// Bits per pixel of a DIB that holds pixels of a screen format.
int FormatBitCount(int format);
// Bytes of a pixel that carry colour in that format (the fourth byte of a
// 32-bit pixel does not).
int FormatColourBytes(int format);

// Source rows: 3-byte pixels in blue, green, red order.
std::vector<BYTE> GradientRow(int n, int seed);

// The words or bytes ConvertScreenRow gives for n pixels at (x, y) in the
// current ScreenFormat and channel offsets.
std::vector<BYTE> ExpectedScreenPixels(const BYTE *src, int n, int x, int y);

// "" when the n pixels at `got` match those at `want` in their colour
// bytes, both packed in the format's pixel size; otherwise which pixel
// differs and how.
std::string ComparePixels(int format, const BYTE *got, const BYTE *want, int n);
