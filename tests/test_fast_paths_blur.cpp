// The blur in the raster's own rows against the pass through three row
// copies: random rasters (every byte random, the padding too, and red
// often 0 or 255, blue and green apart from it; or blank but for spots, as
// a text's raster is) of odd sizes, the thinnest
// and flattest among them, after one to four passes in a row. Every byte of
// the block must agree, the padding untouched.
#include "raster/blur.h"
#include "raster/soft_blur.h"
#include "tests/support/random_images.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Reds of 0 and 255 in runs, as a text raster has them.
static void MakeRunsOfInk(PackedDib *raster, int width, int height)
{
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int r, g, b;
            GetPixelRgb(raster, x, y, &r, &g, &b);
            int run = (x / 3 + y / 2) % 5;
            if (run < 2)
                r = run == 0 ? 255 : 0;
            PutPixelRgb(raster, x, y, r, g, b);
        }
}

// Mostly blank, as a text raster is: red 255 but for a few inked spots
// (blank runs of every length, some longer than sixteen pixels), none in
// four rows of every nine nor in blank margins at both ends of the rows.
static void MakeSpotsOfInk(PackedDib *raster, int width, int height)
{
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int r, g, b;
            GetPixelRgb(raster, x, y, &r, &g, &b);
            int inside = y % 9 < 5 && x >= width / 5 && x < width - width / 4;
            int spot = inside && ((x * 7 + y * 3) % 41 < 3 || (x % 29 == 5 && y % 7 < 3));
            PutPixelRgb(raster, x, y, spot ? r % 200 : 255, g, b);
        }
}

TEST(FastPathsBlur, InPlaceMatchesThePassThroughRowCopies)
{
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 1}, {1, 9},  {2, 7},   {3, 3},  {9, 2},  {9, 1},
                          {4, 5}, {37, 23}, {64, 3}, {3, 40}, {131, 17}, {203, 11}, {97, 30}};
    unsigned seed = 7;
    for (int spots = 0; spots <= 1; spots++) {
        for (const Size &s : sizes)
            for (int passes = 1; passes <= 4; passes++) {
                std::string label = std::to_string(s.width) + " x " + std::to_string(s.height) +
                                    ", " + std::to_string(passes) + " pass(es)" +
                                    (spots ? ", spots of ink" : ", runs of ink");
                PackedDib *want = NewRandomDib(s.width, s.height, seed++);
                if (spots)
                    MakeSpotsOfInk(want, s.width, s.height);
                else
                    MakeRunsOfInk(want, s.width, s.height);
                std::vector<unsigned char> before = BlockBytes(want);
                PackedDib *got = AllocPackedDib(s.width, s.height, 24);
                memcpy(got, before.data(), before.size());
                std::vector<BYTE> rows(3 * (3 * s.width + 100));
                for (int pass = 0; pass < passes; pass++) {
                    BlurRasterOnce(want, rows.data(), rows.data() + 3 * s.width + 100,
                                   rows.data() + 2 * (3 * s.width + 100), s.width, s.height);
                    BlurRasterInPlace(got, s.width, s.height);
                }
                EXPECT_EQ("", FirstDifference(BlockBytes(got), BlockBytes(want), s.width, s.height))
                    << label;
                FreePackedDib(got);
                FreePackedDib(want);
            }
    }
}
