// The inks of the lettering's day numbers and weekday names, chosen from
// the extensions' inks by weekday and holiday.
#pragma once
#include "settings/calendar_extras.h"

// The ink of a day number: a holiday's, else Sunday's or Saturday's, else
// the weekdays' black. weekday 0 Sunday ... 6 Saturday.
InkColour DayInk(const CalendarExtras *extras, int weekday, int holiday);
// The ink of a weekday's header name: Sunday's, Saturday's or black.
InkColour HeaderInk(const CalendarExtras *extras, int weekday);
