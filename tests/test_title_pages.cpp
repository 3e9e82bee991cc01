// The month title through the DLL with kv_calen.ini beside the settings
// file: its ink from TitleColour (the design's blue without it) on both
// picture-on-top pages, and on the wall page with AutoSize a title that
// stands out from the day numbers, measured by the lettered heights. The
// pages have no shadows or lines, so that every inked pixel below the photo
// is a letter's.
#include "calendar/page_geometry.h"
#include "calendar/page_parts.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

bool Inked(const Rgb &c)
{
    return 255 * 3 - (c.red + c.green + c.blue) > 150;
}

bool Near(const Rgb &c, int red, int green, int blue)
{
    return abs(c.red - red) < 40 && abs(c.green - green) < 40 && abs(c.blue - blue) < 40;
}

// The rows [top, bottom) of a rectangle's inked pixels; top == bottom when none.
struct InkRows {
    int top, bottom;
};

InkRows RowsInked(const Picture &page, int x0, int y0, int x1, int y1)
{
    InkRows rows = {0, 0};
    bool any = false;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (Inked(page.At(x, y))) {
                if (!any)
                    rows.top = y;
                any = true;
                rows.bottom = y + 1;
                break;
            }
    return rows;
}

class TitlePages : public RobustHostTest {
protected:
    void SetUp() override { OpenHost("titlepages"); }
    void TearDown() override { CloseHost(); }

    Picture Paint(int month, const std::string &ini, int width, int height)
    {
        CalendarSettings record = DefaultRecord();
        record.year = 2027;
        record.month = month;
        record.shadowOffset = 0;
        record.horizontalLines = 0;
        record.verticalLines = 0;
        std::vector<BYTE> bytes = RecordBytes(record);
        EXPECT_TRUE(WriteSettingsBytes(folder, bytes.data(), bytes.size()));
        EXPECT_TRUE(WriteFileBytes(folder + "kv_calen.ini", ini.data(), ini.size()));
        PackedDib *dib = NewDib(MakePicture(width, height, StripedPattern));
        EXPECT_EQ(1, GuardedFilterProc(&plugin, host, dib, 0, folder.c_str()));
        Picture page = DibPicture(dib);
        FreePackedDib(dib);
        return page;
    }
};

}  // namespace

// The title's pixels take TitleColour's ink; none are left in the design's
// blue. Without the key (or with the blue spelt out) the title is blue.
// The title's area: the wall page's band under the photo, or the quarter
// page's upper left quarter (the photo is in the upper right).
TEST_F(TitlePages, TitleColourInksTheTitle)
{
    struct Case {
        const char *label;
        const char *ini;
        int wall;
        Rgb want;
    } cases[] = {
        {"quarter page, the design's blue", "[Calendar]\n", 0, {0, 0, 255}},
        {"quarter page, blue spelt out", "[Calendar]\nTitleColour=0,0,255\n", 0, {0, 0, 255}},
        {"quarter page, green", "[Calendar]\nTitleColour=0,150,60\n", 0, {0, 150, 60}},
        {"wall page, dark red", "[Calendar]\nPhotoArea=TopHalf\nTitleColour=150,0,20\n", 1,
         {150, 0, 20}},
        {"wall page with AutoSize, black", "[Calendar]\nPhotoArea=TopHalf\nAutoSize=1\n"
                                           "TitleColour=0,0,0\n", 1, {0, 0, 0}},
        {"a locale's title, orange", "[Calendar]\nLocale=fr-FR\nTitleColour=230,120,0\n", 0,
         {230, 120, 0}},
    };
    for (const Case &c : cases) {
        Picture page = Paint(3, c.ini, 640, 480);
        int x0 = 0, y0 = 0, x1 = page.width / 2, y1 = page.height / 4;
        if (c.wall) {
            x0 = 0;
            x1 = page.width;
            y0 = page.height / 2;
            y1 = page.height / 2 + page.height / 16;
        }
        int want = 0, blue = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const Rgb &p = page.At(x, y);
                want += Near(p, c.want.red, c.want.green, c.want.blue);
                blue += p.blue > 200 && p.red < 60 && p.green < 60;
            }
        EXPECT_GT(want, 100) << c.label << ": title pixels in the ink, got " << want;
        if (c.want.blue < 200) {
            EXPECT_EQ(0, blue) << c.label << ": pixels left in the design's blue";
        }
    }
}

// On the wall page with AutoSize the title's lettered height is at least
// one and a half times the tallest day number's, for months with and
// without descenders, on portrait and landscape pages; on the quarter page
// with AutoSize the title stays the day numbers' size.
TEST_F(TitlePages, WallTitleStandsOutFromTheDayNumbers)
{
    struct Case {
        const char *label;
        int month, width, height;
        const char *ini;
        double least, most;  // the ratio title / day numbers
    } cases[] = {
        {"March on A4 at 150 dpi", 3, 1240, 1754, "PhotoArea=TopHalf\nAutoSize=1\n", 1.5, 2.5},
        {"July on A4 at 150 dpi", 7, 1240, 1754, "PhotoArea=TopHalf\nAutoSize=1\n", 1.5, 2.5},
        {"February, landscape", 2, 1754, 1240, "PhotoArea=TopHalf\nAutoSize=1\n", 1.5, 2.5},
        {"November, small page", 11, 600, 800, "PhotoArea=TopHalf\nAutoSize=1\n", 1.5, 2.5},
        {"with the year", 3, 1240, 1754, "PhotoArea=TopHalf\nAutoSize=1\nTitleYear=1\n", 1.5,
         2.5},
        {"the quarter page keeps one size", 3, 1240, 1754, "AutoSize=1\n", 0.9, 1.3},
    };
    for (const Case &c : cases) {
        std::string ini = std::string("[Calendar]\n") + c.ini;
        Picture page = Paint(c.month, ini, c.width, c.height);
        int wall = strstr(c.ini, "TopHalf") != NULL;
        int side = c.width < c.height ? c.width : c.height;
        PageGeometry g;
        WorkOutPageGeometry(c.width, c.height, wall ? PageTopHalf : PageQuarter, side / 50, &g);
        InkRows title = RowsInked(page, g.titleLeft, g.titleTop, g.titleRight, g.titleBottom);
        if (!wall)
            title = RowsInked(page, g.margin, g.margin, c.width / 2, g.gridTop);
        int numbers = 0;
        for (int row = 1; row < 7; row++)
            for (int column = 0; column < 7; column++) {
                int x = g.margin + column * g.cellWidth + 1, y = g.gridTop + row * g.cellHeight + 1;
                InkRows cell = RowsInked(page, x, y, x + g.cellWidth - 2, y + g.cellHeight - 2);
                if (cell.bottom - cell.top > numbers)
                    numbers = cell.bottom - cell.top;
            }
        ASSERT_GT(numbers, 0) << c.label << ": no day numbers found";
        double ratio = (double)(title.bottom - title.top) / numbers;
        EXPECT_TRUE(ratio >= c.least && ratio <= c.most)
            << c.label << ": title " << title.bottom - title.top << " px, day numbers " << numbers
            << " px, ratio " << ratio << ", want " << c.least << "-" << c.most;
    }
}
