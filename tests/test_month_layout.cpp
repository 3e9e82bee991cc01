// The month's layout on the grid, which the day numbers, the cells' texts
// and the neighbouring months share: known months under every first day of
// the week, each day's cell read back to its day and its column's weekday,
// and the months the calendar cannot lay out.
#include "calendar/month_layout.h"
#include "dates/calendar_math.h"
#include <gtest/gtest.h>

struct LayoutCase {
    const char *label;
    int year, month, firstDay;
    int firstColumn, days, rows;
};

TEST(MonthLayout, KnownMonths)
{
    const LayoutCase cases[] = {
        {"Feb 2015 from Sunday (Sunday the 1st)", 2015, 2, 0, 0, 28, 4},
        {"Feb 2015 from Monday", 2015, 2, 1, 6, 28, 5},
        {"Feb 2024 from Sunday (leap)", 2024, 2, 0, 4, 29, 5},
        {"May 2027 from Sunday (Saturday the 1st)", 2027, 5, 0, 6, 31, 6},
        {"May 2027 from Saturday", 2027, 5, 6, 0, 31, 5},
        {"Jan 2027 from Wednesday (Friday the 1st)", 2027, 1, 3, 2, 31, 5},
    };
    for (const LayoutCase &c : cases) {
        MonthLayout layout;
        ASSERT_EQ(1, LayOutMonth(c.year, c.month, c.firstDay, &layout)) << c.label;
        EXPECT_EQ(c.firstDay, layout.firstDay) << c.label;
        EXPECT_EQ(c.firstColumn, layout.firstColumn) << c.label;
        EXPECT_EQ(c.days, layout.days) << c.label;
        EXPECT_EQ(c.rows, layout.rows) << c.label;
    }
}

// Every day's cell holds that day and lies under its own weekday; every
// other cell of the six rows holds none; the last day is in the last row.
TEST(MonthLayout, CellsReadBackToTheirDaysAndWeekdays)
{
    for (int month = 1; month <= 12; month++)
        for (int firstDay = 0; firstDay < 7; firstDay++) {
            MonthLayout layout;
            ASSERT_EQ(1, LayOutMonth(2027, month, firstDay, &layout));
            int filled = 0;
            for (int row = 0; row < 6; row++)
                for (int column = 0; column < 7; column++) {
                    int day = MonthCellDay(&layout, column, row);
                    if (!day)
                        continue;
                    filled++;
                    int gotColumn = -1, gotRow = -1;
                    MonthDayCell(&layout, day, &gotColumn, &gotRow);
                    ASSERT_TRUE(gotColumn == column && gotRow == row)
                        << "2027-" << month << " from " << firstDay << ": day " << day
                        << " in cell " << gotColumn << "," << gotRow << ", expected " << column
                        << "," << row;
                    ASSERT_EQ(GregorianWeekday(2027, month, day), ColumnWeekday(column, firstDay))
                        << "2027-" << month << "-" << day << " from " << firstDay;
                }
            EXPECT_EQ(layout.days, filled) << "2027-" << month << " from " << firstDay;
            int column, row;
            MonthDayCell(&layout, layout.days, &column, &row);
            EXPECT_EQ(layout.rows - 1, row) << "2027-" << month << " from " << firstDay;
        }
}

TEST(MonthLayout, ColumnWeekdayUndoesWeekdayColumn)
{
    for (int firstDay = 0; firstDay < 7; firstDay++)
        for (int weekday = 0; weekday < 7; weekday++)
            EXPECT_EQ(weekday, ColumnWeekday(WeekdayColumn(weekday, firstDay), firstDay))
                << "weekday " << weekday << " from " << firstDay;
}

TEST(MonthLayout, MonthsWithoutANameAreRefused)
{
    const int months[] = {0, 13, -1};
    for (int month : months) {
        MonthLayout layout;
        EXPECT_EQ(0, LayOutMonth(2027, month, 0, &layout)) << "month " << month;
    }
}
