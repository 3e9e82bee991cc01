// The soft-shadow blur: the one-sided spread of a single black pixel, the
// rasters too small to have an interior, uniform rasters, and several passes
// over a random raster against an in-place reference.
#include "raster/blur.h"
#include "tests/support/picture_reference.h"
#include <gtest/gtest.h>
#include <stdlib.h>

// Three caller rows as text stamping would supply them, marked with 0xCC.
struct BlurRows {
    std::vector<BYTE> above, middle, below;
    explicit BlurRows(int width)
        : above(3 * width + 16, 0xCC), middle(3 * width + 16, 0xCC), below(3 * width + 16, 0xCC)
    {
    }
    bool Untouched() const
    {
        for (const std::vector<BYTE> *row : {&above, &middle, &below})
            for (BYTE b : *row)
                if (b != 0xCC)
                    return false;
        return true;
    }
};

static void BlurPasses(PackedDib *raster, int passes)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(raster, &width, &height, &bitCount);
    BlurRows rows(width);
    for (int i = 0; i < passes; i++)
        BlurRasterOnce(raster, rows.above.data(), rows.middle.data(), rows.below.data(), width,
                       height);
}

static Rgb White(int, int) { return {255, 255, 255}; }

TEST(Blur, SingleBlackPixelSpreadsRightAndDown)
{
    Picture picture = MakePicture(11, 11, White);
    picture.At(5, 5) = {0, 0, 0};
    PackedDib *raster = NewDib(picture);
    BlurPasses(raster, 1);
    const int want[5][6] = {
        {255, 227, 224, 223, 251, 255},
        {252, 220, 213, 243, 250, 254},
        {251, 246, 244, 247, 252, 254},
        {254, 252, 252, 252, 253, 254},
        {255, 254, 254, 254, 254, 255},
    };
    Picture got = DibPicture(raster);
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 11; x++) {
            bool inside = y >= 4 && y <= 8 && x >= 3 && x <= 8;
            int v = inside ? want[y - 4][x - 3] : 255;
            Rgb expected = {v, v, v};
            EXPECT_EQ(ToText(expected), ToText(got.At(x, y))) << "pixel (" << x << ", " << y << ")";
        }
    FreePackedDib(raster);
}

// Rasters without an interior: 1 or 2 high are not even read, 1 or 2 wide
// are read and written back as they were.
TEST(Blur, RastersWithoutInteriorStayAsTheyWere)
{
    struct Case {
        int width, height;
        bool rowsRead;
    } cases[] = {
        {1, 1, false}, {5, 1, false}, {37, 1, false}, {1, 2, false}, {37, 2, false},
        {1, 3, true},  {2, 3, true},  {1, 23, true},  {2, 23, true},
    };
    for (const Case &c : cases) {
        Picture picture = MakePicture(c.width, c.height, StripedPattern);
        PackedDib *raster = NewDib(picture);
        std::vector<unsigned char> before = DibBytes(raster);
        BlurRows rows(c.width);
        BlurRasterOnce(raster, rows.above.data(), rows.middle.data(), rows.below.data(), c.width,
                       c.height);
        EXPECT_TRUE(DibBytes(raster) == before) << c.width << "x" << c.height << " changed";
        EXPECT_EQ(!c.rowsRead, rows.Untouched()) << c.width << "x" << c.height;
        FreePackedDib(raster);
    }
}

static int uniformGrey;
static Rgb UniformGrey(int, int) { return {uniformGrey, uniformGrey, uniformGrey}; }

TEST(Blur, UniformGreyStaysThroughPasses)
{
    for (int grey : {0, 1, 127, 128, 254, 255}) {
        uniformGrey = grey;
        PackedDib *raster = NewDib(MakePicture(37, 23, UniformGrey));
        std::vector<unsigned char> before = DibBytes(raster);
        BlurPasses(raster, 3);
        EXPECT_TRUE(DibBytes(raster) == before) << "grey " << grey;
        FreePackedDib(raster);
    }
}

static Rgb Teal(int, int) { return {200, 10, 90}; }

// Only red is read; the interior turns grey at that red, the border keeps
// its colour however many passes run.
TEST(Blur, UniformColourTurnsGreyInsideOnly)
{
    PackedDib *raster = NewDib(MakePicture(37, 23, Teal));
    BlurPasses(raster, 4);
    Picture got = DibPicture(raster);
    for (int y = 0; y < 23; y++)
        for (int x = 0; x < 37; x++) {
            bool border = x == 0 || y == 0 || x == 36 || y == 22;
            Rgb want = border ? Rgb{200, 10, 90} : Rgb{200, 200, 200};
            EXPECT_EQ(ToText(want), ToText(got.At(x, y))) << "pixel (" << x << ", " << y << ")";
        }
    FreePackedDib(raster);
}

// The pass as an in-place update of the red plane: row above and left
// neighbour already new, right neighbour and row below still old.
static void ReferencePass(Picture *p)
{
    for (int y = 1; y < p->height - 1; y++)
        for (int x = 1; x < p->width - 1; x++) {
            int sum = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    sum += p->At(x + dx, y + dy).red;
            int v = (sum + 4) / 9;
            p->At(x, y) = {v, v, v};
        }
}

static Rgb Noise(int, int) { return {rand() % 256, rand() % 256, rand() % 256}; }

TEST(Blur, PassesMatchInPlaceReference)
{
    srand(12345);
    Picture picture = MakePicture(37, 23, Noise);
    PackedDib *raster = NewDib(picture);
    for (int pass = 1; pass <= 3; pass++) {
        BlurPasses(raster, 1);
        ReferencePass(&picture);
        Picture got = DibPicture(raster);
        int wrong = 0;
        for (size_t i = 0; i < got.pixels.size(); i++)
            if (!(got.pixels[i] == picture.pixels[i]) && wrong++ < 5)
                ADD_FAILURE() << "pass " << pass << ", pixel " << i % 37 << ", " << i / 37
                              << ": got " << ToText(got.pixels[i]) << ", expected "
                              << ToText(picture.pixels[i]);
        EXPECT_EQ(0, wrong) << "pass " << pass;
    }
    FreePackedDib(raster);
}
