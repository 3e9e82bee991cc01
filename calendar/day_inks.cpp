// Weekdays other than Saturday and Sunday are always black; see day_inks.h.
#include "calendar/day_inks.h"

static const InkColour weekdayBlack = {0, 0, 0};

InkColour HeaderInk(const CalendarExtras *extras, int weekday)
{
    if (weekday == 0)
        return extras->sundayInk;
    if (weekday == 6)
        return extras->saturdayInk;
    return weekdayBlack;
}

InkColour DayInk(const CalendarExtras *extras, int weekday, int holiday)
{
    return holiday ? extras->holidayInk : HeaderInk(extras, weekday);
}
