// Calendar arithmetic: weekday of a date (0 = Sunday ... 6 = Saturday,
// -1 = unknown), leap years, month lengths and the ink of a day number.
#pragma once

extern const int DaysInMonth[13];

int WeekdayOf(int year, int month, int day);
int GregorianWeekday(int year, int month, int day);
int IsLeapYear(int year);
int MonthLength(int year, int month);
void DayColour(int column, int *red, int *green, int *blue);
