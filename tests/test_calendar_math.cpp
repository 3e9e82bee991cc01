// Weekdays, leap years, month lengths and day colours.
#include "dates/calendar_math.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

static void SetZone(const char *zone)
{
    static char setting[64];
    sprintf(setting, "TZ=%s", zone);
    _putenv(setting);
    _tzset();
}

struct DateCase {
    int year, month, day, weekday;
};

TEST(WeekdayOf, KnownDatesAndBounds)
{
    SetZone("UTC0");
    const DateCase cases[] = {
        {2000, 7, 1, 6},   {2000, 2, 1, 2},   {2000, 3, 1, 3},  {2035, 12, 31, 1},
        {1970, 1, 1, 4},   {2026, 12, 22, 2}, {2001, 4, 31, 2},  // 31 April reads as 1 May
        {2036, 1, 1, -1},  {1969, 12, 31, -1}, {2001, 13, 1, -1}, {2001, 0, 1, -1},
        {2001, 11, 0, -1}, {2001, 11, 32, -1},
    };
    for (const DateCase &c : cases)
        EXPECT_EQ(c.weekday, WeekdayOf(c.year, c.month, c.day))
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(WeekdayOf, EveryZoneGivesTheDatesOwnWeekday)
{
    const char *zones[] = {"UTC0", "JST-9", "PST8PDT", "NZST-12NZDT", "HST10"};
    for (const char *zone : zones) {
        SetZone(zone);
        EXPECT_EQ(6, WeekdayOf(2000, 7, 1)) << zone;
        EXPECT_EQ(0, WeekdayOf(2021, 3, 14)) << zone;   // a daylight-saving change day
        EXPECT_EQ(1, WeekdayOf(2035, 12, 31)) << zone;
    }
    // East of UTC the runtime cannot hold local midnight of 1 January 1970.
    SetZone("JST-9");
    EXPECT_EQ(-1, WeekdayOf(1970, 1, 1));
    EXPECT_EQ(5, WeekdayOf(1970, 1, 2));
    SetZone("UTC0");
}

TEST(GregorianWeekday, AgreesWithTheRuntimeAndReachesOtherCenturies)
{
    SetZone("UTC0");
    for (int year = 1970; year <= 2035; year++)
        for (int month = 1; month <= 12; month++)
            for (int day = 1; day <= MonthLength(year, month); day++)
                ASSERT_EQ(WeekdayOf(year, month, day), GregorianWeekday(year, month, day))
                    << year << "-" << month << "-" << day;
    const DateCase cases[] = {
        {1900, 1, 1, 1}, {2100, 1, 1, 5}, {1600, 3, 1, 3}, {1582, 10, 15, 5},
        {100, 1, 1, 5},  {2500, 12, 31, 5}, {1969, 12, 31, 3}, {2400, 2, 29, 2},
    };
    for (const DateCase &c : cases)
        EXPECT_EQ(c.weekday, GregorianWeekday(c.year, c.month, c.day))
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(-1, GregorianWeekday(2000, 13, 1));
    EXPECT_EQ(-1, GregorianWeekday(2000, 1, 0));
}

TEST(MonthLength, LeapYearsAndTable)
{
    const int leap[] = {1996, 2000, 2400, 104};
    const int common[] = {1900, 2001, 2100, 100, 2500};
    for (int year : leap) {
        EXPECT_EQ(1, IsLeapYear(year)) << year;
        EXPECT_EQ(29, MonthLength(year, 2)) << year;
    }
    for (int year : common) {
        EXPECT_EQ(0, IsLeapYear(year)) << year;
        EXPECT_EQ(28, MonthLength(year, 2)) << year;
    }
    const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 0; month <= 12; month++)
        EXPECT_EQ(days[month], DaysInMonth[month]) << month;
    for (int month = 1; month <= 12; month++)
        if (month != 2) {
            EXPECT_EQ(days[month], MonthLength(2000, month)) << month;
        }
    EXPECT_EQ(0, MonthLength(2000, 0));
    EXPECT_EQ(0, MonthLength(2000, 13));
}

// Every first day of the week, every weekday of the first and every month
// length: each day sits under its own weekday's column, the days run on
// row by row, and the last one still lies in the six rows, since the first's
// column is at most 6 and 6 + 31 days end in cell 36 of 42.
TEST(DayCell, EveryFirstDayAndMonthShapeFitsSixRows)
{
    int deepestRow = 0;
    for (int firstDay = 0; firstDay < 7; firstDay++)
        for (int firstWeekday = 0; firstWeekday < 7; firstWeekday++)
            for (int days = 28; days <= 31; days++) {
                int firstColumn = WeekdayColumn(firstWeekday, firstDay);
                ASSERT_GE(firstColumn, 0);
                ASSERT_LE(firstColumn, 6);
                int lastColumn = -1, lastRow = 0;
                for (int day = 1; day <= days; day++) {
                    int column, row;
                    DayCell(firstColumn, day, &column, &row);
                    int weekday = (firstWeekday + day - 1) % 7;
                    ASSERT_EQ(WeekdayColumn(weekday, firstDay), column)
                        << "first day " << firstDay << ", first on " << firstWeekday << ", day "
                        << day;
                    bool runsOn = day == 1 || (column == lastColumn + 1 && row == lastRow) ||
                                  (lastColumn == 6 && column == 0 && row == lastRow + 1);
                    ASSERT_TRUE(runsOn) << "day " << day;
                    ASSERT_LE(row, 5) << "first day " << firstDay << ", first on "
                                      << firstWeekday << ", " << days << " days";
                    lastColumn = column;
                    lastRow = row;
                }
                if (lastRow > deepestRow)
                    deepestRow = lastRow;
            }
    EXPECT_EQ(5, deepestRow);  // the sixth row is needed, and enough
}

TEST(WeekdayColumn, KnownMonths)
{
    struct Case {
        const char *label;
        int firstWeekday, firstDay, days;
        int firstColumn, lastColumn, lastRow;
    } cases[] = {
        {"July 2000, Sunday first", 6, 0, 31, 6, 1, 5},
        {"July 2000, Monday first", 6, 1, 31, 5, 0, 5},
        {"February 2021, Monday first", 1, 1, 28, 0, 6, 3},
        {"February 2015, Sunday first", 0, 0, 28, 0, 6, 3},
        {"May 2027, Saturday first", 6, 6, 31, 0, 2, 4},
        {"August 2027, Monday first", 0, 1, 31, 6, 1, 5},
    };
    for (const Case &c : cases) {
        int column, row;
        EXPECT_EQ(c.firstColumn, WeekdayColumn(c.firstWeekday, c.firstDay)) << c.label;
        DayCell(WeekdayColumn(c.firstWeekday, c.firstDay), c.days, &column, &row);
        EXPECT_EQ(c.lastColumn, column) << c.label;
        EXPECT_EQ(c.lastRow, row) << c.label;
    }
}
