/*
 * Turns a year and month into a seven-column grid; LayOutMonth must answer 1 before the cell
 * conversions can use the layout.
 */
#include "calendar/month_layout.h"
#include "dates/calendar_math.h"

int LayOutMonth(int year, int month, int firstDay, MonthLayout *layout)
{
    int firstWeekday = FirstWeekdayOf(year, month);
    layout->firstDay = firstDay;
    layout->days = MonthLength(year, month);
    if (firstWeekday < 0 || layout->days <= 0)
        return 0;
    layout->firstColumn = WeekdayColumn(firstWeekday, firstDay);
    // Adding 6 rounds up to whole weeks: a 31-day month starting in column 6 gives 43 / 7 = 6
    // rows.
    layout->rows = (layout->firstColumn + layout->days + 6) / 7;
    return 1;
}

void MonthDayCell(const MonthLayout *layout, int day, int *column, int *row)
{
    DayCell(layout->firstColumn, day, column, row);
}

int MonthCellDay(const MonthLayout *layout, int column, int row)
{
    int day = 7 * row + column - layout->firstColumn + 1;
    return day >= 1 && day <= layout->days ? day : 0;
}

int ColumnWeekday(int column, int firstDay)
{
    return (column + firstDay) % 7;
}
