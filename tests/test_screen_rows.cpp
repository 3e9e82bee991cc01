// Screen row output: the conversion into every display format with its
// ordered dither, the probes that find the display's layout, and the
// transfer of spans (skipped left parts, empty spans, spans wider than the
// surface). No windows: a failed surface, which shows a message box, is
// tried in test_ui_picker_surface.
#include "picker/screen_row.h"
#include "tests/support/picker_pixels.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

static int BitCount(BYTE b)
{
    int n = 0;
    for (; b; b &= b - 1)
        n++;
    return n;
}

TEST(DitherTables, PatternsFillStepByStep)
{
    for (int p = 0; p < 16; p++) {
        int bits = 0;
        for (int r = 0; r < 8; r++)
            bits += BitCount(ditherPatterns[p][r]);
        int want = p < 14 ? 4 * p : p == 14 ? 60 : 64;
        EXPECT_EQ(bits, want) << "pattern " << p;
    }
    for (int n = 0; n < 8; n++)
        EXPECT_EQ(ditherBitMask[n], 1 << n) << "mask " << n;
}

// One channel's 5- or 6-bit level at one destination pixel.
static int WordAt(int format, int red, int green, int blue, int x, int y)
{
    const BYTE pixel[3] = {(BYTE)blue, (BYTE)green, (BYTE)red};
    BYTE word[2] = {0xCC, 0xCC};
    EXPECT_EQ(ConvertScreenRow(format, NULL, x, y, pixel, 1, word), 1);
    return word[0] | word[1] << 8;
}

struct PhaseCase {
    const char *label;
    int format;
    int red, green, blue;
    int x, y;      // -1: at all 64 phases of the 8 x 8 arrangement
    int want;
};

TEST(ConvertScreenRow, DitheredWords)
{
    static const PhaseCase cases[] = {
        // 5-5-5: red bits 10-14, green 5-9, blue 0-4, bit 15 zero.
        {"15: 0 never raised", 15, 0, 0, 0, -1, -1, 0x0000},
        {"15: 7 always raised to 15", 15, 7, 7, 7, -1, -1, 0x0421},
        {"15: 255 gives 31, not raised", 15, 255, 255, 255, -1, -1, 0x7FFF},
        {"15: 247 never raised", 15, 247, 247, 247, -1, -1, 0x7BDE},
        {"15: red 248 only", 15, 248, 0, 0, -1, -1, 0x7C00},
        {"15: blue 248 only", 15, 0, 0, 248, -1, -1, 0x001F},
        {"15: green 252 only, not raised", 15, 0, 252, 0, -1, -1, 0x03E0},
        {"15: 246 where pattern 12 is set", 15, 246, 0, 0, 0, 1, 31 << 10},
        {"15: 246 where pattern 12 is clear", 15, 246, 0, 0, 0, 0, 30 << 10},
        {"15: 246 set at odd column of row 0", 15, 246, 0, 0, 1, 0, 31 << 10},
        {"15: green 4 on the checkerboard, set", 15, 0, 4, 0, 1, 0, 1 << 5},
        {"15: green 4 on the checkerboard, clear", 15, 0, 4, 0, 0, 0, 0},
        {"15: green 4 checkerboard, next row", 15, 0, 4, 0, 0, 1, 1 << 5},
        // Red 2 (pattern 4) and blue 6 (pattern 12) are raised apart.
        {"15: red 2 clear, blue 6 set", 15, 2, 0, 6, 0, 1, 0x0001},
        {"15: red 2 set, blue 6 set", 15, 2, 0, 6, 1, 0, 0x0401},
        {"15: red 2 clear, blue 6 clear", 15, 2, 0, 6, 0, 0, 0x0000},
        // 5-6-5: red bits 11-15, green 5-10 with its own 4-level table.
        {"16: 0 never raised", 16, 0, 0, 0, -1, -1, 0x0000},
        {"16: white", 16, 255, 255, 255, -1, -1, 0xFFFF},
        {"16: red 248 only", 16, 248, 0, 0, -1, -1, 0xF800},
        {"16: red 7 always raised", 16, 7, 0, 0, -1, -1, 0x0800},
        {"16: green 3 always raised to 7", 16, 0, 3, 0, -1, -1, 1 << 5},
        {"16: green 251 never raised", 16, 0, 251, 0, -1, -1, 62 << 5},
        {"16: green 252", 16, 0, 252, 0, -1, -1, 0x07E0},
        {"16: green 250 where pattern 9 is set", 16, 0, 250, 0, 1, 0, 63 << 5},
        {"16: green 250 where pattern 9 is clear", 16, 0, 250, 0, 0, 0, 62 << 5},
        {"16: green 250, row 3 column 2 set", 16, 0, 250, 0, 2, 3, 63 << 5},
        {"16: green 250, row 3 column 1 clear", 16, 0, 250, 0, 1, 3, 62 << 5},
        {"16: green 1 (pattern 5), row 1 column 2", 16, 0, 1, 0, 2, 1, 1 << 5},
        {"16: green 1 (pattern 5), row 1 column 1", 16, 0, 1, 0, 1, 1, 0},
    };
    for (const PhaseCase &c : cases) {
        if (c.x >= 0) {
            EXPECT_EQ(WordAt(c.format, c.red, c.green, c.blue, c.x, c.y), c.want) << c.label;
            continue;
        }
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                EXPECT_EQ(WordAt(c.format, c.red, c.green, c.blue, x, y), c.want)
                    << c.label << " at (" << x << ", " << y << ")";
    }
}

// The phase is the destination's: the same pixel at (x, y) and at
// (x + 8i, y + 8j) gives the same word, wherever the row starts, and
// negative coordinates take the same phase as their positive cousins.
TEST(ConvertScreenRow, DitherRepeatsEveryEightPixels)
{
    std::vector<BYTE> row = GradientRow(40, 3);
    for (int format : {15, 16}) {
        for (int y : {0, 3, 5}) {
            BYTE first[80], shifted[80], below[80], negative[80];
            ConvertScreenRow(format, NULL, 0, y, row.data(), 40, first);
            ConvertScreenRow(format, NULL, 8, y, row.data(), 40, shifted);
            ConvertScreenRow(format, NULL, 0, y + 16, row.data(), 40, below);
            ConvertScreenRow(format, NULL, -8, y - 8, row.data(), 40, negative);
            EXPECT_EQ(0, memcmp(first, shifted, 80)) << format << " row " << y << ", 8 columns on";
            EXPECT_EQ(0, memcmp(first, below, 80)) << format << " row " << y << ", 16 rows down";
            EXPECT_EQ(0, memcmp(first, negative, 80)) << format << " row " << y << ", at -8, -8";
            for (int k = 0; k + 3 < 40; k++) {
                BYTE one[2];
                ConvertScreenRow(format, NULL, k, y, row.data() + 3 * k, 1, one);
                ASSERT_EQ(0, memcmp(one, first + 2 * k, 2)) << format << " pixel " << k
                                                            << " converted alone at its column";
            }
        }
        // A mid level is raised at some places and not at others.
        int raised = 0;
        for (int x = 0; x < 8; x++)
            raised += WordAt(format, 4, 0, 0, x, 0) != 0;
        EXPECT_EQ(raised, 4) << format << ": red 4 on row 0";
    }
}

struct ByteCase {
    const char *label;
    int format;
    int offsets[3];
};

TEST(ConvertScreenRow, BytesFollowTheProbedOffsets)
{
    static const ByteCase cases[] = {
        {"24, blue green red", 24, {2, 1, 0}},
        {"24, red green blue", 24, {0, 1, 2}},
        {"24, green blue red", 24, {2, 0, 1}},
        {"32, blue green red", 32, {2, 1, 0}},
        {"32, red blue green", 32, {0, 2, 1}},
    };
    const BYTE src[9] = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77};
    for (const ByteCase &c : cases) {
        int size = c.format / 8;
        BYTE dst[20];
        memset(dst, 0xCC, sizeof dst);
        EXPECT_EQ(ConvertScreenRow(c.format, c.offsets, 50, 7, src, 3, dst), 1) << c.label;
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(dst[size * k + c.offsets[0]], src[3 * k + 2]) << c.label << " red " << k;
            EXPECT_EQ(dst[size * k + c.offsets[1]], src[3 * k + 1]) << c.label << " green " << k;
            EXPECT_EQ(dst[size * k + c.offsets[2]], src[3 * k + 0]) << c.label << " blue " << k;
            if (size == 4) {
                EXPECT_EQ(dst[4 * k + 3], 0xCC) << c.label << " fourth byte " << k;
            }
        }
        for (int b = 3 * size; b < (int)sizeof dst; b++)
            EXPECT_EQ(dst[b], 0xCC) << c.label << " byte " << b << " past the row";
    }
}

TEST(ConvertScreenRow, OtherFormatsWriteNothing)
{
    const int offsets[3] = {2, 1, 0};
    const BYTE src[6] = {1, 2, 3, 4, 5, 6};
    for (int format : {0, 1, 4, 8, 12, 48}) {
        BYTE dst[16];
        memset(dst, 0xCC, sizeof dst);
        EXPECT_EQ(ConvertScreenRow(format, offsets, 0, 0, src, 2, dst), 0) << format;
        for (BYTE b : dst)
            ASSERT_EQ(b, 0xCC) << "format " << format << " wrote";
    }
}

// --- The surface ---------------------------------------------------------

struct SurfaceCase {
    const char *label;
    int bitsPerPixel, planes;
    int wantFormat;
    bool probesOffsets;
};

static const SurfaceCase surfaceCases[] = {
    {"32 bits", 32, 1, 32, true},
    {"24 bits", 24, 1, 24, true},
    // A 16-bit DIB section without bit fields is 5-5-5.
    {"16 bits", 16, 1, 15, false},
    {"8 bits", 8, 1, 8, false},
};

// Builds a surface for the case on the screen's DC, with the offsets set to
// a marker first; no message box may appear.
static void BuildFor(RowSurface *surface, const SurfaceCase &c)
{
    redOffset = greenOffset = blueOffset = 7;
    HDC screen = GetDC(NULL);
    EXPECT_EQ(BuildRowSurface(surface, NULL, screen, c.bitsPerPixel, c.planes), 1) << c.label;
    ReleaseDC(NULL, screen);
}

TEST(RowSurface, ProbesTheLayout)
{
    for (const SurfaceCase &c : surfaceCases) {
        RowSurface surface;
        BuildFor(&surface, c);
        EXPECT_TRUE(surface.bits && surface.bitmap && surface.dc && surface.previousBitmap)
            << c.label;
        EXPECT_EQ(ScreenFormat, c.wantFormat) << c.label;
        int want[3] = {2, 1, 0};
        if (!c.probesOffsets)
            want[0] = want[1] = want[2] = 7;
        EXPECT_EQ(redOffset, want[0]) << c.label;
        EXPECT_EQ(greenOffset, want[1]) << c.label;
        EXPECT_EQ(blueOffset, want[2]) << c.label;
        ReleaseRowSurface(&surface);
        EXPECT_TRUE(!surface.bits && !surface.bitmap && !surface.dc && !surface.previousBitmap)
            << c.label << ": record not cleared";
        EXPECT_EQ(ScreenFormat, c.wantFormat) << c.label << ": format kept after release";
        ReleaseRowSurface(&surface);   // a second release is harmless
        EXPECT_TRUE(!surface.bits && !surface.dc) << c.label << ": second release";
    }
}

// The display's own surface: its format is its bits times planes, a 16-bit
// one counting as 5-5-5.
TEST(RowSurface, CreatedForTheDisplay)
{
    HDC screen = GetDC(NULL);
    int format = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(NULL, screen);
    // The run on the second display names the pixel size it was meant to have.
    if (const char *bits = getenv("KV_SCREEN_BITS")) {
        ASSERT_EQ(format, atoi(bits)) << "not on a display of " << bits << " bits per pixel";
    }
    RowSurface surface;
    EXPECT_EQ(CreateRowSurface(&surface, NULL), 1);
    EXPECT_TRUE(surface.bits != NULL);
    EXPECT_EQ(ScreenFormat, format == 16 ? 15 : format);
    if (format == 24 || format == 32) {
        EXPECT_EQ(redOffset, 2);
        EXPECT_EQ(greenOffset, 1);
        EXPECT_EQ(blueOffset, 0);
    }
    ReleaseRowSurface(&surface);
}

struct SpanCase {
    const char *label;
    int first, last;
    int drawnFrom, drawnTo;   // destination columns drawn; drawnTo < drawnFrom: none
};

// Every span on row 2 of a 0xCC-filled target in the surface's own format:
// the drawn columns hold the source pixels converted at their columns, and
// nothing else changes.
TEST(RowSurface, DrawsSpans)
{
    static const SpanCase spans[] = {
        {"whole row", 0, 36, 0, 36},
        {"inner span", 5, 29, 5, 29},
        {"one pixel", 36, 36, 36, 36},
        {"left part skipped", -3, 4, 0, 4},
        {"empty", 10, 9, 0, -1},
        {"last before first", 20, 3, 0, -1},
        {"wholly left of 0", -10, -2, 0, -1},
        {"wider than the surface", 3, 1302, 3, 1302},
        {"exactly the surface", 0, 639, 0, 639},
        {"one past the surface", 1, 641, 1, 641},
    };
    const int width = 1311, height = 5, y = 2;
    for (const SurfaceCase &c : surfaceCases) {
        RowSurface surface;
        BuildFor(&surface, c);
        for (const SpanCase &s : spans) {
            std::string label = std::string(c.label) + ", " + s.label;
            TestDib target;
            ASSERT_TRUE(MakeTestDib(&target, c.wantFormat == 8 ? 32 : FormatBitCount(c.wantFormat),
                                    width, height));
            int n = s.last - s.first + 1;
            std::vector<BYTE> src = GradientRow(n > 0 ? n : 1, 11);
            PutScreenRow(&surface, target.dc, y, s.first, s.last, src.data());
            int drawn = c.wantFormat == 8 ? 0 : s.drawnTo - s.drawnFrom + 1;
            if (drawn > 0) {
                std::vector<BYTE> want = ExpectedScreenPixels(
                    src.data() + 3 * (s.drawnFrom - s.first), drawn, s.drawnFrom, y);
                EXPECT_EQ(ComparePixels(ScreenFormat, TestDibPixel(&target, s.drawnFrom, y),
                                        want.data(), drawn),
                          "")
                    << label;
            }
            // Everything outside the drawn columns keeps its marker.
            for (int row = 0; row < height; row++)
                for (int x = 0; x < width; x++) {
                    if (row == y && drawn > 0 && x >= s.drawnFrom && x <= s.drawnTo)
                        continue;
                    const BYTE *p = TestDibPixel(&target, x, row);
                    bool marked = true;
                    for (int b = 0; b < target.bytesPerPixel; b++)
                        marked = marked && p[b] == 0xCC;
                    if (!marked) {
                        ADD_FAILURE() << label << ": touched (" << x << ", " << row << ")";
                        row = height;
                        break;
                    }
                }
            FreeTestDib(&target);
        }
        ReleaseRowSurface(&surface);
    }
}
