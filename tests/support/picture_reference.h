// Test pictures for the reduction and page tests: 24-bit images kept as
// plain top-down pixel lists, copied into and out of packed DIBs and
// compared, and the reduction's reference model seen as pictures.
#pragma once
#include "raster/dib.h"
#include "tests/support/rgb.h"
#include <string>
#include <vector>

std::string ToText(const Rgb &c);

// Width x height pixels, row 0 at the top.
struct Picture {
    int width, height;
    std::vector<Rgb> pixels;
    Rgb &At(int x, int y) { return pixels[(size_t)y * width + x]; }
    const Rgb &At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

Picture MakePicture(int width, int height, Rgb (*pattern)(int x, int y));
// An asymmetric pattern whose red, green and blue differ everywhere and whose
// green is never 0.
Rgb StripedPattern(int x, int y);

// A packed DIB of AllocPackedDib holding the picture; free with FreePackedDib.
PackedDib *NewDib(const Picture &picture);
// One pixel of a 24-bit packed DIB, {-1, -1, -1} outside it; its size,
// -1 x -1 for no image.
Rgb DibPixel(const PackedDib *dib, int x, int y);
void DibSize(const PackedDib *dib, int *width, int *height);
Picture DibPicture(const PackedDib *dib);
std::vector<unsigned char> DibBytes(const PackedDib *dib);
// Every byte of the pixel rows, padding included, set to a marker so that
// unwritten pixels show.
void FillPixels(PackedDib *dib, BYTE value);

// The one pixel comparison of the tests: "" when both pictures have the same
// size and pixels, else the sizes, or how many pixels differ and the first
// of them (left to right, top down) with the colour found and the one
// expected. Written for EXPECT_EQ("", FirstDifference(got, want)).
std::string FirstDifference(const Picture &got, const Picture &want);
std::string FirstDifference(const PackedDib *got, const PackedDib *want);

// The reduction's reference model (reduce_reference.h) on a picture: the
// target of scaling src to width x height.
Picture ReferenceResize(const Picture &src, int width, int height);

