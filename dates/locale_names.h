// Month and weekday names from the system's own locale data, for a Locale=
// name such as "fr-FR": the first day of its week, its country, the weekdays' abbreviations, the months' names and
// the locale's year-and-month pattern for a title with its year. The
// locale calls are found at run time, so the plug-in still loads where the
// system has none (every locale is then unknown).
#pragma once
#include <windows.h>

// Longest locale name taken, in characters.
enum { MaxLocaleNameLength = 84 };

// 1 when the system knows the locale name (ASCII letters, digits, '-'
// and '_' only, at most MaxLocaleNameLength of them).
int LocaleIsKnown(const char *locale);

// The abbreviated name of weekday (0 Sunday ... 6 Saturday) into out;
// answers its length, 0 when there is none.
int LocaleWeekdayName(const char *locale, int weekday, wchar_t *out, int size);

// The month's title: its name, or with withYear the locale's year-and-month
// form; answers its length, 0 when there is none.
int LocaleMonthTitle(const char *locale, int year, int month, int withYear, wchar_t *out,
                     int size);

// The locale's first day of the week as a page's first column (0 Sunday
// ... 6 Saturday) into *firstDay; 0 and *firstDay untouched for a locale
// the system does not know.
int LocaleFirstDay(const char *locale, int *firstDay);

// The locale's country as its two-letter ISO 3166 code ("PL" of "pl-PL")
// into out; answers its length, 0 when there is none.
int LocaleCountryCode(const char *locale, char *out, int size);

// Whether the locale's language is Japanese ("ja", "ja-JP" ...).
int IsJapaneseLocale(const char *locale);
