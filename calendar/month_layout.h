// A month on the page's grid: where its first day stands, each day's cell
// and each column's weekday, worked out once for the day numbers, the
// cells' texts and the neighbouring months alike.
#pragma once

struct MonthLayout {
    int firstDay;       // the weekday heading the first column, 0 Sunday
    int firstColumn;    // the 1st's column
    int days;
    int rows;           // under the header, at most 6
};

// 0 for a month the calendar cannot lay out (no weekday for its first or
// no days).
int LayOutMonth(int year, int month, int firstDay, MonthLayout *layout);
// The day's column and row (0 the first row under the header).
void MonthDayCell(const MonthLayout *layout, int day, int *column, int *row);
// The day in a cell; 0 for a cell before the 1st or after the last day.
int MonthCellDay(const MonthLayout *layout, int column, int row);
// The weekday of a column: the inverse of WeekdayColumn.
int ColumnWeekday(int column, int firstDay);
