// Whole pages through the DLL with kv_calen.ini beside the settings file:
// Japan's holidays in red with blue Saturdays (Golden Week 2027), list
// files named relative to the settings folder or by a full path, and the
// sizes AutoSize gives a photo-sized page. Day cells are read on a white
// picture-on-top page without shadows or lines, numbers at their cells'
// top-left, so that every cell's ink is its number's alone.
#include "calendar/page_parts.h"
#include "calendar/pages.h"
#include "calendar/auto_size.h"
#include "calendar/page_extras.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include "text/font_catalogue.h"
#include <gtest/gtest.h>
#include <string.h>
#include <set>

namespace {

enum Ink { NoInk, Black, Red, Blue };
const char *const inkNames[] = {"no ink", "black", "red", "blue"};

// The dominant kind of ink in a rectangle: red or blue when any pixel is
// clearly so, black when there is only grey, none when all is white.
Ink CellInk(const Picture &page, int x0, int y0, int x1, int y1)
{
    int reddish = 0, bluish = 0, other = 0;
    for (int y = y0; y < y1 && y < page.height; y++)
        for (int x = x0; x < x1 && x < page.width; x++) {
            const Rgb &c = page.At(x, y);
            reddish += c.red > c.green + 60 && c.red > c.blue + 60;
            bluish += c.blue > c.red + 60 && c.blue > c.green + 60;
            other += c.red != 255 || c.green != 255 || c.blue != 255;
        }
    if (reddish && bluish)
        return NoInk;  // never expected: shows as a mismatch
    return reddish ? Red : bluish ? Blue : other ? Black : NoInk;
}

class HolidayPages : public RobustHostTest {
protected:
    void SetUp() override { OpenHost("holpages"); }
    void TearDown() override { CloseHost(); }

    CalendarSettings Record(int year, int month, int language)
    {
        CalendarSettings record = DefaultRecord();
        record.year = year;
        record.month = month;
        record.language = language;
        record.shadowOffset = 0;
        record.numberPosition = 1;
        record.horizontalLines = 0;
        record.verticalLines = 0;
        return record;
    }
    void Write(const CalendarSettings &record, const std::string &ini)
    {
        std::vector<BYTE> bytes = RecordBytes(record);
        ASSERT_TRUE(WriteSettingsBytes(folder, bytes.data(), bytes.size()));
        ASSERT_TRUE(WriteFileBytes(folder + "kv_calen.ini", ini.data(), ini.size()));
    }
    Picture Paint(int width, int height)
    {
        PackedDib *dib = NewDib(MakePicture(width, height, StripedPattern));
        EXPECT_EQ(1, GuardedFilterProc(&plugin, host, dib, 0, folder.c_str()));
        Picture page = DibPicture(dib);
        FreePackedDib(dib);
        return page;
    }
    // The ink of every day's cell of a month whose first falls in firstColumn.
    std::vector<Ink> DayInks(const Picture &page, int margin, int firstColumn, int days)
    {
        PackedDib *probe = NewDib(MakePicture(page.width, page.height, StripedPattern));
        PageGeometry g;
        WorkOutGeometry(probe, 2, margin, &g);
        FreePackedDib(probe);
        std::vector<Ink> inks;
        for (int day = 1; day <= days; day++) {
            int cell = firstColumn + day - 1, column = cell % 7, row = cell / 7 + 1;
            int x = g.margin + column * g.cellWidth + 1, y = g.gridTop + row * g.cellHeight + 1;
            inks.push_back(CellInk(page, x, y, x + g.cellWidth - 2, y + g.cellHeight - 2));
        }
        return inks;
    }
};

std::string Mismatches(const std::vector<Ink> &got, const std::set<int> &red,
                       const std::set<int> &blue)
{
    std::string out;
    for (size_t i = 0; i < got.size(); i++) {
        int day = (int)i + 1;
        Ink want = red.count(day) ? Red : blue.count(day) ? Blue : Black;
        if (got[i] != want)
            out += " day " + std::to_string(day) + " " + inkNames[got[i]] + ", want " +
                   inkNames[want] + ";";
    }
    return out;
}

}  // namespace

// Golden Week 2027: Showa Day on Thursday 29 April, then Constitution Day,
// Greenery Day and Children's Day on 3-5 May; Saturdays blue.
TEST_F(HolidayPages, GoldenWeek2027InRedWithBlueSaturdays)
{
    struct Case {
        const char *label;
        int month, language, firstColumn, days;
        std::set<int> red, blue;
    } cases[] = {
        {"April, kanji", 4, 1, 4, 30, {4, 11, 18, 25, 29}, {3, 10, 17, 24}},
        {"May, kanji", 5, 1, 6, 31, {2, 3, 4, 5, 9, 16, 23, 30}, {1, 8, 15, 22, 29}},
        {"May, English", 5, 0, 6, 31, {2, 3, 4, 5, 9, 16, 23, 30}, {1, 8, 15, 22, 29}},
    };
    for (const Case &c : cases) {
        CalendarSettings record = Record(2027, c.month, c.language);
        Write(record, "[Calendar]\nHolidays=jp\nSaturdayColour=0,0,255\n");
        Picture page = Paint(700, 520);
        EXPECT_EQ("", Mismatches(DayInks(page, record.margin, c.firstColumn, c.days), c.red, c.blue))
            << c.label;
    }
}

// Lists named relative to the settings folder, by a full path, with the
// built-in holidays, with a source that cannot be read; and a source that is
// a folder. August 2027 begins on a Sunday.
TEST_F(HolidayPages, ListFilesThroughTheIni)
{
    std::string list = "# holidays\n2027-08-02 one day\n08-20 every year\n2026-08-03 not this year\n";
    ASSERT_TRUE(WriteFileBytes(folder + "list.txt", list.data(), list.size()));
    std::string other = MakeTempFolder("holpages_other");
    ASSERT_TRUE(WriteFileBytes(other + "elsewhere.txt", "2027-08-13\n", 11));
    CreateDirectoryA((folder + "folder.txt").c_str(), NULL);
    std::set<int> sundays = {1, 8, 15, 22, 29};
    struct Case {
        const char *label;
        std::string holidays;
        std::set<int> extra;
    } cases[] = {
        {"relative name", "list.txt", {2, 20}},
        {"full path", other + "elsewhere.txt", {13}},
        {"both, blanks around", " list.txt , " + other + "elsewhere.txt ", {2, 13, 20}},
        {"with Japan's (Mountain Day, 11 August)", "jp,list.txt", {2, 11, 20}},
        {"a missing list is skipped", "missing.txt,list.txt", {2, 20}},
        {"a folder reads as nothing", "folder.txt", {}},
        {"a name of 300 bytes", std::string(300, 'n') + ".txt,list.txt", {2, 20}},
    };
    for (const Case &c : cases) {
        CalendarSettings record = Record(2027, 8, 0);
        Write(record, "[Calendar]\nHolidays=" + c.holidays + "\n");
        std::set<int> red = sundays;
        red.insert(c.extra.begin(), c.extra.end());
        Picture page = Paint(700, 520);
        EXPECT_EQ("", Mismatches(DayInks(page, record.margin, 0, 31), red, {})) << c.label;
    }
    RemoveFolder(other);
}

// With AutoSize the DLL paints what the renderer paints with the page's
// sizes put into the record: beyond the record's range where the page is
// tall and at the minimum where it is tiny; the stored sizes are ignored.
TEST_F(HolidayPages, AutoSizeLettersForThePage)
{
    struct Case {
        const char *label;
        int width, height, layout;
    } cases[] = {
        {"portrait, 4000 high", 900, 4000, 0},
        {"8000 high: 400-pixel lettering", 1200, 8000, 0},
        {"semi-transparent, 2500 high", 1600, 2500, 1},
        {"tiny", 60, 30, 0},
    };
    EnumerateFonts(host);
    for (const Case &c : cases) {
        CalendarSettings record = DefaultRecord();
        record.layout = c.layout;
        record.fontSize = 50;
        record.margin = 3;
        record.shadowOffset = 5;
        Write(record, "[Calendar]\nAutoSize=1\n");
        Picture got = Paint(c.width, c.height);

        CalendarSettings sized = record;
        FitLettering(&fontCatalogue, &sized, NULL, c.width, c.height);
        PackedDib *dib = NewDib(MakePicture(c.width, c.height, StripedPattern));
        if (c.layout == 0)
            RenderPictureOnTop(&fontCatalogue, host, dib, &sized);
        else
            RenderSemiTransparent(&fontCatalogue, host, dib, &sized);
        Picture want = DibPicture(dib);
        FreePackedDib(dib);
        EXPECT_EQ("", FirstDifference(got, want)) << c.label;
        if (c.layout == 0) {  // the blue title at the margin, left of the picture
            EXPECT_EQ(Blue, CellInk(got, sized.margin, sized.margin, c.width / 2,
                                    sized.margin + sized.fontSize)) << c.label;
        }
    }
    FreeFontCatalogue();
}
