// Week numbers of the grid's rows. Weeks that start on Monday are counted
// by ISO 8601 (week 1 holds the year's first Thursday); weeks that start
// on another day count the week that holds 1 January as week 1, the year
// being that of the week's last day.
#pragma once

// The week number of grid row row (0 the first under the header) of the
// month whose first lies in firstColumn, with firstDay (0 Sunday ... 6
// Saturday) heading the first column.
int RowWeekNumber(int year, int month, int firstColumn, int row, int firstDay);

// Days since 1 March of year 0 in the proleptic Gregorian calendar, and
// back to the year of such a day.
long DayNumber(int year, int month, int day);
int YearOfDayNumber(long days);
