// Test pictures for the reduction and page tests: 24-bit images kept as
// plain top-down pixel lists, copied into and out of packed DIBs, an
// area-average reduction written the plain way as a reference, and a
// private temporary folder for the backup files.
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
Picture DibPicture(const PackedDib *dib);
std::vector<unsigned char> DibBytes(const PackedDib *dib);

// Each target pixel: the average of the source columns that map onto it,
// taken along each source row (truncated), then the average of those over
// the source rows that map onto it (truncated). In a direction that is not
// shrunk the target takes the source pixel (t * (s - 1)) / max(d - 1, 1).
Picture ReferenceResize(const Picture &src, int width, int height);

// Points TMP and TEMP at a fresh folder for its lifetime, and puts them back.
struct PrivateTempFolder {
    std::string folder;
    std::string oldTmp, oldTemp;
    bool hadTmp, hadTemp;
    explicit PrivateTempFolder(const char *tag);
    ~PrivateTempFolder();
    std::vector<std::string> Files() const;
};
void SetTempVariables(const std::string &folder);
