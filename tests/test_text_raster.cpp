// The text raster builder, with the real GDI of Wine and its installed faces:
// raster sizes against the measured extent, where the ink may and may not
// fall at every quarter turn, colours and their channel order, the font
// descriptions, the rounding and rotation arithmetic, and the refusals.
#include "text/text_raster.h"
#include "text/font_catalogue.h"
#include "settings/settings.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include "tests/support/rgb.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

namespace {

// Written as byte escapes so that the source file's encoding cannot change it. The tests compare
// these bytes with lfFaceName.
const char *const defaultFace = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

// Pixels in [x0, x1) x [y0, y1) that differ from `background`.
int InkIn(const PackedDib *dib, int x0, int y0, int x1, int y1, Rgb background)
{
    // The upper bounds are exclusive, so an empty rectangle counts zero ink. A caller that expects
    // zero must make sure its rectangle has an area, or the check proves nothing.
    int ink = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            ink += !(DibPixel(dib, x, y) == background);
    return ink;
}

// Extent of `text` alone (no trailing space) in the measuring font.
SIZE PlainExtent(int size, const char *text, const char *face)
{
    // Measures through GDI directly instead of MeasureText. The difference between the two widths
    // is therefore the space that MeasureText adds.
    LOGFONTA description;
    DescribeMeasuringFont(&fontCatalogue, &description, size, face);
    HFONT font = CreateFontIndirectA(&description);
    HDC dc = GetDC(NULL);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent = {-1, -1};
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &extent);
    // The font has to leave the device context before DeleteObject, which fails on an object that
    // is still selected.
    SelectObject(dc, previous);
    ReleaseDC(NULL, dc);
    DeleteObject(font);
    return extent;
}

// Extent as MeasureText reports it, with the added space in the width. A refusal is recorded as a
// failure of the calling test, which then goes on with whatever the extent holds.
SIZE Measured(int size, const char *text, const char *face)
{
    SIZE extent = {-1, -1};
    HDC dc = GetDC(NULL);
    EXPECT_EQ(1, MeasureText(&fontCatalogue, dc, size, text, face, &extent)) << text;
    ReleaseDC(NULL, dc);
    return extent;
}

// The catalogue is built as the exports build it, around every test.
struct TextRaster : public testing::Test {
    // Fills the shared fontCatalogue that the tests pass on. Tests that look at rounding, rotation
    // or bounds alone need no fonts and use plain TEST.
    void SetUp() override { EnumerateFonts(NULL); }
    void TearDown() override { FreeFontCatalogue(); }
};

}  // namespace

// The two rows next to a half pin down the method, adding 0.5 and truncating: 0.49999999999999994
// + 0.5 rounds to 1.0 in double, so the answer is 1 where exact rounding gives 0. Replacing the
// function with a library round would fail these rows.
TEST(TextRounding, HalvesGoAwayFromZero)
{
    struct Case {
        const char *label;
        double value;
        int want;
    } cases[] = {
        {"2.5", 2.5, 3},
        {"-2.5", -2.5, -3},
        {"zero", 0.0, 0},
        {"negative zero", -0.0, 0},
        {"1.5", 1.5, 2},
        {"-1.5", -1.5, -2},
        {"just below a half", 0.4999, 0},
        {"just above minus a half", -0.4999, 0},
        {"2.4999999", 2.4999999, 2},
        {"largest double below a half: the sum is 1.0 in double", 0.49999999999999994, 1},
        {"and its negative", -0.49999999999999994, -1},
        {"7", 7.0, 7},
        {"-7.49", -7.49, -7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, RoundHalfAwayFromZero(c.value)) << c.label;
}

// The turn is x' = x cos a - y sin a and y' = x sin a + y cos a, so (9, 3) at 90 degrees becomes
// (-3, 9). The last two rows fix the precision: 5 * sin 30 comes out just under 2.5 in double. As
// an x it stays there and rounds to 2; as a y it becomes 2.5 in single precision and rounds to 3.
TEST(TextRotation, PointsTurnClockwiseWithYDown)
{
    struct Case {
        const char *label;
        int x, y;
        double angle;
        int wantX, wantY;
    } cases[] = {
        {"no turn", 9, 3, 0, 9, 3},
        {"quarter", 10, 0, 90, 0, 10},
        {"quarter back", 10, 0, -90, 0, -10},
        {"quarter of an off-axis point", 9, 3, 90, -3, 9},
        {"quarter back of an off-axis point", 9, 3, -90, 3, -9},
        {"half", 3, 4, 180, -3, -4},
        {"three quarters", 7, -2, 270, -2, -7},
        {"full", 1, 1, 360, 1, 1},
        {"origin stays", 0, 0, 37, 0, 0},
        {"45 degrees", 5, 0, 45, 4, 4},
        {"x exactly half-way rounds up", 5, 0, 60, 3, 4},
        {"x exactly half-way rounds down", -5, 0, 60, -3, -4},
        {"y passes through single precision", 5, 0, 30, 4, 3},
        {"x stays in double precision", 0, -5, 30, 2, -4},
    };
    for (const Case &c : cases) {
        // A start value that no row expects, so an output left unwritten shows up as a failure.
        int x = 12345, y = 12345;
        RotatePoint(c.x, c.y, c.angle, &x, &y);
        EXPECT_EQ(c.wantX, x) << c.label;
        EXPECT_EQ(c.wantY, y) << c.label;
    }
}

TEST(TextRotation, BoundsOfTheTurnedExtent)
{
    // The corners are the outermost pixels, hence 9 and 3 for an extent of 10 x 4, and the bounds
    // are inclusive. At 45 degrees (9, 0) turns to (6, 6), (9, 3) to (4, 8) and (0, 3) to (-2, 2),
    // which gives x from -2 to 6 and y from 0 to 8.
    const POINT corners[4] = {{0, 0}, {9, 0}, {9, 3}, {0, 3}};  // a 10 x 4 extent
    struct Case {
        const char *label;
        double angle;
        TextBounds want;
    } cases[] = {
        {"0", 0, {0, 0, 9, 3}},
        {"90", 90, {-3, 0, 0, 9}},
        {"-90", -90, {0, -9, 3, 0}},
        {"180", 180, {-9, -3, 0, 0}},
        {"45", 45, {-2, 0, 6, 8}},
    };
    for (const Case &c : cases) {
        TextBounds got = {0, 0, 0, 0};
        RotatedBounds(corners, c.angle, &got);
        EXPECT_EQ(c.want.minX, got.minX) << c.label;
        EXPECT_EQ(c.want.minY, got.minY) << c.label;
        EXPECT_EQ(c.want.maxX, got.maxX) << c.label;
        EXPECT_EQ(c.want.maxY, got.maxY) << c.label;
    }
}

TEST_F(TextRaster, FontDescriptionsStartFromTheSystemFont)
{
    LOGFONTA system;
    // GetObjectA returns the number of bytes it stored. Without a full structure the comparisons
    // below would have no baseline, so the test stops here.
    ASSERT_EQ((int)sizeof system, GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system));
    // The wanted width is half the size, truncated toward zero: 25 gives 12 and -7 gives -3, not
    // -4.
    struct Case {
        const char *label;
        int size, bold, italic, angle;
        const char *face;
        int wantWidth;
    } cases[] = {
        {"odd size, bold, italic, turned", 25, 1, 1, 30, "DejaVu Sans", 12},
        {"plain", 24, 0, 0, 0, "DejaVu Serif", 12},
        {"negative size truncates toward zero", -7, 1, 0, -90, "DejaVu Sans Mono", -3},
        {"default face", 13, 0, 1, 180, defaultFace, 6},
        {"unknown face", 2, 0, 0, 0, "No Such Face", 1},
    };
    for (const Case &c : cases) {
        LOGFONTA measuring, drawing;
        // Both structures start with a filler instead of zeros, so a field that a describe
        // function forgets does not pass by happening to be zero.
        memset(&measuring, 0xCC, sizeof measuring);
        memset(&drawing, 0xCC, sizeof drawing);
        DescribeMeasuringFont(&fontCatalogue, &measuring, c.size, c.face);
        DescribeDrawingFont(&fontCatalogue, &drawing, c.size, c.bold, c.italic, c.face, c.angle);
        // These fields must agree in both fonts. If the drawing font differed in height, width or
        // face, the letters would no longer fit the extent taken with the measuring font.
        for (const LOGFONTA *f : {&measuring, &drawing}) {
            const char *which = f == &measuring ? " (measuring)" : " (drawing)";
            EXPECT_EQ(c.size, f->lfHeight) << c.label << which;
            EXPECT_EQ(c.wantWidth, f->lfWidth) << c.label << which;
            EXPECT_EQ(system.lfOrientation, f->lfOrientation) << c.label << which;
            EXPECT_EQ(system.lfUnderline, f->lfUnderline) << c.label << which;
            EXPECT_EQ(system.lfStrikeOut, f->lfStrikeOut) << c.label << which;
            EXPECT_EQ(system.lfOutPrecision, f->lfOutPrecision) << c.label << which;
            EXPECT_EQ(system.lfClipPrecision, f->lfClipPrecision) << c.label << which;
            EXPECT_EQ(DRAFT_QUALITY, f->lfQuality) << c.label << which;
            EXPECT_EQ(FindFontCharSet(&fontCatalogue, c.face), f->lfCharSet) << c.label << which;
            EXPECT_EQ(FindFontPitchAndFamily(&fontCatalogue, c.face), f->lfPitchAndFamily)
                << c.label << which;
            EXPECT_STREQ(c.face, f->lfFaceName) << c.label << which;
        }
        // The measuring font takes neither style nor angle. Its weight, slant and escapement stay
        // those of upright plain text, and the turn is worked out afterwards from that extent.
        EXPECT_EQ(0, measuring.lfEscapement) << c.label;
        EXPECT_EQ(system.lfWeight, measuring.lfWeight) << c.label;
        EXPECT_EQ(system.lfItalic, measuring.lfItalic) << c.label;
        // GDI counts escapement in tenths of a degree, counterclockwise, while the angles here run
        // clockwise. An angle of 30 therefore becomes -300, and -90 becomes 900.
        EXPECT_EQ(-10 * c.angle, drawing.lfEscapement) << c.label;
        EXPECT_EQ(c.bold ? 900 : system.lfWeight, drawing.lfWeight) << c.label;
        EXPECT_EQ(c.italic ? 1 : system.lfItalic, drawing.lfItalic) << c.label;
    }
    // The loop takes its wanted character sets from the same lookup as the code under test, so an
    // empty catalogue could satisfy both sides. This check compares with a fixed answer instead.
    EXPECT_EQ(SHIFTJIS_CHARSET, FindFontCharSet(&fontCatalogue, defaultFace))
        << "catalogue not built";
}

TEST_F(TextRaster, NullFaceIsTheDefaultFace)
{
    LOGFONTA font;
    // NULL has to be replaced before the catalogue lookups as well as before the name is copied,
    // so character set and pitch are checked along with the name.
    DescribeDrawingFont(&fontCatalogue, &font, 24, 0, 0, NULL, 0);
    EXPECT_STREQ(defaultFace, font.lfFaceName);
    EXPECT_EQ(SHIFTJIS_CHARSET, font.lfCharSet);
    EXPECT_EQ(VARIABLE_PITCH | FF_SWISS, font.lfPitchAndFamily);

    // The same request by NULL and by name must match to the pixel. FirstDifference answers an
    // empty string when the two pictures are equal.
    PackedDib *byNull =
        BuildTextRaster(&fontCatalogue, NULL, 24, 0, 1, "Jul 31", 0, NULL, 0, 0xFFFFFF);
    PackedDib *byName =
        BuildTextRaster(&fontCatalogue, NULL, 24, 0, 1, "Jul 31", 0, defaultFace, 0, 0xFFFFFF);
    ASSERT_TRUE(byNull && byName);
    EXPECT_EQ("", FirstDifference(byNull, byName));
    FreePackedDib(byNull);
    FreePackedDib(byName);
}

TEST_F(TextRaster, LongFaceNameIsCutTo31BytesForFontAndLookups)
{
    // A crafted catalogue holding a 31-byte name, so that the lookups show
    // which name they were asked with.
    FontEntry *entries = (FontEntry *)AllocLockedBlock(sizeof(FontEntry));
    ASSERT_TRUE(entries != NULL);
    // 26 letters and 5 digits make 31 bytes. With the terminator they fill the 32 bytes of
    // lfFaceName exactly.
    strcpy(entries[0].name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    entries[0].pitchAndFamily = 0x55;
    entries[0].charSet = 77;
    FontCatalogue crafted = {entries, 1, 1, 0};

    // The name asked for has 31 + 5 + 300 = 336 bytes. The values 77 and 0x55 can come back from
    // the entry only when the lookup uses the name after the cut, since the full name matches
    // nothing.
    std::string face = std::string(entries[0].name) + "56789";
    face += std::string(300, 'x');  // longer than any working copy
    LOGFONTA font;
    DescribeDrawingFont(&crafted, &font, 20, 0, 0, face.c_str(), 0);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", font.lfFaceName);
    EXPECT_EQ(77, font.lfCharSet);
    EXPECT_EQ(0x55, font.lfPitchAndFamily);

    // The full build takes the long name too, so each of its steps must cope with the length and
    // not just the description.
    PackedDib *raster =
        BuildTextRaster(&crafted, NULL, 20, 0, 0, "Mon", 0, face.c_str(), 0, 0xFFFFFF);
    EXPECT_TRUE(raster != NULL);
    FreePackedDib(raster);

    // The crafted catalogue merely points at this block, so it is released after the last call
    // that reads the catalogue.
    FreeLockedBlock(entries);
}

TEST_F(TextRaster, UprightRasterIsTheExtentWithOneBlankSpace)
{
    struct Case {
        const char *label;
        const char *face;
        int size;
        const char *text;
    } cases[] = {
        {"sans", "DejaVu Sans", 24, "Hello"},
        {"serif, odd size", "DejaVu Serif", 17, "Wq"},
        {"mono, small", "DejaVu Sans Mono", 11, "Sat"},
        {"default face, digits", NULL, 24, "31"},
        {"default face, kanji", NULL, 20, "\x93\xFA"},
        {"default face, numeric title", NULL, 33, "7\x8C\x8E"},
    };
    // Neither colour contains blue, and blending red with green at a glyph's edge cannot produce
    // any. If red and blue were swapped on the way into the picture, the red text would turn blue
    // and be counted below.
    const Rgb red = {255, 0, 0}, green = {0, 255, 0};
    for (const Case &c : cases) {
        PackedDib *raster = BuildTextRaster(&fontCatalogue, NULL, c.size, 0, 0, c.text,
                                            RGB(255, 0, 0), c.face, 0, RGB(0, 255, 0));
        ASSERT_TRUE(raster != NULL) << c.label;
        // Both extents are taken with the same size, text and face as the raster. The columns from
        // plain.cx up to extent.cx are those of the added space.
        SIZE extent = Measured(c.size, c.text, c.face);
        SIZE plain = PlainExtent(c.size, c.text, c.face);
        int w, h;
        DibSize(raster, &w, &h);
        EXPECT_EQ(extent.cx, w) << c.label;
        EXPECT_EQ(extent.cy, h) << c.label;
        EXPECT_NEAR(c.size, h, 1) << c.label << ": a cell as high as the font";
        // An ASSERT, because with no columns left for the space the next check would count an
        // empty rectangle and pass without testing anything.
        ASSERT_LT(plain.cx, w) << c.label << ": no room for the space";
        EXPECT_EQ(0, InkIn(raster, plain.cx, 0, w, h, green)) << c.label << ": ink in the space";
        EXPECT_GT(InkIn(raster, 0, 0, plain.cx, h, green), 0) << c.label << ": no ink";
        // pure counts pixels in the full text colour, which shows that the ink reaches the
        // requested red and is not merely some blend. bad counts pixels with any blue at all.
        int pure = 0, bad = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                Rgb p = DibPixel(raster, x, y);
                pure += p == red;
                bad += p.blue != 0;
            }
        EXPECT_GT(pure, 0) << c.label << ": no pixel in the text colour";
        EXPECT_EQ(0, bad) << c.label << ": blue in red on green (channels swapped)";
        FreePackedDib(raster);
    }
}

TEST_F(TextRaster, CalendarRastersAreGreyOnWhite)
{
    PackedDib *raster =
        BuildTextRaster(&fontCatalogue, NULL, 24, 0, 1, "September", 0, NULL, 0, 0xFFFFFF);
    ASSERT_TRUE(raster != NULL);
    // Smoothing for each colour channel separately would leave fringes with unequal channels. Grey
    // edges keep red, green and blue equal, so a single uneven pixel fails the test.
    int w, h, black = 0, colourful = 0;
    DibSize(raster, &w, &h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Rgb p = DibPixel(raster, x, y);
            black += p == Rgb{0, 0, 0};
            colourful += p.red != p.green || p.green != p.blue;
        }
    EXPECT_GT(black, 0);
    EXPECT_EQ(0, colourful);
    // The corners lie outside every glyph.
    EXPECT_EQ((Rgb{255, 255, 255}), DibPixel(raster, 0, 0));
    EXPECT_EQ((Rgb{255, 255, 255}), DibPixel(raster, w - 1, h - 1));
    FreePackedDib(raster);
}

// The raster's size comes from the measuring font, which ignores style. Bold or slanted letters
// must therefore land in a picture of the same width and height as the plain ones, although their
// own shapes differ.
TEST_F(TextRaster, BoldAndItalicKeepTheMeasuredSize)
{
    const char *text = "Wednesday";
    const Rgb white = {255, 255, 255};
    PackedDib *plain =
        BuildTextRaster(&fontCatalogue, NULL, 24, 0, 0, text, 0, "DejaVu Sans", 0, 0xFFFFFF);
    ASSERT_TRUE(plain != NULL);
    int pw, ph;
    DibSize(plain, &pw, &ph);
    int plainInk = InkIn(plain, 0, 0, pw, ph, white);
    struct Case {
        const char *label;
        int bold, italic;
    } cases[] = {{"bold", 1, 0}, {"italic", 0, 1}, {"bold italic", 1, 1}};
    for (const Case &c : cases) {
        PackedDib *styled = BuildTextRaster(&fontCatalogue, NULL, 24, c.bold, c.italic, text, 0,
                                            "DejaVu Sans", 0, 0xFFFFFF);
        ASSERT_TRUE(styled != NULL) << c.label;
        int w, h;
        DibSize(styled, &w, &h);
        EXPECT_EQ(pw, w) << c.label;
        EXPECT_EQ(ph, h) << c.label;
        EXPECT_NE("", FirstDifference(plain, styled)) << c.label << ": drawn without the style";
        // More ink is demanded of the bold cases alone. A slant moves the strokes without
        // promising more pixels, so italic just has to differ from the plain raster.
        if (c.bold) {
            EXPECT_GT(InkIn(styled, 0, 0, w, h, white), plainInk) << c.label;
        }
        FreePackedDib(styled);
    }
    FreePackedDib(plain);
}

TEST_F(TextRaster, TurnedRastersSwapOrKeepTheExtent)
{
    const char *text = "Friday";
    const int size = 22;
    SIZE extent = Measured(size, text, "DejaVu Sans");
    SIZE plain = PlainExtent(size, text, "DejaVu Sans");
    // The width of the added space, found by subtraction. It locates the band that must stay blank
    // in each direction.
    int space = extent.cx - plain.cx;
    const Rgb white = {255, 255, 255};
    // blank: the band that only the trailing space covers; upside down the
    // glyphs may reach one pixel into it.
    struct Case {
        const char *label;
        int angle;
        int wantWidth, wantHeight;
        RECT blank;
    } cases[] = {
        {"0", 0, extent.cx, extent.cy, {plain.cx, 0, extent.cx, extent.cy}},
        {"90: runs down from the top right", 90, extent.cy, extent.cx,
         {0, plain.cx, extent.cy, extent.cx}},
        {"-90: runs up from the bottom left", -90, extent.cy, extent.cx,
         {0, 0, extent.cy, space}},
        {"180: upside down", 180, extent.cx, extent.cy, {0, 0, space - 1, extent.cy}},
    };
    for (const Case &c : cases) {
        PackedDib *raster = BuildTextRaster(&fontCatalogue, NULL, size, 0, 0, text, 0,
                                            "DejaVu Sans", c.angle, 0xFFFFFF);
        ASSERT_TRUE(raster != NULL) << c.label;
        int w, h;
        DibSize(raster, &w, &h);
        EXPECT_EQ(c.wantWidth, w) << c.label;
        EXPECT_EQ(c.wantHeight, h) << c.label;
        EXPECT_EQ(0, InkIn(raster, c.blank.left, c.blank.top, c.blank.right, c.blank.bottom,
                           white))
            << c.label << ": ink where only the space lies";
        // A blank or nearly blank raster would pass the band check above, so a fair amount of ink
        // is required as well.
        EXPECT_GT(InkIn(raster, 0, 0, w, h, white), 50) << c.label << ": no ink";
        FreePackedDib(raster);
    }
}

TEST_F(TextRaster, AnyAngleGivesTheTurnedBoundingBox)
{
    SIZE extent = Measured(30, "Thu", NULL);
    // The last pixel of a row lies at cx - 1. Passing cx itself would make the expected box too
    // large at most angles.
    const POINT corners[4] = {{0, 0}, {extent.cx - 1, 0}, {extent.cx - 1, extent.cy - 1},
                              {0, extent.cy - 1}};
    // The angles cover each quarter of the turn, a negative value and one beyond two full turns:
    // 721 must act like 1 degree and not be refused.
    for (int angle : {30, -45, 135, 200, 721}) {
        TextBounds bounds;
        RotatedBounds(corners, angle, &bounds);
        PackedDib *raster =
            BuildTextRaster(&fontCatalogue, NULL, 30, 1, 1, "Thu", 0, NULL, angle, 0xFFFFFF);
        ASSERT_TRUE(raster != NULL) << angle;
        int w, h;
        DibSize(raster, &w, &h);
        // The bounds are inclusive, hence the + 1. Without a turn they run from 0 to cx - 1, which
        // gives back cx.
        EXPECT_EQ(bounds.maxX - bounds.minX + 1, w) << angle;
        EXPECT_EQ(bounds.maxY - bounds.minY + 1, h) << angle;
        EXPECT_GT(InkIn(raster, 0, 0, w, h, Rgb{255, 255, 255}), 50) << angle;
        FreePackedDib(raster);
    }
}

TEST_F(TextRaster, OwnerWindowGivesTheSameRaster)
{
    // A popup created without WS_VISIBLE stays hidden, yet it is a real window to draw for. It
    // must outlive the build that uses it, so it is destroyed at the end.
    HWND window = CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL,
                                NULL);
    ASSERT_TRUE(window != NULL);
    PackedDib *owned =
        BuildTextRaster(&fontCatalogue, window, 24, 1, 0, "Tue", 0, NULL, 0, 0xFFFFFF);
    PackedDib *screen =
        BuildTextRaster(&fontCatalogue, NULL, 24, 1, 0, "Tue", 0, NULL, 0, 0xFFFFFF);
    ASSERT_TRUE(owned && screen);
    // The owner may not influence size, colours or glyphs, so the two pictures must be equal
    // throughout.
    EXPECT_EQ("", FirstDifference(owned, screen));
    FreePackedDib(owned);
    FreePackedDib(screen);
    DestroyWindow(window);
}

TEST_F(TextRaster, RefusesEmptyAndOverlongText)
{
    // The two lengths stand on either side of the limit: 254 bytes are accepted and 255 refused.
    std::string longest(254, '1'), tooLong(255, '1');
    HDC dc = GetDC(NULL);
    SIZE extent = {-1, -1};
    EXPECT_EQ(0, MeasureText(&fontCatalogue, dc, 12, "", NULL, &extent));
    EXPECT_EQ(0, MeasureText(&fontCatalogue, dc, 12, tooLong.c_str(), NULL, &extent));
    // The accepted call comes last, so that extent holds its result when the raster's size is
    // compared below.
    EXPECT_EQ(1, MeasureText(&fontCatalogue, dc, 12, longest.c_str(), NULL, &extent));
    ReleaseDC(NULL, dc);

    // The builder must refuse the same texts as MeasureText and answer NULL, so a caller has to
    // check the result before using it.
    EXPECT_TRUE(BuildTextRaster(&fontCatalogue, NULL, 12, 0, 0, "", 0, NULL, 0, 0xFFFFFF) == NULL);
    EXPECT_TRUE(BuildTextRaster(&fontCatalogue, NULL, 12, 0, 0, tooLong.c_str(), 0, NULL, 0,
                                0xFFFFFF) == NULL);
    PackedDib *raster =
        BuildTextRaster(&fontCatalogue, NULL, 12, 0, 0, longest.c_str(), 0, NULL, 0, 0xFFFFFF);
    ASSERT_TRUE(raster != NULL);
    int w, h;
    DibSize(raster, &w, &h);
    EXPECT_EQ(extent.cx, w);
    EXPECT_EQ(extent.cy, h);
    FreePackedDib(raster);
}

TEST_F(TextRaster, SurfaceIsTopDownAndFilledWithTheBackground)
{
    LetterSurface surface;
    OpenLetterSurface(&fontCatalogue, NULL, &surface);
    ASSERT_TRUE(FillSurfaceArea(&surface, 37, 23, RGB(10, 20, 30)) != NULL);
    // GDI may hold drawing calls back in a batch. The flush makes sure they have reached the
    // bitmap before its memory is read directly.
    GdiFlush();
    int wrong = 0;
    for (int y = 0; y < 23; y++)
        for (int x = 0; x < 37; x++) {
            // A pixel takes three bytes in the order blue, green, red, so RGB(10, 20, 30) is
            // stored as 30, 20, 10. Rows are stepped by stride because a bitmap pads them to a
            // multiple of four bytes: 37 pixels need 111 bytes and occupy 112.
            const BYTE *p = surface.bits + y * surface.stride + 3 * x;
            wrong += p[0] != 30 || p[1] != 20 || p[2] != 10;
        }
    EXPECT_EQ(0, wrong) << "pixels not in the background colour";
    // A uniform fill looks the same either way up, so one pixel is set in the top row. Column 5
    // starts at byte 3 * 5 = 15, and it is found there only if the top row comes first in memory.
    SetPixelV(surface.dc, 5, 0, RGB(200, 100, 50));
    GdiFlush();
    EXPECT_EQ(50, surface.bits[15]) << "row 0 is not at the lowest address";
    EXPECT_EQ(100, surface.bits[16]);
    EXPECT_EQ(200, surface.bits[17]);
    CloseLetterSurface(&surface);
}

TEST_F(TextRaster, SurfaceTooLargeIsRefusedWithTheMessage)
{
    LetterSurface surface;
    OpenLetterSurface(&fontCatalogue, NULL, &surface);
    // At three bytes a pixel this area needs 4,800,000,000 bytes, more than 32 bits can count. The
    // surface is closed after the refusal just as after a success.
    EXPECT_TRUE(FillSurfaceArea(&surface, 40000, 40000, 0xFFFFFF) == NULL);
    CloseLetterSurface(&surface);

    BoxCatch box;
    // The catch has to be running before the build, because a message box holds its caller until
    // somebody closes it.
    StartBoxCatch(&box, "test");
    PackedDib *raster =
        BuildTextRaster(&fontCatalogue, NULL, 30000, 0, 0, "WWW", 0, "DejaVu Sans", 0, 0xFFFFFF);
    bool caught = FinishBoxCatch(&box);
    EXPECT_TRUE(raster == NULL);
    FreePackedDib(raster);
    EXPECT_TRUE(caught) << "no message box";
    EXPECT_EQ("0", box.text);
}

// A face taller than twice its em square gets no pixel per em at the
// smallest sizes; Wine divides by zero on such a font. Those requests ask
// for one pixel per em; every other face and size is left as described.
TEST_F(TextRaster, TinySizesInTallFacesKeepOnePixelPerEm)
{
    static const char tallFace[] = "DejaVu Math TeX Gyre";
    if (!FindFontPitchAndFamily(&fontCatalogue, tallFace) &&
        !FindFontCharSet(&fontCatalogue, tallFace))
        GTEST_SKIP() << tallFace << " is not installed";
    struct Case {
        const char *label;
        const char *face;
        // A positive lfHeight asks GDI for a cell of that height, a negative one for an em of that
        // height, so -1 means one pixel per em. At size 2 the tall face's em would fall below one
        // pixel; at size 3 it does not, and the height must stay 3.
        int size, wantHeight;
    } cases[] = {
        {"tall face at 2", tallFace, 2, -1},
        {"tall face at 3", tallFace, 3, 3},
        {"tall face at 24", tallFace, 24, 24},
        {"default face at 2", NULL, 2, 2},
        {"default face at 15", NULL, 15, 15},
    };
    HDC dc = GetDC(NULL);
    for (const Case &c : cases) {
        LOGFONTA description;
        DescribeMeasuringFont(&fontCatalogue, &description, c.size, c.face);
        KeepOnePixelPerEm(dc, &description);
        EXPECT_EQ(c.wantHeight, description.lfHeight) << c.label;
    }
    ReleaseDC(NULL, dc);
    // The same size goes through the whole builder in both weights, since the drawing font needs
    // the adjustment as much as the measuring font.
    for (int bold = 0; bold <= 1; bold++) {
        PackedDib *raster =
            BuildTextRaster(&fontCatalogue, NULL, 2, bold, 1, "2000", 0, tallFace, 0, 0xFFFFFF);
        EXPECT_TRUE(raster != NULL) << "bold " << bold;
        FreePackedDib(raster);
    }
}
