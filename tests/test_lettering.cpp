// The calendar lettering on a 640 x 480 white page with the picture-on-top
// geometry (gridTop 240, cellWidth 88, cellHeight 32, margin 12). Each page
// is compared pixel for pixel with a reference page stamped text by text at
// boxes worked out here from known first weekdays; the ink colours are also
// checked on their own, box by box.
#include "calendar/lettering.h"
#include "calendar/stamp.h"
#include "settings/settings.h"
#include "text/font_catalogue.h"
#include "tests/support/picture_reference.h"
#include "tests/support/rgb.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// Draws day numbers, weekday names and month titles on white pages and checks where they land and
// in which colour. Box helpers turn a first weekday and a day count into a list of expected texts,
// ReferencePage stamps that list, and FirstDifference compares the result with the page the
// lettering functions drew. Both sides read the global calendarSettings and fontCatalogue, so a
// test must change its settings before it makes either page. Since both pages also rest on
// StampText, Count looks at the drawn pixels directly and so catches a wrong colour on its own.
const int pageWidth = 640, pageHeight = 480;
// Seven columns end at 12 + 7 * 88 = 628, which leaves 12 pixels on the right as well; the header
// and six week rows end at 240 + 7 * 32 = 464, inside the page.
const int gridTop = 240, cellWidth = 88, cellHeight = 32, margin = 12;
// The 3 * pageWidth is three bytes a pixel, 1920 in all. That is already a multiple of four, as
// DIB rows must be; another page width could need rounding up here.
const PageGeometry geometry = {pageWidth, pageHeight, 3 * pageWidth, margin,
                               gridTop, cellWidth, cellHeight};

const Rgb red = {255, 0, 0}, black = {0, 0, 0}, blue = {0, 0, 255};

// One expected stamp, without its shadow.
struct Text {
    std::string text;
    // Day numbers and weekday names carry the size of a whole cell, titles a box of 0 x 0.
    int x, y, boxWidth, boxHeight;
    Rgb ink;
};

// The caller owns the page and releases it with FreePackedDib. It has to start pure white, because
// Count takes a pixel that differs from 255, 255, 255 as ink.
PackedDib *WhitePage()
{
    PackedDib *page = AllocPackedDib(pageWidth, pageHeight, 24);
    FillPixels(page, 255);
    return page;
}

// The page the lettering should give: every text preceded by its shadow
// when the settings ask for one.
PackedDib *ReferencePage(const std::vector<Text> &texts)
{
    const CalendarSettings &s = calendarSettings;
    PackedDib *page = WhitePage();
    // Stamps go down in list order, so where two overlap the later one wins. A test that draws
    // several kinds of text must list them in the order of its drawing calls.
    for (const Text &t : texts) {
        // An offset of 0 means no shadow stamp at all, not one hidden under the text. Otherwise
        // the whole box moves right and down: with offset 4 a title at 12, 12 has its shadow at
        // 16, 16.
        if (s.shadowOffset)
            StampText(&fontCatalogue, NULL, page, &s, t.text.c_str(), t.x + s.shadowOffset,
                      t.y + s.shadowOffset, t.boxWidth, t.boxHeight, s.shadowRed, s.shadowGreen,
                      s.shadowBlue, 1);
        // The last argument is 0 for the text itself and 1 for its shadow above.
        StampText(&fontCatalogue, NULL, page, &s, t.text.c_str(), t.x, t.y, t.boxWidth, t.boxHeight,
                  t.ink.red, t.ink.green, t.ink.blue, 0);
    }
    return page;
}

// Day boxes of a month whose first day falls in column `first`.
std::vector<Text> DayBoxes(int first, int days)
{
    std::vector<Text> texts;
    for (int d = 1; d <= days; d++) {
        // first + d - 1 is the cell's index counted from the first week's left column, and row 0
        // belongs to the weekday names. For first = 6, day 1 has index 6, so column 6 of row 1;
        // day 2 has index 7, so column 0 of row 2; day 31 has index 36, so column 1 of row 6.
        int column = (first + d - 1) % 7, row = 1 + (first + d - 1) / 7;
        // Boxes begin one pixel right of and below the cell's corner. The weekday names are moved
        // by that pixel in x but not in y.
        texts.push_back({std::to_string(d), margin + column * cellWidth + 1,
                         gridTop + row * cellHeight + 1, cellWidth, cellHeight,
                         column == 0 ? red : black});
    }
    return texts;
}

// Pixels in the rectangle that are ink of a kind: reddish, bluish, or any
// colour other than white.
enum Kind { Reddish, Bluish, Greenish, AnyInk };

// Counts pixels from x0, y0 up to but not including x1, y1, so neighbouring rectangles share no
// pixel and an empty rectangle gives 0.
int Count(const PackedDib *page, int x0, int y0, int x1, int y1, Kind kind)
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            int r, g, b;
            // A pixel that cannot be read is passed over and counts as no ink.
            if (!GetPixelRgb(page, x, y, &r, &g, &b))
                continue;
            switch (kind) {
            // The lead of 60 over both other channels keeps out black and the greys between black
            // and white, whose channels are equal, yet takes in softened edges: red half mixed
            // with white, 255, 128, 128, still counts.
            case Reddish: n += r > g + 60 && r > b + 60; break;
            case Bluish: n += b > r + 60 && b > g + 60; break;
            case Greenish: n += g > r + 60 && g > b + 60; break;
            // Counts even the faintest trace, so a result of 0 means that the rectangle is still
            // pure white.
            case AnyInk: n += r != 255 || g != 255 || b != 255; break;
            }
        }
    return n;
}

// The settings are global, so they are reset before each test and a test may change them without
// putting them back. Tests that set no month rely on the defaults being July 2000, whose first is
// a Saturday.
struct Lettering : public testing::Test {
    void SetUp() override
    {
        SetDefaultSettings(&calendarSettings);
        // The catalogue must be filled before anything is stamped, as both the lettering and the
        // reference take their font from it; TearDown releases it again.
        EnumerateFonts(NULL);
    }
    void TearDown() override { FreeFontCatalogue(); }
};

}  // namespace

TEST_F(Lettering, DayBoxesOfJuly2000)
{
    std::vector<Text> boxes = DayBoxes(6, 31);
    struct Case {
        int day, x, y;
        bool sunday;
    } cases[] = {
        {1, 541, 273, false}, {2, 13, 305, true}, {9, 13, 337, true}, {16, 13, 369, true},
        {23, 13, 401, true},  {30, 13, 433, true}, {31, 101, 433, false}, {8, 541, 305, false},
    };
    // Checks DayBoxes itself against coordinates written out by hand, because the other tests
    // build their references with it. Day 31 sits in column 1 of row 6: x = 12 + 88 + 1 = 101, y =
    // 240 + 6 * 32 + 1 = 433.
    for (const Case &c : cases) {
        EXPECT_EQ(c.x, boxes[c.day - 1].x) << "day " << c.day;
        EXPECT_EQ(c.y, boxes[c.day - 1].y) << "day " << c.day;
        // The red channel is enough to tell the two inks apart here: red has 255, black has 0.
        EXPECT_EQ(c.sunday ? 255 : 0, boxes[c.day - 1].ink.red) << "day " << c.day;
    }

    PackedDib *page = WhitePage();
    DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry);
    PackedDib *want = ReferencePage(boxes);
    // FirstDifference gives an empty string for equal pages; otherwise its text appears in the
    // failure message.
    EXPECT_EQ("", FirstDifference(page, want));
    FreePackedDib(want);
    FreePackedDib(page);
}

TEST_F(Lettering, SundaysAloneAreRed)
{
    // Without shadows the ink found in a box belongs to that box's own number and not to a
    // neighbour's shadow.
    calendarSettings.shadowOffset = 0;
    calendarSettings.numberPosition = 1;
    PackedDib *page = WhitePage();
    DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry);
    for (const Text &t : DayBoxes(6, 31)) {
        // The box starts one pixel inside its cell, so the count stops at the cell's far edge: 13
        // + 87 = 100, where the next column begins.
        int x1 = t.x + cellWidth - 1, y1 = t.y + cellHeight - 1;
        bool sunday = t.ink.red == 255;
        EXPECT_GT(Count(page, t.x, t.y, x1, y1, AnyInk), 0) << "day " << t.text;
        // Works in both directions: a Sunday without red fails, and so does red on another day.
        EXPECT_EQ(sunday, Count(page, t.x, t.y, x1, y1, Reddish) > 0) << "day " << t.text;
    }
    // Row 1 holds only day 1, in the Saturday column.
    EXPECT_EQ(0, Count(page, 0, gridTop + cellHeight, 540, gridTop + 2 * cellHeight, AnyInk));
    // Nothing above the week rows, nothing below the sixth.
    EXPECT_EQ(0, Count(page, 0, 0, pageWidth, gridTop + cellHeight, AnyInk));
    // The sixth row's boxes start at 433 and are 32 high, so 465 is the first pixel row below
    // them.
    EXPECT_EQ(0, Count(page, 0, gridTop + 7 * cellHeight + 1, pageWidth, pageHeight, AnyInk));
    FreePackedDib(page);
}

TEST_F(Lettering, MonthsStartOnTheirTrueWeekdays)
{
    struct Case {
        const char *label;
        // first is the weekday of the 1st, with 0 for Sunday. Weekdays in the Gregorian calendar
        // repeat after 400 years, which is why February begins on a Tuesday in 1600, 2000 and
        // 2400, and why February 100 agrees with February 2100. Year 100 follows the same leap
        // rule and so has 28 days in February.
        int year, month, first, days;
    } cases[] = {
        {"February 2000, leap", 2000, 2, 2, 29},
        {"February 2001", 2001, 2, 4, 28},
        {"January 1970", 1970, 1, 4, 31},
        {"December 2035, last month the runtime knows", 2035, 12, 6, 31},
        {"January 2036", 2036, 1, 2, 31},
        {"December 1969", 1969, 12, 1, 31},
        {"January 2100", 2100, 1, 5, 31},
        {"February 2100, not leap", 2100, 2, 1, 28},
        {"January 1900", 1900, 1, 1, 31},
        {"January 1583, six week rows", 1583, 1, 6, 31},
        {"February 1600, leap", 1600, 2, 2, 29},
        {"February 2400, leap", 2400, 2, 2, 29},
        {"February 100, not leap", 100, 2, 1, 28},
        {"March 100", 100, 3, 1, 31},
        {"December 2500", 2500, 12, 3, 31},
    };
    calendarSettings.shadowOffset = 0;
    for (const Case &c : cases) {
        // Year and month have to be in place before DrawDayNumbers runs; the expected first
        // weekday and length come from the table and are not calculated.
        calendarSettings.year = c.year;
        calendarSettings.month = c.month;
        PackedDib *page = WhitePage();
        DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry);
        PackedDib *want = ReferencePage(DayBoxes(c.first, c.days));
        EXPECT_EQ("", FirstDifference(page, want)) << c.label;
        FreePackedDib(want);
        FreePackedDib(page);
    }
}

TEST_F(Lettering, WeekdayHeaderInBothLanguages)
{
    const char *english[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Written as byte escapes, so the names do not depend on the encoding in which this source is
    // read.
    const char *kanji[7] = {"\x93\xFA", "\x8C\x8E", "\x89\xCE", "\x90\x85",
                            "\x96\xD8", "\x8B\xE0", "\x93\x79"};
    // Worked out by hand as 13 + 88 * i, so a mistake in the cell arithmetic cannot appear on both
    // sides.
    const int wantX[7] = {13, 101, 189, 277, 365, 453, 541};
    for (int language = 0; language <= 1; language++) {
        calendarSettings.language = language;
        std::vector<Text> texts;
        for (int i = 0; i < 7; i++)
            texts.push_back({language ? kanji[i] : english[i], wantX[i], gridTop, cellWidth,
                             cellHeight, i == 0 ? red : black});
        PackedDib *page = WhitePage();
        DrawWeekdayHeader(&fontCatalogue, NULL, page, &calendarSettings, &geometry);
        PackedDib *want = ReferencePage(texts);
        EXPECT_EQ("", FirstDifference(page, want)) << "language " << language;
        EXPECT_GT(Count(page, 13, gridTop, 100, gridTop + cellHeight, Reddish), 0) << language;
        // From the second column to the right edge, over the whole height, nothing may be red:
        // Sunday's ink must not reach Monday or turn up elsewhere.
        EXPECT_EQ(0, Count(page, 101, 0, pageWidth, pageHeight, Reddish)) << language;
        FreePackedDib(want);
        FreePackedDib(page);
    }
}

TEST_F(Lettering, TitleAtItsCornerInBlue)
{
    struct Case {
        const char *label;
        // The corner is handed to DrawMonthTitle by its caller; numberPosition is set beside it to
        // show that the title stays at the given corner under either value.
        int language, month, numberPosition, x, y;
        const char *want;
    } cases[] = {
        {"picture on top", 0, 7, 0, 12, 12, "July"},
        {"semi-transparent, top-left numbers", 0, 7, 1, 0, 0, "July"},
        {"longest name", 0, 9, 0, 5, 40, "September"},
        {"January", 0, 1, 0, 12, 12, "January"},
        {"December", 0, 12, 0, 12, 12, "December"},
        {"kanji July", 1, 7, 0, 12, 12, "7\x8C\x8E"},
        {"kanji December", 1, 12, 1, 0, 0, "12\x8C\x8E"},
    };
    for (const Case &c : cases) {
        calendarSettings.language = c.language;
        calendarSettings.month = c.month;
        calendarSettings.numberPosition = c.numberPosition;
        PackedDib *page = WhitePage();
        DrawMonthTitle(&fontCatalogue, NULL, page, &calendarSettings, c.x, c.y);
        // A title has no cell to sit in, hence the box of 0 x 0 at the corner.
        PackedDib *want = ReferencePage({{c.want, c.x, c.y, 0, 0, blue}});
        EXPECT_EQ("", FirstDifference(page, want)) << c.label;
        EXPECT_GT(Count(page, c.x, c.y, c.x + 200, c.y + 40, Bluish), 0) << c.label;
        // For the cases at 0, 0 this rectangle and the next are empty and pass by themselves; the
        // cases at 12, 12 and 5, 40 give them something to test.
        EXPECT_EQ(0, Count(page, 0, 0, pageWidth, c.y, AnyInk)) << c.label << ": ink above";
        EXPECT_EQ(0, Count(page, 0, 0, c.x, pageHeight, AnyInk)) << c.label << ": ink left";
        FreePackedDib(want);
        FreePackedDib(page);
    }
}

TEST_F(Lettering, ShadowOnlyWithAnOffset)
{
    // Pure green, because the text inks are red, black and blue: a greenish pixel can come from
    // nothing but a shadow.
    calendarSettings.shadowRed = 0;
    calendarSettings.shadowGreen = 255;
    calendarSettings.shadowBlue = 0;
    calendarSettings.shadowBlur = 2;
    // The blur stays at 2 throughout, so offset 0 also shows that blur alone brings no shadow.
    for (int offset : {0, 1, 4}) {
        calendarSettings.shadowOffset = offset;
        PackedDib *page = WhitePage();
        DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry);
        DrawWeekdayHeader(&fontCatalogue, NULL, page, &calendarSettings, &geometry);
        DrawMonthTitle(&fontCatalogue, NULL, page, &calendarSettings, margin, margin);
        // Days, then weekday names, then the title, in the order of the three drawing calls, so
        // that overlapping shadows and texts come out alike on both pages.
        std::vector<Text> texts = DayBoxes(6, 31);
        const char *names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (int i = 0; i < 7; i++)
            texts.push_back({names[i], margin + i * cellWidth + 1, gridTop, cellWidth,
                             cellHeight, i == 0 ? red : black});
        texts.push_back({"July", margin, margin, 0, 0, blue});
        PackedDib *want = ReferencePage(texts);
        EXPECT_EQ("", FirstDifference(page, want)) << "offset " << offset;
        EXPECT_EQ(offset != 0, Count(page, 0, 0, pageWidth, pageHeight, Greenish) > 0)
            << "offset " << offset;
        FreePackedDib(want);
        FreePackedDib(page);
    }
}

TEST_F(Lettering, MonthOutsideTheTablesDrawsNothing)
{
    // The values just below and just above 1 to 12. Shadows are left at their default, so a stray
    // shadow would be counted as well.
    for (int month : {0, 13}) {
        calendarSettings.month = month;
        PackedDib *page = WhitePage();
        DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry);
        DrawMonthTitle(&fontCatalogue, NULL, page, &calendarSettings, margin, margin);
        EXPECT_EQ(0, Count(page, 0, 0, pageWidth, pageHeight, AnyInk)) << "month " << month;
        FreePackedDib(page);
    }
}

namespace {

// Green differs from the red of Sundays and this blue, so a holiday on a weekend can be told from
// an ordinary one.
const Rgb saturdayBlue = {0, 0, 255}, holidayGreen = {0, 160, 0};

Rgb ToRgb(const InkColour &ink)
{
    return {ink.red, ink.green, ink.blue};
}

// The weekday each day falls on decides its column, whatever the first
// column's weekday; its ink is the holiday's, else its weekday's.
std::vector<Text> WeekBoxes(int firstWeekday, int days, const CalendarExtras &extras)
{
    std::vector<Text> texts;
    // The 7 is added because % keeps the sign of a negative number in C++. With Monday first, a
    // month that begins on Sunday gives (0 - 1 + 7) % 7 = 6 empty cells.
    int lead = (firstWeekday - extras.firstDay + 7) % 7;  // empty cells before the first
    for (int d = 1; d <= days; d++) {
        int weekday = (firstWeekday + d - 1) % 7;
        // With Monday first, July 2000 has 5 empty cells: Sunday the 2nd falls in column 6 and
        // still in row 1, as (5 + 1) / 7 is 0, and the 3rd opens row 2.
        int column = (weekday - extras.firstDay + 7) % 7, row = 1 + (lead + d - 1) / 7;
        // Bit d - 1 stands for day d, so the lowest bit is the 1st and bit 30 the 31st.
        bool holiday = (extras.monthHolidays >> (d - 1)) & 1;
        // The order of the tests decides: a holiday is asked for first, so it overrides the
        // weekend inks.
        Rgb ink = holiday            ? ToRgb(extras.holidayInk)
                  : weekday == 0     ? ToRgb(extras.sundayInk)
                  : weekday == 6     ? ToRgb(extras.saturdayInk)
                                     : black;
        texts.push_back({std::to_string(d), margin + column * cellWidth + 1,
                         gridTop + row * cellHeight + 1, cellWidth, cellHeight, ink});
    }
    return texts;
}

std::vector<Text> HeaderBoxes(int language, const CalendarExtras &extras)
{
    const char *english[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char *kanji[7] = {"\x93\xFA", "\x8C\x8E", "\x89\xCE", "\x90\x85",
                            "\x96\xD8", "\x8B\xE0", "\x93\x79"};
    std::vector<Text> texts;
    // The names stay in Sunday-first order and just their column turns, so a name and its ink
    // cannot come apart.
    for (int weekday = 0; weekday < 7; weekday++) {
        int column = (weekday - extras.firstDay + 7) % 7;
        Rgb ink = weekday == 0 ? ToRgb(extras.sundayInk)
                  : weekday == 6 ? ToRgb(extras.saturdayInk)
                                 : black;
        texts.push_back({language ? kanji[weekday] : english[weekday],
                         margin + column * cellWidth + 1, gridTop, cellWidth, cellHeight, ink});
    }
    return texts;
}

// Gives a test the defaults to start from, so that it need set no more than the fields it is
// about.
CalendarExtras DefaultExtras()
{
    CalendarExtras extras;
    SetDefaultExtras(&extras);
    return extras;
}

}  // namespace

// Every weekday in the first column, both languages, Saturdays blue in half
// of them: the header names and the days move together, Sunday keeps its
// red wherever it lands, and the page is the reference stamp for stamp.
TEST_F(Lettering, EveryFirstDayRotatesHeaderAndDays)
{
    for (int firstDay = 0; firstDay < 7; firstDay++)
        for (int language = 0; language <= 1; language++) {
            CalendarExtras extras = DefaultExtras();
            extras.firstDay = firstDay;
            // The English rounds keep the default Saturday ink, so both the default and a changed
            // one are tried with all seven first days.
            if (language)
                extras.saturdayInk = {0, 0, 255};
            calendarSettings.language = language;
            std::vector<Text> texts = WeekBoxes(6, 31, extras);  // July 2000: first a Saturday
            std::vector<Text> header = HeaderBoxes(language, extras);
            // Header after days, matching the two drawing calls below.
            texts.insert(texts.end(), header.begin(), header.end());
            PackedDib *page = WhitePage();
            DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry, &extras);
            DrawWeekdayHeader(&fontCatalogue, NULL, page, &calendarSettings, &geometry, &extras);
            PackedDib *want = ReferencePage(texts);
            std::string label = "first day " + std::to_string(firstDay) + ", language " +
                                std::to_string(language);
            EXPECT_EQ("", FirstDifference(page, want)) << label;
            FreePackedDib(want);
            FreePackedDib(page);
        }
}

// Colours box by box, without shadows: Monday first, so Sunday is the last
// column and Saturday the sixth.
TEST_F(Lettering, MondayFirstKeepsSundayRedAndSaturdayBlue)
{
    calendarSettings.shadowOffset = 0;
    calendarSettings.numberPosition = 1;
    CalendarExtras extras = DefaultExtras();
    extras.firstDay = 1;
    extras.saturdayInk = {0, 0, 255};
    PackedDib *page = WhitePage();
    DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry, &extras);
    DrawWeekdayHeader(&fontCatalogue, NULL, page, &calendarSettings, &geometry, &extras);
    for (int column = 0; column < 7; column++) {
        int x0 = margin + column * cellWidth + 1, x1 = x0 + cellWidth - 2;
        // The columns follow from firstDay = 1: Sunday is (0 - 1 + 7) % 7 = 6 and Saturday (6 - 1
        // + 7) % 7 = 5.
        bool sunday = column == 6, saturday = column == 5;
        int y1 = gridTop + 7 * cellHeight;
        // The count runs from the header down through the sixth week row, so a red name or a red
        // number in another column fails the test.
        EXPECT_EQ(sunday, Count(page, x0, gridTop, x1, y1, Reddish) > 0) << "column " << column;
        EXPECT_EQ(saturday, Count(page, x0, gridTop, x1, y1, Bluish) > 0) << "column " << column;
        // Looks at the header row alone: the day numbers further down cannot hide a missing
        // weekday name.
        EXPECT_GT(Count(page, x0, gridTop, x1, gridTop + cellHeight, AnyInk), 0) << column;
    }
    // July 2000 from Monday: the first (a Saturday) in column 5 of the first row.
    EXPECT_EQ(0, Count(page, 0, gridTop + cellHeight, margin + 5 * cellWidth,
                       gridTop + 2 * cellHeight, AnyInk));
    FreePackedDib(page);
}

// Holidays take their ink over their weekday's, Saturdays and Sundays too;
// days outside the mask keep theirs. May 2027 begins on a Saturday.
TEST_F(Lettering, HolidaysInTheirInkOverTheWeekdays)
{
    struct Case {
        const char *label;
        // Bits 2 to 4 are the 3rd to the 5th, Monday to Wednesday, which would otherwise be black.
        // Bits 14 and 15 are Saturday the 15th and Sunday the 16th, and bits 30 and 0 try both
        // ends of the month.
        DWORD mask;
        Rgb holidayInk;
    } cases[] = {
        {"Golden Week, red", (1u << 2) | (1u << 3) | (1u << 4), red},
        {"a Saturday and a Sunday holiday, green", (1u << 14) | (1u << 15), holidayGreen},
        {"the 31st and the 1st", (1u << 30) | 1u, holidayGreen},
        {"no holidays", 0, holidayGreen},
    };
    calendarSettings.year = 2027;
    calendarSettings.month = 5;
    for (const Case &c : cases) {
        CalendarExtras extras = DefaultExtras();
        extras.monthHolidays = c.mask;
        extras.holidayInk = {c.holidayInk.red, c.holidayInk.green, c.holidayInk.blue};
        extras.saturdayInk = {saturdayBlue.red, saturdayBlue.green, saturdayBlue.blue};
        PackedDib *page = WhitePage();
        DrawDayNumbers(&fontCatalogue, NULL, page, &calendarSettings, &geometry, &extras);
        // The 6 is the Saturday on which May 2027 begins. The reference reads the same extras, so
        // the mask and inks must be set before this call.
        PackedDib *want = ReferencePage(WeekBoxes(6, 31, extras));
        EXPECT_EQ("", FirstDifference(page, want)) << c.label;
        FreePackedDib(want);
        FreePackedDib(page);
    }
}

TEST_F(Lettering, TitleWithItsYearInBothLanguages)
{
    struct Case {
        const char *label;
        // titleYear switches the year on with 1 and off with 0; the year itself comes from
        // calendarSettings.
        int language, year, month, titleYear;
        // In English the year follows the month, in kanji it comes first. The kanji strings are
        // split before the month because a hex escape takes in as many hex digits as follow:
        // joined up, \x4E and the 7 would be read as one number.
        const char *want;
    } cases[] = {
        {"English", 0, 2000, 7, 1, "July 2000"},
        {"English, longest", 0, 2027, 9, 1, "September 2027"},
        {"English, earliest year", 0, 100, 1, 1, "January 100"},
        {"kanji", 1, 2000, 7, 1, "2000\x94\x4E" "7\x8C\x8E"},
        {"kanji, two-digit month", 1, 2027, 12, 1, "2027\x94\x4E" "12\x8C\x8E"},
        {"English without the year", 0, 2027, 5, 0, "May"},
        {"kanji without the year", 1, 2027, 5, 0, "5\x8C\x8E"},
    };
    for (const Case &c : cases) {
        calendarSettings.language = c.language;
        calendarSettings.year = c.year;
        calendarSettings.month = c.month;
        CalendarExtras extras = DefaultExtras();
        extras.titleYear = c.titleYear;
        PackedDib *page = WhitePage();
        DrawMonthTitle(&fontCatalogue, NULL, page, &calendarSettings, margin, margin, &extras);
        PackedDib *want = ReferencePage({{c.want, margin, margin, 0, 0, blue}});
        EXPECT_EQ("", FirstDifference(page, want)) << c.label;
        FreePackedDib(want);
        FreePackedDib(page);
    }
    // A month outside the name table has no title, with or without the year.
    calendarSettings.language = 0;
    // The year still holds 2027 from the last case, so a title that dropped the month but drew the
    // year would be counted as ink.
    calendarSettings.month = 13;
    CalendarExtras extras = DefaultExtras();
    extras.titleYear = 1;
    PackedDib *page = WhitePage();
    DrawMonthTitle(&fontCatalogue, NULL, page, &calendarSettings, margin, margin, &extras);
    EXPECT_EQ(0, Count(page, 0, 0, pageWidth, pageHeight, AnyInk));
    FreePackedDib(page);
}
