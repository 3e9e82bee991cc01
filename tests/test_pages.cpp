// The two page renderers: grid geometry and line extents, backgrounds, the
// pasted reduced picture, images that must be refused, panoramas, a missing
// temporary folder, and repeatability.
//
// The lettering draws into the same image, so pixel checks skip the places
// where text can fall: with font size 2, no shadow and centred numbers the
// ink stays near each cell's centre and near the title's corner.
#include "calendar/pages.h"
#include "settings/settings.h"
#include "raster/reduce.h"
#include "text/font_catalogue.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

// The line fields go past one byte on purpose: 300 keeps its low byte, 300 - 256 = 44, 256 becomes
// 0 and 17 stays. A renderer that clamped to 255 instead would draw another colour and fail every
// count of line pixels.
static const Rgb lineColour = {44, 0, 17};     // from the fields 300, 256, 17

// Each test starts from the same known settings and an enumerated font catalogue. A typical one
// builds a DIB from a pattern, lets a renderer paint over it in place, then either counts pixels
// of the line colour or compares the page with a model built from the untouched source. Tests
// change the global calendarSettings freely, since SetUp sets these fields anew and TearDown puts
// the saved record back.
class Pages : public testing::Test {
protected:
    CalendarSettings saved;
    // As a member it outlives TearDown, which still lists the folder to see that rendering left no
    // file behind.
    PrivateTempFolder temp{"pages"};

    void SetUp() override
    {
        saved = calendarSettings;
        SetDefaultSettings(&calendarSettings);
        calendarSettings.fontSize = 2;
        calendarSettings.shadowOffset = 0;
        calendarSettings.numberPosition = 0;
        calendarSettings.bold = 0;
        calendarSettings.italic = 0;
        calendarSettings.margin = 12;
        calendarSettings.horizontalLines = 1;
        calendarSettings.verticalLines = 1;
        calendarSettings.lineRed = 300;
        calendarSettings.lineGreen = 256;
        calendarSettings.lineBlue = 17;
        // Render hands the global catalogue to both renderers, so it has to be filled before the
        // first page and is freed once per test in TearDown.
        EnumerateFonts(NULL);
    }
    void TearDown() override
    {
        FreeFontCatalogue();
        calendarSettings = saved;
        std::vector<std::string> left = ListFolder(temp.folder);
        EXPECT_TRUE(left.empty()) << "a backup file was left: " << (left.empty() ? "" : left[0]);
    }
};

// Layout 0 is the picture page and any other value the semi-transparent one. The DIB is both input
// and output, so a caller that needs the source afterwards keeps its own copy. The result is 1 for
// a drawn page and 0 for a refused image.
static int Render(int layout, PackedDib *dib)
{
    return layout ? RenderSemiTransparent(&fontCatalogue, NULL, dib, &calendarSettings)
                  : RenderPictureOnTop(&fontCatalogue, NULL, dib, &calendarSettings);
}

struct Grid {
    int gridTop, cellWidth, cellHeight;
};

// Restates the grid rule apart from the renderers. At 640 x 480 with margin 12, cells are 616 / 7
// = 88 wide; layout 0 starts at 240 with cells 228 / 7 = 32 high, layout 1 at 60 with cells 408 /
// 7 = 58 high. The division drops the remainder, so spare pixels stay at the right and bottom.
static Grid GridOf(int layout, int width, int height, int m)
{
    int gridTop = layout ? height / 8 : height / 2;
    return {gridTop, (width - 2 * m) / 7, (height - m - gridTop) / 7};
}

// Pixels where the lettering may put ink.
static std::vector<bool> TextMask(int layout, int width, int height)
{
    int m = calendarSettings.margin;
    Grid g = GridOf(layout, width, height, m);
    std::vector<bool> mask((size_t)width * height, false);
    // Both corners are inclusive and the box is clipped to the page, so boxes that begin at -2 or
    // hang over an edge need no care from the caller.
    auto mark = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0 < 0 ? 0 : y0; y <= y1 && y < height; y++)
            for (int x = x0 < 0 ? 0 : x0; x <= x1 && x < width; x++)
                mask[(size_t)y * width + x] = true;
    };
    // Seven rows of seven cells, each masked 33 x 13 pixels around its centre. At 640 x 480 in
    // layout 0 the first box spans x 41 to 73 and y 250 to 262, clear of the lines at x 100 and y
    // 272. When cells are smaller than the box the masks merge: at 333 x 251 with margin 100,
    // layout 0 has cells of 19 x 3, and the whole grid goes unchecked.
    for (int r = 0; r <= 6; r++)
        for (int c = 0; c <= 6; c++) {
            int cx = m + c * g.cellWidth + 1 + g.cellWidth / 2;
            // The first row has no line above it, so its centre lacks the one pixel that the other
            // rows are moved down by.
            int cy = g.gridTop + r * g.cellHeight + (r ? 1 : 0) + g.cellHeight / 2;
            mark(cx - 16, cy - 6, cx + 16, cy + 6);
        }
    // The title starts at the page's own corner in layout 1 but at the margin's corner in layout
    // 0.
    int title = layout ? 0 : m;
    mark(title - 2, title - 2, title + 48, title + 12);
    return mask;
}

// The page as it should look before the lettering.
static Picture ExpectedPage(const Picture &src, int layout, bool withPicture)
{
    int w = src.width, h = src.height, m = calendarSettings.margin;
    Grid g = GridOf(layout, w, h, m);
    Picture page = src;
    // Halving before adding 128 keeps a channel within a byte: 0 becomes 128 and 255 becomes 128 +
    // 127 = 255. Layout 0 forgets the source here and gets it back only as the reduced picture.
    for (Rgb &c : page.pixels)
        c = layout ? Rgb{128 + c.red / 2, 128 + c.green / 2, 128 + c.blue / 2}
                   : Rgb{255, 255, 255};
    auto put = [&](int x, int y, const Rgb &c) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            page.At(x, y) = c;
    };
    if (calendarSettings.horizontalLines) {
        // Layout 0 stops its lines four pixels short of the grid at both ends, layout 1 runs them
        // the full width: 16 to 623 against 12 to 627 on the 640 page. On a page too narrow x1
        // falls below x0 and the loop draws nothing.
        int x0 = layout ? m : m + 4, x1 = layout ? w - m - 1 : w - m - 5;
        for (int k = 1; k <= 6; k++)
            for (int x = x0; x <= x1; x++)
                put(x, g.gridTop + k * g.cellHeight, lineColour);
    }
    // At 640 x 480 with margin 12 the picture is 308 x 228, pasted at (320, 12), so its last row,
    // 239, lies just above the grid. Margins wider than the page can make a size negative; the
    // model then has no picture. With odd sizes a column is left over: 701 wide and margin 7 gives
    // columns 350 to 692, and 693 stays white.
    int rw = (w - 2 * m) / 2, rh = (h - 2 * m) / 2;
    if (!layout && withPicture && rw >= 0 && rh >= 0) {
        Picture reduced = ReferenceResize(src, rw, rh);
        for (int y = 0; y < rh; y++)
            for (int x = 0; x < rw; x++)
                put(w / 2 + x, m + y, reduced.At(x, y));
    }
    if (calendarSettings.verticalLines) {
        int y0 = layout ? g.gridTop : g.gridTop + 4;
        // The same four-pixel gap as for the rows: 240 + 4 = 244 to 240 + 224 - 5 = 459 in layout
        // 0, and 60 to 465 in layout 1.
        int y1 = layout ? g.gridTop + 7 * g.cellHeight - 1 : g.gridTop + 7 * g.cellHeight - 5;
        for (int k = 1; k <= 6; k++)
            for (int y = y0; y <= y1; y++)
                put(m + k * g.cellWidth, y, lineColour);
    }
    return page;
}

// Every pixel where no text can fall must be as expected.
static void ExpectPageOutsideText(const Picture &got, const Picture &want, int layout,
                                  const std::string &label)
{
    std::vector<bool> mask = TextMask(layout, want.width, want.height);
    int wrong = 0;
    for (int y = 0; y < want.height; y++)
        for (int x = 0; x < want.width; x++) {
            if (mask[(size_t)y * want.width + x] || got.At(x, y) == want.At(x, y))
                continue;
            // Only the first five differences are printed, but the count goes on, so the final
            // check still tells how far the page is off.
            if (wrong++ < 5)
                ADD_FAILURE() << label << ": pixel (" << x << ", " << y << ") got "
                              << ToText(got.At(x, y)) << ", expected " << ToText(want.At(x, y));
        }
    EXPECT_EQ(0, wrong) << label << ": pixels that differ";
}

// The box is inclusive and not clipped, so it must lie within the picture; a box whose end is
// before its start counts 0.
static int CountLinePixels(const Picture &p, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            count += p.At(x, y) == lineColour;
    return count;
}

// Renders a striped picture of the given size; returns the page.
static Picture RenderStriped(int layout, int width, int height, int *result)
{
    PackedDib *dib = NewDib(MakePicture(width, height, StripedPattern));
    *result = Render(layout, dib);
    Picture page = DibPicture(dib);
    FreePackedDib(dib);
    return page;
}

// The 640 x 480 page with margin 12, its lines at their worked-out places.
TEST_F(Pages, Geometry640x480)
{
    // Expected places are written out as numbers, so a mistake in GridOf cannot hide one in the
    // renderer. The total is six rows of 608 pixels plus six columns of 216, less the 36 crossings
    // counted twice. Layout 1 lines reach the grid's top row and left column, giving six pixels in
    // each; layout 0 lines stop short and give none.
    struct Case {
        int layout;
        int rows[6], x0, x1;
        int columns[6], y0, y1;
        int gridTopRowLines, bottomRowLines, leftColumnLines, totalLines;
    } cases[] = {
        {0, {272, 304, 336, 368, 400, 432}, 16, 623, {100, 188, 276, 364, 452, 540}, 244, 459,
         0, 0, 0, 6 * 608 + 6 * 216 - 36},
        {1, {118, 176, 234, 292, 350, 408}, 12, 627, {100, 188, 276, 364, 452, 540}, 60, 465,
         6, 0, 6, 6 * 616 + 6 * 406 - 36},
    };
    for (const Case &c : cases) {
        int result = 0;
        Picture page = RenderStriped(c.layout, 640, 480, &result);
        EXPECT_EQ(1, result);
        std::string label = "layout " + std::to_string(c.layout);
        for (int y : c.rows) {
            // The pixels just outside both ends must not be line coloured; the count alone would
            // miss a line that runs too far.
            EXPECT_FALSE(page.At(c.x0 - 1, y) == lineColour) << label << " row " << y;
            EXPECT_EQ(c.x1 - c.x0 + 1, CountLinePixels(page, c.x0, y, c.x1, y)) << label << " row " << y;
            EXPECT_FALSE(page.At(c.x1 + 1, y) == lineColour) << label << " row " << y;
        }
        for (int x : c.columns) {
            EXPECT_FALSE(page.At(x, c.y0 - 1) == lineColour) << label << " column " << x;
            EXPECT_EQ(c.y1 - c.y0 + 1, CountLinePixels(page, x, c.y0, x, c.y1)) << label << " column " << x;
            EXPECT_FALSE(page.At(x, c.y1 + 1) == lineColour) << label << " column " << x;
        }
        // No outer frame: the grid's first and last row and column hold only
        // the crossings of the inner lines.
        int gridTop = c.layout ? 60 : 240, gridBottom = gridTop + 7 * (c.layout ? 58 : 32);
        EXPECT_EQ(c.gridTopRowLines, CountLinePixels(page, 0, gridTop, 639, gridTop)) << label;
        EXPECT_EQ(c.bottomRowLines, CountLinePixels(page, 0, gridBottom, 639, gridBottom)) << label;
        EXPECT_EQ(c.leftColumnLines, CountLinePixels(page, 12, 0, 12, 479)) << label;
        // The right edge of the grid is x = 12 + 7 * 88 = 628, one past the last pixel of the
        // layout 1 rows.
        EXPECT_EQ(0, CountLinePixels(page, 12 + 7 * 88, 0, 12 + 7 * 88, 479)) << label;
        EXPECT_EQ(c.totalLines, CountLinePixels(page, 0, 0, 639, 479)) << label;
    }
}

// Background, lines and (layout 0) the reduced picture at (W / 2, m) against
// a model of the page; in layout 0 nothing of the image survives elsewhere.
TEST_F(Pages, PageMatchesModel)
{
    struct Case {
        const char *label;
        int layout, width, height, margin, horizontal, vertical;
    } cases[] = {
        {"layout 0, both lines", 0, 640, 480, 12, 1, 1},
        {"layout 0, no lines", 0, 640, 480, 12, 0, 0},
        {"layout 0, horizontal only", 0, 640, 480, 12, 1, 0},
        {"layout 0, vertical only", 0, 640, 480, 12, 0, 1},
        {"layout 1, both lines", 1, 640, 480, 12, 1, 1},
        {"layout 1, no lines", 1, 640, 480, 12, 0, 0},
        {"layout 1, horizontal only", 1, 640, 480, 12, 1, 0},
        {"layout 1, vertical only", 1, 640, 480, 12, 0, 1},
        {"layout 0, 701x523 margin 7", 0, 701, 523, 7, 1, 1},
        {"layout 1, 701x523 margin 7", 1, 701, 523, 7, 1, 1},
        {"layout 0, margin 0", 0, 640, 480, 0, 1, 1},
        {"layout 1, margin 0", 1, 640, 480, 0, 1, 1},
        {"layout 0, 333x251 margin 100", 0, 333, 251, 100, 1, 1},
        {"layout 1, 333x251 margin 100", 1, 333, 251, 100, 1, 1},
    };
    for (const Case &c : cases) {
        calendarSettings.margin = c.margin;
        calendarSettings.horizontalLines = c.horizontal;
        calendarSettings.verticalLines = c.vertical;
        // The source is kept apart from the DIB because the renderer overwrites it, while the
        // model needs the original pixels.
        Picture src = MakePicture(c.width, c.height, StripedPattern);
        PackedDib *dib = NewDib(src);
        EXPECT_EQ(1, Render(c.layout, dib)) << c.label;
        ExpectPageOutsideText(DibPicture(dib), ExpectedPage(src, c.layout, true), c.layout, c.label);
        FreePackedDib(dib);
    }
}

// A pattern function receives only coordinates, so the colour reaches it through this variable,
// which must be set before MakePicture is called.
static Rgb uniformColour;
static Rgb Uniform(int, int) { return uniformColour; }

TEST_F(Pages, SemiTransparentLightensHalfwayToWhite)
{
    calendarSettings.horizontalLines = calendarSettings.verticalLines = 0;
    // Worked out by hand: 10 gives 128 + 5 = 133, 100 gives 178, and 127 gives 128 + 63 = 191.
    // Halving drops the lowest bit, so 0 and 1 both end at 128, and 254 and 255 both at 255.
    struct Case {
        Rgb in, out;
    } cases[] = {
        {{0, 0, 0}, {128, 128, 128}},
        {{255, 255, 255}, {255, 255, 255}},
        {{10, 100, 255}, {133, 178, 255}},
        {{1, 254, 127}, {128, 255, 191}},
    };
    for (const Case &c : cases) {
        uniformColour = c.in;
        PackedDib *dib = NewDib(MakePicture(200, 150, Uniform));
        EXPECT_EQ(1, RenderSemiTransparent(&fontCatalogue, NULL, dib, &calendarSettings));
        Picture want = MakePicture(200, 150, Uniform);
        for (Rgb &pixel : want.pixels)
            pixel = c.out;
        ExpectPageOutsideText(DibPicture(dib), want, 1, "from " + ToText(c.in));
        FreePackedDib(dib);
    }
}

// Where the line extents hold no pixel nothing of the line colour appears;
// one pixel more and the lines come back.
TEST_F(Pages, LineExtentsAtTheirLimits)
{
    // A layout 0 row holds W - 2m - 8 pixels: 32 wide gives 0 and 33 gives 1, times six lines. A
    // layout 0 column holds 7 cells less 8 pixels, so cell height 1 gives none and height 2 gives
    // 6. Layout 1 has no gaps: 25 wide gives one pixel a row, and cell height 1 gives 7 a column.
    struct Case {
        const char *label;
        int layout, width, height, horizontal, vertical, wantLinePixels;
    } cases[] = {
        {"layout 0, 2m + 8 wide", 0, 32, 480, 1, 0, 0},
        {"layout 0, 2m + 9 wide", 0, 33, 480, 1, 0, 6},
        {"layout 1, 2m wide", 1, 24, 480, 1, 0, 0},
        {"layout 1, 2m + 1 wide", 1, 25, 480, 1, 0, 6},
        {"layout 0, cell height 1", 0, 640, 40, 0, 1, 0},
        {"layout 0, cell height 2", 0, 640, 52, 0, 1, 6 * 6},
        {"layout 1, cell height 0", 1, 640, 19, 0, 1, 0},
        {"layout 1, cell height 1", 1, 640, 22, 0, 1, 6 * 7},
        {"layout 0, lines off", 0, 640, 480, 0, 0, 0},
        {"layout 1, lines off", 1, 640, 480, 0, 0, 0},
        {"layout 0, narrower than the margins", 0, 20, 480, 1, 0, 0},
        {"layout 1, narrower than the margins", 1, 20, 480, 1, 0, 0},
    };
    for (const Case &c : cases) {
        calendarSettings.horizontalLines = c.horizontal;
        calendarSettings.verticalLines = c.vertical;
        int result = 0;
        Picture page = RenderStriped(c.layout, c.width, c.height, &result);
        // A page with no room for lines still counts as drawn; only an image that cannot be
        // addressed is refused.
        EXPECT_EQ(1, result) << c.label;
        EXPECT_EQ(c.wantLinePixels, CountLinePixels(page, 0, 0, c.width - 1, c.height - 1)) << c.label;
    }
}

// Images the accessors cannot address safely, and images that are not
// 24-bit, are refused by both renderers without a byte changed.
TEST_F(Pages, UndrawableImagesAreLeftAlone)
{
    // Offsets are bytes into the BITMAPINFOHEADER: 0 is its size, 4 the width, 8 the height, 16
    // the compression and 32 the number of colours used. Each of these is four bytes wide, as the
    // copy below expects.
    struct Field {
        int offset;
        DWORD value;
    };
    // The large sizes aim at 32-bit arithmetic. A width of 0x55555555 makes 0xFFFFFFFF bytes of
    // pixels, so a little padding wraps the sum round to a small number. A height of 0x02000000
    // with rows of 112 bytes makes 0xE0000000 bytes, past what a signed 32-bit size can hold.
    struct Case {
        const char *label;
        int bitCount;
        std::vector<Field> fields;   // header fields written over the allocated ones
    } cases[] = {
        {"1-bit", 1, {}},
        {"4-bit", 4, {}},
        {"8-bit", 8, {}},
        {"16-bit", 16, {}},
        {"32-bit", 32, {}},
        {"core header size 12", 24, {{0, 12}}},
        {"header size 108", 24, {{0, 108}}},
        {"header size 124", 24, {{0, 124}}},
        {"width 0", 24, {{4, 0}}},
        {"width -37", 24, {{4, (DWORD)-37}}},
        {"height 0", 24, {{8, 0}}},
        {"top-down, height -23", 24, {{8, (DWORD)-23}}},
        {"run-length compressed", 24, {{16, BI_RLE8}}},
        {"bit fields", 24, {{16, BI_BITFIELDS}}},
        {"colour table of 2", 24, {{32, 2}}},
        {"row buffer past 31 bits, one row", 24, {{4, 0x2AAAAA8A}, {8, 1}}},
        {"row buffer wrapping round to 99 bytes", 24, {{4, 0x55555555}, {8, 1}}},
        {"width 0x7FFFFFFF", 24, {{4, 0x7FFFFFFF}}},
        {"pixel block past 31 bits", 24, {{8, 0x02000000}}},
        {"height 0x7FFFFFFF", 24, {{8, 0x7FFFFFFF}}},
    };
    for (int layout = 0; layout <= 1; layout++)
        for (const Case &c : cases) {
            PackedDib *dib = AllocPackedDib(37, 23, c.bitCount);
            // The size has to be read while the header is still true; after the fields are
            // overwritten it would no longer match the memory allocated.
            DWORD size = PackedDibSize(dib);
            // Everything after the 40-byte header, colour table included, gets bytes that differ
            // from their neighbours, so a stray write or a shifted copy is likely to show.
            for (DWORD i = 40; i < size; i++)
                dib[i] = (BYTE)(i * 7 + 3);
            for (const Field &field : c.fields)
                memcpy(dib + field.offset, &field.value, 4);
            std::vector<unsigned char> before(dib, dib + size);
            std::string label = std::string(c.label) + ", layout " + std::to_string(layout);
            EXPECT_EQ(0, Render(layout, dib)) << label;
            EXPECT_TRUE(std::vector<unsigned char>(dib, dib + size) == before) << label << ": changed";
            FreePackedDib(dib);
        }
    EXPECT_EQ(0, RenderPictureOnTop(&fontCatalogue, NULL, NULL, &calendarSettings));
    EXPECT_EQ(0, RenderSemiTransparent(&fontCatalogue, NULL, NULL, &calendarSettings));
}

// Far wider than the reduction's fixed working rows.
TEST_F(Pages, PanoramaPages)
{
    for (int layout = 0; layout <= 1; layout++) {
        // In layout 0 the reduced picture is 19988 x 48. Cells are only 6 pixels high there, so
        // the text masks merge into upright strips 33 wide, but with cells 5710 wide nearly all of
        // the page is still compared.
        Picture src = MakePicture(40000, 120, StripedPattern);
        PackedDib *dib = NewDib(src);
        EXPECT_EQ(1, Render(layout, dib));
        std::string label = "40000x120, layout " + std::to_string(layout);
        ExpectPageOutsideText(DibPicture(dib), ExpectedPage(src, layout, true), layout, label);
        FreePackedDib(dib);
    }
}

// Without a temporary folder there is no reduced picture: the page is drawn
// white where it would have been, not black.
TEST_F(Pages, NoTempFolderGivesPageWithoutPicture)
{
    // Nothing creates this subfolder, so no backup file can be opened in it. The renderer must
    // still return 1.
    RedirectTempFolder(temp.folder + "missing\\");
    Picture src = MakePicture(640, 480, StripedPattern);
    PackedDib *dib = NewDib(src);
    EXPECT_EQ(1, RenderPictureOnTop(&fontCatalogue, NULL, dib, &calendarSettings));
    ExpectPageOutsideText(DibPicture(dib), ExpectedPage(src, 0, false), 0, "no temp folder");
    FreePackedDib(dib);
    RedirectTempFolder(temp.folder);
}

TEST_F(Pages, WaitCursorIsPutBack)
{
    // A cross differs from both the arrow and the wait cursor, so a renderer that merely set the
    // arrow at the end would be noticed.
    HCURSOR cross = LoadCursor(NULL, IDC_CROSS);
    HCURSOR before = SetCursor(cross);
    // ShowCursor returns the counter after its change, so hiding once and adding 1 reads the old
    // value: 0 gives -1, then 0 again. The call with TRUE undoes the step, and the same pair reads
    // the counter after rendering.
    int count = ShowCursor(FALSE) + 1;
    ShowCursor(TRUE);
    int result = 0;
    RenderStriped(0, 640, 480, &result);
    EXPECT_EQ(1, result);
    EXPECT_EQ(cross, GetCursor());
    EXPECT_EQ(count, ShowCursor(FALSE) + 1);
    ShowCursor(TRUE);
    SetCursor(before);
}

TEST_F(Pages, EqualCallsGiveEqualPages)
{
    for (int layout = 0; layout <= 1; layout++) {
        Picture src = MakePicture(371, 233, StripedPattern);
        // Two DIBs from one source, since a second call on the first would start from a finished
        // page. Equal bytes show that the second page takes nothing from the state the first call
        // leaves behind.
        PackedDib *first = NewDib(src);
        PackedDib *second = NewDib(src);
        EXPECT_EQ(1, Render(layout, first));
        EXPECT_EQ(1, Render(layout, second));
        EXPECT_TRUE(DibBytes(first) == DibBytes(second)) << "layout " << layout;
        FreePackedDib(first);
        FreePackedDib(second);
    }
}
