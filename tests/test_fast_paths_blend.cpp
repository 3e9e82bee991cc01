// The blend that steps over blank runs against the same blend pixel by
// pixel: mostly blank rasters (red 255, blue and green random, so that only
// the red byte may decide) with inked pixels around the 16-pixel groups'
// edges, whole blank rows and long inked runs, and fully random ones, at odd
// widths and at offsets that clip on every side. Every byte of the image
// must agree; rasters fenced by inaccessible pages show any read past a row.
#include "raster/blend.h"
#include "tests/support/guarded_dib.h"
#include "tests/support/random_images.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Pixels of row y that are inked in a mostly blank raster: none on every
// fourth row, a run of 20 on every fifth, else a few around group edges;
// or, sparse, one pixel in about twenty, anywhere.
static int IsInked(int x, int y, int sparse)
{
    if (sparse)
        return (unsigned)(x * 2654435761u + y * 40503u) >> 27 == 0;
    if (y % 4 == 3)
        return 0;
    if (y % 5 == 1)
        return x >= 9 && x < 29;
    static const int spots[] = {0, 15, 16, 17, 31, 47, 48, 63, 100};
    for (int spot : spots)
        if (x == spot + y % 3)
            return 1;
    return x % 97 == 96;
}

static void MakeMostlyBlank(PackedDib *raster, int width, int height, int sparse)
{
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int r, g, b;
            GetPixelRgb(raster, x, y, &r, &g, &b);
            PutPixelRgb(raster, x, y, IsInked(x, y, sparse) ? (x * 37 + y) % 255 : 255, g, b);
        }
}

static std::string Label(int width, int height, int x, int y, const char *kind)
{
    return std::string(kind) + " " + std::to_string(width) + "x" + std::to_string(height) +
           " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

TEST(FastPathsBlend, SteppingOverBlankRunsChangesNoByte)
{
    struct Case {
        int width, height;
    };
    const Case rasters[] = {{1, 1}, {15, 3}, {16, 4}, {17, 5}, {33, 7}, {47, 2},
                            {48, 9}, {49, 6}, {131, 17}, {1000, 11}};
    const POINT offsets[] = {{0, 0}, {5, 3}, {-1, 0}, {-17, -2}, {-40, 1}, {200, 30}, {190, -4}};
    const int inks[][3] = {{0, 0, 0}, {0, 32, 96}, {300, -5, 17}};
    const char *const kinds[] = {"mostly blank", "sparse", "random"};
    unsigned seed = 11;
    for (const Case &c : rasters)
        for (int kind = 0; kind < 3; kind++)
            for (const POINT &at : offsets) {
                const int *ink = inks[seed % 3];
                PackedDib *raster = NewRandomDib(c.width, c.height, seed++);
                if (kind < 2)
                    MakeMostlyBlank(raster, c.width, c.height, kind);
                PackedDib *dib = NewRandomDib(211, 37, seed++);
                std::vector<unsigned char> want = BlockBytes(dib);
                BlendRasterPlain(want.data(), raster, at.x, at.y, ink[0], ink[1], ink[2]);
                BlendRaster(dib, raster, at.x, at.y, ink[0], ink[1], ink[2]);
                EXPECT_EQ("", FirstDifference(BlockBytes(dib), want, 211, 37))
                    << Label(c.width, c.height, at.x, at.y, kinds[kind]);
                FreePackedDib(dib);
                FreePackedDib(raster);
            }
}

// Widths of a multiple of four pixels have no row padding, so the top row
// (the last in memory) ends at the fence. Blank rows, some inked in their
// first pixel only, make runs that end at the row's end at every count of
// pixels left over from the groups of sixteen.
TEST(FastPathsBlend, ReadsNothingPastTheRasterRows)
{
    unsigned seed = 3;
    for (int width = 4; width <= 72; width += 4)
        for (int left : {0, -1, -5}) {
            GuardedBlock block;
            ASSERT_TRUE(AllocGuardedDib(&block, width, 4, 24, 0xFF)) << width;
            PackedDib *raster = block.data;
            PutPixelRgb(raster, 0, 0, 0, 0, 0);
            PutPixelRgb(raster, 0, 2, 9, 9, 9);
            PackedDib *dib = NewRandomDib(width + 3, 6, seed++);
            std::vector<unsigned char> want = BlockBytes(dib);
            BlendRasterPlain(want.data(), raster, left, 1, 0, 32, 96);
            BlendRaster(dib, raster, left, 1, 0, 32, 96);
            EXPECT_EQ("", FirstDifference(BlockBytes(dib), want, width + 3, 6))
                << Label(width, 4, left, 1, "fenced");
            FreePackedDib(dib);
            FreeGuarded(&block);
        }
}
