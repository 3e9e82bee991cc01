// Host images for the robustness tests: a header as a host (or a broken
// host) might hand it over, in a fenced block (guarded_dib.h) that holds
// only what the header claims, or only the header when that claim is huge
// or meaningless. The bytes before the image on its first page carry a
// marker, so a write just before the header shows too.
#pragma once
#include "tests/support/guarded_dib.h"
#include "tests/support/robust_random.h"
#include <string>
#include <vector>

struct ImagePlan {
    std::string kind;          // the family of the case, for the figures
    std::string label;
    BITMAPINFOHEADER header;   // biSize 12 is written as a 12-byte core header
    size_t blockSize;          // bytes of the block handed in
    bool drawable;             // whether the plug-in may draw on it
};

struct HostImage {
    GuardedBlock block;
    ImagePlan plan;
    std::vector<BYTE> before;  // the whole block as it was handed in
};

// The one rule for an image the plug-in may draw on: a bottom-up 24-bit
// BI_RGB image with a 40-byte header, no colour table, and a row buffer
// and pixel block that fit signed 32-bit sizes.
bool ExpectDrawable(const BITMAPINFOHEADER &header);

// A drawable 24-bit header of width x height, its block exactly the size.
ImagePlan DrawablePlan(int width, int height);

// An image with the old 12-byte core header, its block exactly the size.
ImagePlan CoreHeaderPlan(int bitCount, int width, int height);

// A random case of the given kind: 0 drawable, 1 other bit counts with
// valid headers, 2 malformed or oversized headers. The label says which.
ImagePlan RandomImagePlan(Rng *rng, int kind);

// Allocates and fences the block, writes the header, fills the rest with
// random bytes (or with 0x5C when rng is null) and keeps a copy. false when
// the block cannot be had.
bool BuildHostImage(const ImagePlan &plan, Rng *rng, HostImage *image);
void FreeHostImage(HostImage *image);
// A second block holding the bytes `from` was handed in with.
bool CopyHostImage(const HostImage &from, HostImage *to);

// "" when the image is as it must be after a call: the header and the
// marker before it unchanged, and, when drawn, every row's padding bytes
// unchanged, or, when not drawn, every byte unchanged. Otherwise what
// differs and where.
std::string CheckHostImage(const HostImage &image, bool drawn);
bool HostImageChanged(const HostImage &image);

// Pixel (x, y), top-down, of a 24-bit image in a block: blue, green, red.
BYTE *HostPixel(BYTE *dib, int x, int y);
// Paints a drawable host image with an asymmetric picture (red unlike blue,
// a gradient across, a band down), or all white, and takes that as the
// state it was handed in with.
void PaintHostPicture(HostImage *image, bool white);
// The image's bytes as they are now.
std::vector<BYTE> HostBytes(const HostImage &image);
