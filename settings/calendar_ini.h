// The calendar's optional extensions from kv_calen.ini, section [Calendar],
// beside kv_calen.dat in the folder the host names. The plug-in only ever
// reads this file; the user (or the test host in its private copy) writes it.
#pragma once
#include "settings/calendar_extras.h"

// extras gets the defaults, then every key of the file whose value is
// well-formed and in range. A key missing, empty, not a number, out of
// range or too long keeps its default; nothing is shown. 1 when a file was
// read, 0 when there was none (or no path to it). extras->firstDayGiven
// tells whether FirstDay was taken (the page's preparation then leaves the
// locale's own first day aside).
int LoadCalendarExtras(const char *directory, CalendarExtras *extras);

// Whether LoadCalendarExtras takes value (as the profile gives it: blanks
// and matching quotes cut) for key: 1, or 0 with why the plug-in ignores it
// ("not a number 0-6", "give R,G,B, each 0-255", "empty", ...) in *why.
int CheckCalendarIniValue(const char *key, const char *value, const char **why);

// A decimal integer (digits only, at most nine, a minus before them only
// when minimum is below 0) within minimum..maximum, blanks around it
// allowed; 0 and value untouched otherwise.
int ParseIniInteger(const char *text, int minimum, int maximum, int *value);
// "R,G,B", each 0-255, blanks around each allowed; 0 and ink untouched otherwise.
int ParseIniColour(const char *text, InkColour *ink);
