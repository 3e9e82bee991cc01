// Text stamping: the coverage blend on hand-made rasters (exact arithmetic,
// orientation, clipping at every edge), then StampText with real rasters:
// its offsets in the box, the shadow's blur passes, and the refusals.
#include "calendar/stamp.h"
#include "settings/settings.h"
#include "raster/blur.h"
#include "raster/dib.h"
#include "text/font_catalogue.h"
#include "text/text_raster.h"
#include "tests/support/picture_reference.h"
#include "tests/support/rgb.h"
#include <gtest/gtest.h>
#include <limits.h>
#include <sstream>
#include <string>
#include <string.h>
#include <vector>

namespace {

// Background for the images under test. Its three channels differ from one another, so a blend
// that swapped channels or wrote where it should not shows up in a comparison.
const Rgb marker = {0xCC, 0x99, 0x66};

// Returns a 24-bit image with every pixel set to fill; the caller releases it with FreePackedDib.
PackedDib *FilledImage(int width, int height, Rgb fill)
{
    PackedDib *dib = AllocPackedDib(width, height, 24);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            PutPixelRgb(dib, x, y, fill.red, fill.green, fill.blue);
    return dib;
}

// A raster whose red channel is `coverage` (row by row); green and blue hold
// other values, which the blend must ignore.
PackedDib *CoverageRaster(int width, int height, const std::vector<int> &coverage)
{
    // A coverage of 0 means full ink and 255 means blank. The vector must hold at least width *
    // height values, as it is indexed without a check. Green runs opposite to red, so a blend that
    // read green would invert the picture.
    PackedDib *raster = AllocPackedDib(width, height, 24);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int m = coverage[y * width + x];
            PutPixelRgb(raster, x, y, m, 255 - m, 77);
        }
    return raster;
}

// The settings StampText reads, and the catalogue it looks faces up in.
struct Stamp : public testing::Test {
    // calendarSettings is global and the tests change its fields, so it is reset before each test.
    // The defaults have italic on, which is why it is switched off here. EnumerateFonts is paired
    // with FreeFontCatalogue in TearDown.
    void SetUp() override
    {
        SetDefaultSettings(&calendarSettings);
        strcpy(calendarSettings.faceName, "DejaVu Sans");
        calendarSettings.fontSize = 20;
        calendarSettings.italic = 0;
        EnumerateFonts(NULL);
    }
    void TearDown() override { FreeFontCatalogue(); }

    // The raster StampText builds for text with the current settings.
    static PackedDib *SameRaster(const char *text)
    {
        // These arguments have to match the ones StampText uses, because the tests compare the two
        // pictures pixel by pixel. The settings are read at the time of the call, so a test sets
        // its fields first. The caller frees the result.
        const CalendarSettings &s = calendarSettings;
        return BuildTextRaster(&fontCatalogue, NULL, s.fontSize, s.bold, s.italic, text, 0,
                               s.faceName, 0, 0xFFFFFF);
    }
};

}  // namespace

TEST(BlendRaster, MixesByTheRedCoverageAndTruncates)
{
    // The expected values follow (m * image + (255 - m) * ink) / 255, worked out per channel and
    // truncated. For "channels kept apart", m is 64 and blue gives (64 * 50 + 191 * 100) / 255 =
    // 22300 / 255 = 87.45, so 87.
    struct Case {
        const char *label;
        int m;
        Rgb ink, image, want;
    } cases[] = {
        {"black over white, half", 128, {0, 0, 0}, {255, 255, 255}, {128, 128, 128}},
        {"white over black, half", 128, {255, 255, 255}, {0, 0, 0}, {127, 127, 127}},
        {"blank keeps the image", 255, {12, 200, 77}, {30, 60, 90}, {30, 60, 90}},
        {"full ink takes the ink", 0, {12, 200, 77}, {30, 60, 90}, {12, 200, 77}},
        {"channels kept apart", 64, {255, 0, 100}, {0, 255, 50}, {191, 64, 87}},
        {"nearly full ink", 1, {255, 255, 255}, {0, 0, 0}, {254, 254, 254}},
        {"nearly blank", 254, {255, 255, 255}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        // A single raster pixel goes to the centre of a 3 x 3 image, which leaves a border where a
        // stray write can be seen.
        PackedDib *image = FilledImage(3, 3, c.image);
        PackedDib *raster = CoverageRaster(1, 1, {c.m});
        BlendRaster(image, raster, 1, 1, c.ink.red, c.ink.green, c.ink.blue);
        EXPECT_EQ(c.want, DibPixel(image, 1, 1)) << c.label;
        EXPECT_EQ(c.image, DibPixel(image, 0, 0)) << c.label << ": neighbour touched";
        EXPECT_EQ(c.image, DibPixel(image, 2, 2)) << c.label << ": neighbour touched";
        FreePackedDib(raster);
        FreePackedDib(image);
    }
}

// Inks anywhere in int (the record's colours are not clamped when loaded):
// the formula worked out in 64 bits, its low 8 bits kept, the same as the
// 32-bit one for 0-255. Every coverage but blank, on every image channel.
TEST(BlendRaster, InksAtTheExtremesFollowTheFormulaIn64Bits)
{
    struct Case {
        const char *label;
        int ink;
    } cases[] = {
        {"INT_MAX", INT_MAX}, {"INT_MIN", INT_MIN}, {"INT_MIN + 1", INT_MIN + 1},
        {"-1", -1},           {"256", 256},         {"0", 0},
        {"255", 255},         {"128", 128},         {"-255", -255},
        {"2^24 + 3", (1 << 24) + 3},
    };
    const int ms[] = {0, 1, 77, 128, 254};
    const Rgb image = {0, 130, 255};
    for (const Case &c : cases)
        for (int m : ms) {
            // One grey ink is enough here, because the image's channels 0, 130 and 255 put three
            // different backgrounds through the formula at once.
            PackedDib *target = FilledImage(1, 1, image);
            PackedDib *raster = CoverageRaster(1, 1, {m});
            BlendRaster(target, raster, 0, 0, c.ink, c.ink, c.ink);
            // The product has to be widened before it is formed, since 255 * INT_MAX does not fit
            // in 32 bits. Division truncates toward zero and the cast then keeps the low byte: ink
            // -1 at m 0 gives -255 / 255 = -1, stored as 255, while at m 77 over 0 it gives -178 /
            // 255 = 0.
            auto formula = [&](int d) {
                return (int)(BYTE)(((long long)m * d + (long long)(255 - m) * c.ink) / 255);
            };
            Rgb want = {formula(image.red), formula(image.green), formula(image.blue)};
            EXPECT_EQ(want, DibPixel(target, 0, 0)) << c.label << ", m " << m;
            FreePackedDib(raster);
            FreePackedDib(target);
        }
}

TEST(BlendRaster, RasterColumnsAndRowsLandInOrder)
{
    // Six different coverages make a flipped, mirrored or transposed raster visible. Both widths
    // are odd, so the 24-bit rows carry padding (37 pixels take 111 bytes, stored as 112) and a
    // wrong row stride would show too.
    const int ms[6] = {0, 51, 102, 153, 204, 255};  // 3 x 2, row by row
    PackedDib *image = FilledImage(37, 23, marker);
    PackedDib *raster = CoverageRaster(3, 2, std::vector<int>(ms, ms + 6));
    BlendRaster(image, raster, 4, 5, 0, 0, 0);
    for (int y = 0; y < 23; y++)
        for (int x = 0; x < 37; x++) {
            Rgb want = marker;
            if (x >= 4 && x < 7 && y >= 5 && y < 7) {
                int m = ms[(y - 5) * 3 + (x - 4)];
                // The ink is black, so its term drops out and only m * image / 255 remains. At (5,
                // 5) m is 51 and the marker's 204, 153, 102 become 40, 30, 20; at (6, 6) m is 255
                // and the marker stays.
                want = {m * marker.red / 255, m * marker.green / 255, m * marker.blue / 255};
            }
            ASSERT_EQ(want, DibPixel(image, x, y)) << "pixel (" << x << ", " << y << ")";
        }
    FreePackedDib(raster);
    FreePackedDib(image);
}

TEST(BlendRaster, ClipsAtEveryEdge)
{
    // Positions are the raster's top-left corner in a 37 x 23 image. "Past the right edge" spans
    // columns 34 to 38, so 34 to 36 are drawn and two are dropped; "wholly right" starts at 37,
    // the first column outside.
    struct Case {
        const char *label;
        int x, y, width, height;
    } cases[] = {
        {"inside", 3, 3, 5, 4},
        {"past the right edge", 34, 5, 5, 4},
        {"past the bottom edge", 5, 21, 5, 4},
        {"negative x", -2, 7, 5, 4},
        {"negative y", 7, -3, 5, 4},
        {"top-left corner", -3, -2, 5, 4},
        {"bottom-right corner", 35, 21, 5, 4},
        {"wholly left", -5, 0, 5, 4},
        {"wholly above", 0, -4, 5, 4},
        {"wholly right", 37, 0, 5, 4},
        {"wholly below", 0, 23, 5, 4},
        {"far away", -100000, 100000, 5, 4},
        {"larger than the image", -1, -1, 40, 30},
    };
    const Rgb ink = {10, 200, 30};
    for (const Case &c : cases) {
        PackedDib *image = FilledImage(37, 23, marker);
        // Zero coverage throughout makes the ink replace the image, so a pixel is either exactly
        // ink or exactly marker.
        PackedDib *raster =
            CoverageRaster(c.width, c.height, std::vector<int>(c.width * c.height, 0));
        BlendRaster(image, raster, c.x, c.y, ink.red, ink.green, ink.blue);
        int wrong = 0;
        for (int y = 0; y < 23; y++)
            for (int x = 0; x < 37; x++) {
                bool covered = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                // Mismatches are counted over the whole image, so a bad case reports one number
                // instead of a failure per pixel.
                wrong += !(DibPixel(image, x, y) == (covered ? ink : marker));
            }
        EXPECT_EQ(0, wrong) << c.label;
        FreePackedDib(raster);
        FreePackedDib(image);
    }
}

TEST_F(Stamp, PlacesTheRasterInItsBox)
{
    PackedDib *raster = SameRaster("28");
    ASSERT_TRUE(raster != NULL);
    int w, h;
    DibSize(raster, &w, &h);
    // Box sizes relative to the raster; a box 3 narrower gives -1, not -2.
    struct Case {
        // wantX and wantY are the shift from (x, y) to the raster's corner. Centring is (box -
        // raster) / 2 truncated toward zero, so 3 / 2 gives 1 and -3 / 2 gives -1, where a right
        // shift would give -2. A box width of 0 turns off both shifts, even with a height of 50,
        // while a height of 0 still centres and moves the text up by h / 2.
        const char *label;
        int boxWidth, boxHeight, numberPosition;
        int wantX, wantY;
    } cases[] = {
        {"3 wider and higher", w + 3, h + 3, 0, 1, 1},
        {"3 narrower and lower", w - 3, h - 3, 0, -1, -1},
        {"4 and 5 larger", w + 4, h + 5, 0, 2, 2},
        {"wider but lower", w + 3, h - 3, 0, 1, -1},
        {"no height, centred around y", w + 10, 0, 0, 5, -h / 2},
        {"top-left, larger box", w + 20, h + 20, 1, 0, 0},
        {"top-left, smaller box", w - 3, h - 3, 1, 0, 0},
        {"no box, centring asked", 0, 50, 0, 0, 0},
        {"no box, top-left asked", 0, -7, 1, 0, 0},
    };
    const int x = 40, y = 30;
    const Rgb ink = {30, 60, 250};
    for (const Case &c : cases) {
        calendarSettings.numberPosition = c.numberPosition;
        PackedDib *got = FilledImage(120, 80, marker);
        PackedDib *want = FilledImage(120, 80, marker);
        StampText(&fontCatalogue, NULL, got, &calendarSettings, "28", x, y, c.boxWidth, c.boxHeight,
                  ink.red, ink.green, ink.blue, 0);
        // The expected picture comes from BlendRaster, whose arithmetic has its own tests above,
        // so a difference here points to the placement.
        BlendRaster(want, raster, x + c.wantX, y + c.wantY, ink.red, ink.green, ink.blue);
        EXPECT_EQ("", FirstDifference(got, want)) << c.label;
        FreePackedDib(got);
        FreePackedDib(want);
    }
    FreePackedDib(raster);
}

TEST_F(Stamp, ShadowIsBlurredOnlyWhenSoft)
{
    struct Case {
        const char *label;
        int soft, shadowBlur, wantPasses;
    } cases[] = {
        {"soft, no passes: hard edges", 1, 0, 0},
        {"soft, one pass", 1, 1, 1},
        {"soft, two passes", 1, 2, 2},
        {"soft, ten passes", 1, 10, 10},
        {"not soft ignores the blur", 0, 5, 0},
    };
    const int width = 90, height = 60;
    // The unblurred picture that the cases are held against. The last argument is 0, so the blur
    // count left by the defaults has no effect on it.
    PackedDib *hard = FilledImage(width, height, marker);
    StampText(&fontCatalogue, NULL, hard, &calendarSettings, "Sat", 7, 9, 0, 0, 0, 32, 96, 0);
    for (const Case &c : cases) {
        calendarSettings.shadowBlur = c.shadowBlur;
        // Built afresh for each case, because the passes below blur the raster in place and would
        // otherwise add up from case to case.
        PackedDib *raster = SameRaster("Sat");
        ASSERT_TRUE(raster != NULL);
        int w, h;
        DibSize(raster, &w, &h);
        // BlurRasterOnce works with three row buffers; they are cut from one allocation, one after
        // another.
        size_t rowBytes = (size_t)RowBufferBytes(w);
        std::vector<BYTE> rows(3 * rowBytes);
        for (int pass = 0; pass < c.wantPasses; pass++)
            BlurRasterOnce(raster, &rows[0], &rows[rowBytes], &rows[2 * rowBytes], w, h);
        PackedDib *want = FilledImage(width, height, marker);
        BlendRaster(want, raster, 7, 9, 0, 32, 96);
        PackedDib *got = FilledImage(width, height, marker);
        StampText(&fontCatalogue, NULL, got, &calendarSettings, "Sat", 7, 9, 0, 0, 0, 32, 96,
                  c.soft);
        EXPECT_EQ("", FirstDifference(got, want)) << c.label;
        // Matching the expected picture alone would not show that the passes have a visible
        // effect, so the result must also differ from the hard one exactly when passes are
        // expected.
        EXPECT_EQ(c.wantPasses == 0, FirstDifference(got, hard).empty()) << c.label;
        FreePackedDib(got);
        FreePackedDib(want);
        FreePackedDib(raster);
    }
    FreePackedDib(hard);
}

TEST_F(Stamp, ShadowOfAVeryWideTextIsStillBlurred)
{
    calendarSettings.fontSize = 100;
    calendarSettings.shadowBlur = 1;
    // One character fewer than the 255 that NoRasterLeavesTheImageAlone expects to be refused.
    std::string text(254, 'W');
    PackedDib *raster = SameRaster(text.c_str());
    ASSERT_TRUE(raster != NULL);
    int w, h;
    DibSize(raster, &w, &h);
    // At 3 bytes a pixel, 21333 columns take 63,999 bytes. The extra 250 keep the part looked at
    // below, which begins at column w - 250, wholly beyond that point.
    ASSERT_GT(w, 21333 + 250) << "the text is not wider than 64,000 bytes a row";
    size_t rowBytes = (size_t)RowBufferBytes(w);
    std::vector<BYTE> rows(3 * rowBytes);
    BlurRasterOnce(raster, &rows[0], &rows[rowBytes], &rows[2 * rowBytes], w, h);
    // The image sees the text's end, past the first 64,000 bytes of each row.
    const int x = -(w - 250);
    PackedDib *want = FilledImage(200, 90, marker);
    BlendRaster(want, raster, x, 0, 0, 0, 0);
    PackedDib *got = FilledImage(200, 90, marker);
    StampText(&fontCatalogue, NULL, got, &calendarSettings, text.c_str(), x, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ("", FirstDifference(got, want));
    PackedDib *hard = FilledImage(200, 90, marker);
    StampText(&fontCatalogue, NULL, hard, &calendarSettings, text.c_str(), x, 0, 0, 0, 0, 0, 0, 0);
    // Guards against both pictures above being sharp: the same text stamped without softness has
    // to look different.
    EXPECT_NE("", FirstDifference(got, hard)) << "no blur at all";
    FreePackedDib(hard);
    FreePackedDib(got);
    FreePackedDib(want);
    FreePackedDib(raster);
}

TEST_F(Stamp, NoRasterLeavesTheImageAlone)
{
    // The two refused lengths are the empty text and 255 bytes.
    std::string tooLong(255, '8');
    const char *texts[] = {"", tooLong.c_str()};
    for (const char *text : texts) {
        PackedDib *image = FilledImage(37, 23, marker);
        PackedDib *untouched = FilledImage(37, 23, marker);
        // A box and a soft shadow are asked for as well, so the centring and blur steps must also
        // cope with there being no raster.
        StampText(&fontCatalogue, NULL, image, &calendarSettings, text, 2, 2, 30, 20, 0, 0, 0, 1);
        EXPECT_EQ("", FirstDifference(image, untouched)) << strlen(text) << " bytes";
        FreePackedDib(untouched);
        FreePackedDib(image);
    }
}
