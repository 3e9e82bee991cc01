// Calendar arithmetic: weekday of a date (0 = Sunday ... 6 = Saturday,
// -1 = unknown), leap years, month lengths and the grid cell of a day.
#pragma once

extern const int DaysInMonth[13];

int WeekdayOf(int year, int month, int day);
int GregorianWeekday(int year, int month, int day);
// Weekday of the month's first day: WeekdayOf, else GregorianWeekday.
int FirstWeekdayOf(int year, int month);
int IsLeapYear(int year);
int MonthLength(int year, int month);

// Grid column of a weekday when firstDay (0 Sunday ... 6 Saturday) heads the
// first column: (weekday - firstDay + 7) % 7.
int WeekdayColumn(int weekday, int firstDay);
// Column and row (0 = the first row under the header) of a day of a month
// whose first lies in firstColumn. The first's column is at most 6 and a
// month at most 31 days, so the last day's cell is at most 36 < 6 x 7.
void DayCell(int firstColumn, int day, int *column, int *row);
