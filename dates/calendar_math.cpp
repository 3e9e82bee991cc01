// Calendar arithmetic. WeekdayOf goes through the C runtime's local-time
// conversion, which only answers for 1970-2035; GregorianWeekday answers for
// any year of the proleptic Gregorian calendar by plain arithmetic.
#include "dates/calendar_math.h"
#include <time.h>

const int DaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Local midnight of the date in standard time, converted and read back, so
// the weekday is that of the date itself in every time zone.
int WeekdayOf(int year, int month, int day)
{
    if (year < 1970 || year > 2035 || month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    struct tm when = {};
    when.tm_mday = day;
    when.tm_mon = month - 1;
    when.tm_year = year - 1900;
    when.tm_isdst = 0;
    time_t seconds = mktime(&when);
    if (seconds == (time_t)-1)
        return -1;
    struct tm *local = localtime(&seconds);
    if (!local)
        return -1;
    return local->tm_wday;
}

// Sakamoto's method; months outside 1-12 and years below 1 have no weekday.
int GregorianWeekday(int year, int month, int day)
{
    static const int monthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (year < 1 || year > 1000000 || month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + monthOffset[month - 1] + day) % 7;
}

// The runtime's answer first, as the page has always asked; the arithmetic
// for the years and dates it does not answer.
int FirstWeekdayOf(int year, int month)
{
    int weekday = WeekdayOf(year, month, 1);
    return weekday >= 0 ? weekday : GregorianWeekday(year, month, 1);
}

int IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of the month as the lettering counts them; 0 for a month outside 1-12.
int MonthLength(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return DaysInMonth[month] + (month == 2 && IsLeapYear(year));
}

int WeekdayColumn(int weekday, int firstDay)
{
    return (weekday - firstDay + 7) % 7;
}

void DayCell(int firstColumn, int day, int *column, int *row)
{
    int cell = firstColumn + day - 1;
    *column = cell % 7;
    *row = cell / 7;
}
