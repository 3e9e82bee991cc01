// AutoSize's pages through the DLL, as a host calls it: at aspects from
// 1 : 3 to 3 : 1, in the three page kinds, both languages, bold, italic and
// the title's year, with September (the longest month name) and a shadow.
// Every text and its shadow stays inside its cell's interior or the title's
// area: no ink on a cell's border (so no text meets a grid line or the text
// next door), none outside the cells and the title's area, the photo's
// pixels untouched. The wall page's photo covers its upper half.
//
// The picture is one flat grey, the shadow a darker grey and the lines
// green, so any pixel that differs from the page's background is ink, and
// the title's blue ink tells itself apart from the rest.
#include "calendar/auto_size.h"
#include "calendar/lettering.h"
#include "calendar/page_parts.h"
#include "calendar/stamp.h"
#include "settings/settings.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <sstream>
#include <string.h>

namespace {

const Rgb photoGrey = {180, 180, 180}, lightenedGrey = {218, 218, 218}, white = {255, 255, 255};
const Rgb lineGreen = {0, 160, 0};

enum Kind { Quarter, TopHalf, Semi };

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The page as the layouts place it, margin from the shorter side.
struct Layout {
    int m, gridTop, cw, ch;
    Rect title, photo;
};

Layout LayoutOf(int kind, int w, int h)
{
    Layout l;
    l.m = (w < h ? w : h) / 50;
    int m = l.m;
    if (kind == Semi) {
        l.gridTop = h / 8;
        l.title = {0, 0, w, l.gridTop};
        l.photo = {0, 0, 0, 0};
    } else if (kind == TopHalf) {
        l.gridTop = h / 2 + (h - m - h / 2) / 8;
        l.title = {m, h / 2, w - m, l.gridTop};
        l.photo = {m, m, w - m, h / 2};
    } else {
        l.gridTop = h / 2;
        l.title = {m, m, w / 2, h / 2};
        l.photo = {w / 2, m, w / 2 + (w - 2 * m) / 2, m + (h - 2 * m) / 2};
    }
    l.cw = (w - 2 * m) / 7;
    l.ch = (h - m - l.gridTop) / 7;
    return l;
}

Rect CellInterior(const Layout &l, int column, int row)
{
    int x = l.m + column * l.cw, y = l.gridTop + row * l.ch;
    return {x + 1, y + (row ? 1 : 0), x + l.cw, y + l.ch};
}

bool IsBlueInk(const Rgb &c)
{
    return c.blue > c.red + 8 && c.blue > c.green + 8;
}

struct PageCase {
    int width, height, kind, language, bold, italic, titleYear;
};

std::string Label(const PageCase &c)
{
    static const char *const kinds[] = {"quarter", "top half", "semi"};
    std::ostringstream s;
    s << c.width << "x" << c.height << " " << kinds[c.kind] << (c.language ? " kanji" : " en")
      << (c.bold ? " bold" : "") << (c.italic ? " italic" : "") << (c.titleYear ? " +year" : "");
    return s.str();
}

class AutoSizePages : public RobustHostTest {
protected:
    void SetUp() override { OpenHost("autosize"); }
    void TearDown() override { CloseHost(); }

    void Write(const PageCase &c)
    {
        CalendarSettings record = DefaultRecord();
        record.layout = c.kind == Semi ? 1 : 0;
        record.year = 2027;
        record.month = 9;
        record.language = c.language;
        record.bold = c.bold;
        record.italic = c.italic;
        record.fontSize = 100;  // AutoSize ignores the stored sizes
        record.margin = 1;
        record.shadowOffset = 3;
        record.shadowBlur = 2;
        record.shadowRed = record.shadowGreen = record.shadowBlue = 90;
        record.horizontalLines = record.verticalLines = 1;
        record.lineRed = lineGreen.red;
        record.lineGreen = lineGreen.green;
        record.lineBlue = lineGreen.blue;
        record.numberPosition = 0;
        std::vector<BYTE> bytes = RecordBytes(record);
        ASSERT_TRUE(WriteSettingsBytes(folder, bytes.data(), bytes.size()));
        std::string ini = "[Calendar]\r\nAutoSize=1\r\n";
        ini += c.titleYear ? "TitleYear=1\r\n" : "";
        ini += c.kind == TopHalf ? "PhotoArea=TopHalf\r\n" : "";
        ASSERT_TRUE(WriteFileBytes(folder + "kv_calen.ini", ini.data(), ini.size()));
    }
    Picture Paint(const PageCase &c)
    {
        PackedDib *dib = NewDib(MakePicture(c.width, c.height, [](int, int) { return photoGrey; }));
        EXPECT_EQ(1, GuardedFilterProc(&plugin, host, dib, 0, folder.c_str()));
        Picture page = DibPicture(dib);
        FreePackedDib(dib);
        return page;
    }
};

// The first pixel that breaks the page's rules, or "".
std::string FirstFault(const Picture &p, int kind)
{
    Layout l = LayoutOf(kind, p.width, p.height);
    int gridBottom = l.gridTop + 7 * l.ch, gridRight = l.m + 7 * l.cw;
    int titleInk = 0;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            const Rgb &c = p.At(x, y);
            Rgb background = kind == Semi ? lightenedGrey : l.photo.Holds(x, y) ? photoGrey : white;
            bool inGrid = x >= l.m && x < gridRight && y >= l.gridTop && y < gridBottom;
            bool border = inGrid && ((x - l.m) % l.cw == 0 || (y - l.gridTop) % l.ch == 0);
            std::ostringstream where;
            where << "(" << x << ", " << y << ") " << c;
            if (border) {
                if (c != background && c != lineGreen)
                    return "ink on a cell's border at " + where.str();
                continue;
            }
            if (c == background || c == lineGreen)  // lines run on into the margins
                continue;
            if (l.title.Holds(x, y)) {
                titleInk += IsBlueInk(c);
                continue;
            }
            if (!inGrid)
                return "ink outside the cells and the title at " + where.str();
            if (IsBlueInk(c))
                return "the title's ink in the grid at " + where.str();
        }
    return titleInk ? "" : "no title";
}

// Cells that should hold ink and hold none: the header's seven and the
// 30 days of September 2027 (a Wednesday first).
std::string EmptyCell(const Picture &p, int kind)
{
    Layout l = LayoutOf(kind, p.width, p.height);
    Rgb background = kind == Semi ? lightenedGrey : white;
    for (int cell = 0; cell < 7 + 30; cell++) {
        int column = cell < 7 ? cell : (cell - 7 + 3) % 7;
        int row = cell < 7 ? 0 : (cell - 7 + 3) / 7 + 1;
        Rect r = CellInterior(l, column, row);
        bool inked = false;
        for (int y = r.top; y < r.bottom && !inked; y++)
            for (int x = r.left; x < r.right && !inked; x++)
                inked = p.At(x, y) != background && p.At(x, y) != lineGreen;
        if (!inked)
            return "cell " + std::to_string(column) + "," + std::to_string(row) + " is empty";
    }
    return "";
}

}  // namespace

TEST_F(AutoSizePages, EveryTextInsideItsCellAtEveryAspect)
{
    const int sizes[][2] = {{360, 1080}, {540, 960}, {720, 720}, {900, 600}, {1200, 400}};
    int variant = 0;
    for (const auto &size : sizes)
        for (int kind = Quarter; kind <= Semi; kind++)
            for (int language = 0; language <= 1; language++, variant++) {
                PageCase c = {size[0], size[1], kind, language, variant % 2, variant / 2 % 2,
                              variant / 3 % 2};
                Write(c);
                Picture page = Paint(c);
                EXPECT_EQ("", FirstFault(page, kind)) << Label(c);
                EXPECT_EQ("", EmptyCell(page, kind)) << Label(c);
            }
}

// The wall page's photo covers the upper half within the margin wherever
// the picture's shape: a picture with a frame of another colour shows none
// of the frame once it is cropped to cover, and the rest of the page is
// white outside the grid's band.
TEST_F(AutoSizePages, WallPhotoCoversTheUpperHalf)
{
    struct Case {
        const char *label;
        int width, height;
    } cases[] = {
        {"portrait 2 : 3", 400, 600},
        {"landscape 3 : 2", 600, 400},
        {"odd 37 x 123", 37, 123},
    };
    for (const Case &c : cases) {
        PageCase page = {c.width, c.height, TopHalf, 0, 0, 0, 0};
        Write(page);
        Picture got = Paint(page);
        Layout l = LayoutOf(TopHalf, c.width, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++) {
                bool photo = l.photo.Holds(x, y);
                bool margin = x < l.m || x >= c.width - l.m || y < l.m;
                if ((photo && got.At(x, y) != photoGrey) || (margin && got.At(x, y) != white))
                    wrong++;
            }
        EXPECT_EQ(0, wrong) << c.label;
    }
}

// Pictures of extreme shapes within the plug-in's limits: through the DLL
// no box comes up (the watchdog fails the test for any), and in the
// lettering every text is built once, small enough for its cell, however
// tall the picture: 30 days, 7 names and the title, each with its shadow.
TEST_F(AutoSizePages, ExtremeShapesStampEachTextOnce)
{
    struct Case {
        const char *label;
        int width, height, layout;
    } cases[] = {
        {"200 x 65,535", 200, 65535, 0},
        {"20 x 200,000", 20, 200000, 0},
        {"20 x 200,000, semi-transparent", 20, 200000, 1},
        {"65,535 x 30", 65535, 30, 0},
    };
    EnumerateFonts(host);
    for (const Case &c : cases) {
        PageCase page = {c.width, c.height, c.layout ? Semi : Quarter, 0, 0, 0, 1};
        Write(page);
        Paint(page);

        CalendarSettings record = DefaultRecord();
        record.layout = c.layout;
        record.year = 2027;
        record.month = 9;
        FitLettering(&fontCatalogue, &record, NULL, c.width, c.height);
        PageGeometry g;
        WorkOutPageGeometry(c.width, c.height, PageKindOf(&record, NULL), record.margin, &g);
        EXPECT_LE(record.fontSize, g.cellHeight > 2 ? g.cellHeight : 2) << c.label;
        PackedDib *dib = NewDib(MakePicture(c.width, c.height, [](int, int) { return white; }));
        EXPECT_EQ(2 * (30 + 7 + 1),
                  DrawLettering(&fontCatalogue, host, dib, &record, &g, g.titleLeft, g.titleTop))
            << c.label;
        FreePackedDib(dib);
    }
    FreeFontCatalogue();
}

// A text whose raster would land wholly off the picture is neither built
// nor blended; one that reaches it by a pixel is.
TEST_F(AutoSizePages, TextsOffThePictureAreNotBuilt)
{
    struct Case {
        const char *label;
        int x, y, boxWidth, boxHeight, corner;
        int want;
    } cases[] = {
        {"box right of the picture", 60, 5, 20, 20, 0, 0},
        {"centred text reaching in from the right", 40, 5, 20, 20, 0, 1},
        {"box below the picture", 5, 50, 20, 20, 0, 0},
        {"corner far left", -500, 5, 0, 0, 1, 0},
        {"corner far above", 5, -500, 0, 0, 1, 0},
        {"negative box far left", -300, 5, -25, 20, 0, 0},
        {"box over the left edge", -10, 5, 20, 20, 0, 1},
        {"corner on the picture", 39, 29, 0, 0, 1, 1},
    };
    EnumerateFonts(host);
    CalendarSettings record = DefaultRecord();
    record.fontSize = 24;
    for (const Case &c : cases) {
        record.numberPosition = c.corner;
        PackedDib *dib = NewDib(MakePicture(40, 30, [](int, int) { return white; }));
        EXPECT_EQ(c.want, StampText(&fontCatalogue, host, dib, &record, "28", c.x, c.y,
                                    c.boxWidth, c.boxHeight, 0, 0, 0, 0))
            << c.label;
        FreePackedDib(dib);
    }
    FreeFontCatalogue();
}
