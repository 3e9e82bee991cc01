// Week numbers by day counts: a row's first day is the month's first less
// its column, plus seven days a row.
#include "dates/week_numbers.h"

long DayNumber(int year, int month, int day)
{
    if (month <= 2) {
        year--;
        month += 12;
    }
    long y = year;
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (month - 3) + 2) / 5 + day - 1;
}

int YearOfDayNumber(long days)
{
    long long year = (10000LL * days + 14780) / 3652425;
    long long left = days - (365 * year + year / 4 - year / 100 + year / 400);
    if (left < 0) {
        year--;
        left = days - (365 * year + year / 4 - year / 100 + year / 400);
    }
    long long monthIndex = (100 * left + 52) / 3060;   // 0 March ... 11 February
    return (int)(year + (monthIndex >= 10));
}

// Weekday of a day number: 1 March of year 0 was a Wednesday.
static int WeekdayOfDayNumber(long days)
{
    long weekday = (days + 3) % 7;
    return (int)(weekday < 0 ? weekday + 7 : weekday);
}

int RowWeekNumber(int year, int month, int firstColumn, int row, int firstDay)
{
    long rowStart = DayNumber(year, month, 1) - firstColumn + 7L * row;
    if (firstDay == 1) {
        long thursday = rowStart + 3;
        int weekYear = YearOfDayNumber(thursday);
        return (int)((thursday - DayNumber(weekYear, 1, 1)) / 7 + 1);
    }
    int weekYear = YearOfDayNumber(rowStart + 6);
    long january = DayNumber(weekYear, 1, 1);
    long firstWeek = january - (WeekdayOfDayNumber(january) - firstDay + 7) % 7;
    return (int)((rowStart - firstWeek) / 7 + 1);
}
