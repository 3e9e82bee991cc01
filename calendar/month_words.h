// The month's words as the lettering spells them: the weekdays' names and
// the month's title, in the record's language or, with a Locale, the
// system's for that locale. The day numbers, the cells' sizing and the
// neighbouring months all spell them this way.
#pragma once
#include <windows.h>
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"

// A weekday's name (0 Sunday) in
// the record's language, and the month's title into text (256 bytes; 0
// when the month has no name).
const char *WeekdayName(int language, int weekday);
int MonthTitleText(const CalendarSettings *settings, const CalendarExtras *extras, char *text);
// With a Locale in extras (null: none) the system's name of a weekday and
// the month's title as wide text, their length answered; 0 without a
// Locale or such a name, where the byte texts above stand.
int LocaleWeekday(const CalendarExtras *extras, int weekday, wchar_t *name, int size);
int LocaleTitle(const CalendarSettings *settings, const CalendarExtras *extras, wchar_t *title,
                int size);
