// Defaults of the calendar's optional extensions: Sunday first, no
// holidays, holidays and Sundays in the Sunday red, Saturdays like the other
// weekdays (black), the title without its year, the stored sizes.
#include "settings/calendar_extras.h"

static const InkColour sundayRed = {255, 0, 0};
static const InkColour weekdayBlack = {0, 0, 0};

void SetDefaultExtras(CalendarExtras *extras)
{
    extras->firstDay = 0;
    extras->holidaySources[0] = 0;
    extras->holidayInk = sundayRed;
    extras->saturdayInk = weekdayBlack;
    extras->sundayInk = sundayRed;
    extras->titleYear = 0;
    extras->autoSize = 0;
    extras->monthHolidays = 0;
}
