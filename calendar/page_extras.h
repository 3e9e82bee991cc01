// What the optional extensions change before a page is painted: the
// locale's first day of the week, the month's holidays from the ini's sources, and the lettering's sizes for
// the page when AutoSize is set.
#pragma once
#include <windows.h>
#include "settings/calendar_extras.h"
#include "settings/settings.h"
#include "text/font_catalogue.h"

// The holidays of year/month from a Holidays= value, bit (day - 1) set for
// each; 0 without sources or when the list's memory cannot be had. The
// list lives only inside this call.
DWORD LoadMonthHolidays(const char *sources, const char *directory, int year, int month);

// A locale's own first day of the week when the ini names a locale and
// no FirstDay: extras->firstDay from the locale's data (Sunday stays for a
// locale the system does not know).
void SettleFirstDay(CalendarExtras *extras);

// The first day settled (SettleFirstDay), then for the page in dib: extras->monthHolidays from its sources, and
// page's sizes fitted to it (FitLettering, with the faces of fonts) when
// AutoSize is set and dib is drawable, the margin Margin= gives (PageMargin)
// with or without it. extras->monthTexts is set first
// (AllocMonthTexts): the room the texts take is part of the fit.
void PreparePage(const FontCatalogue *fonts, CalendarSettings *page, CalendarExtras *extras,
                 const BYTE *dib, const char *directory);

struct MonthTexts;
// The painted month's notes and holiday names when the extensions ask for
// them, in a block the caller frees with FreeMonthTexts; null when the
// month has none (none asked for, or lists that give the month nothing) or
// the memory cannot be had. Needs only page's year, month and language.
MonthTexts *AllocMonthTexts(const CalendarSettings *page, const CalendarExtras *extras,
                            const char *directory);
void FreeMonthTexts(MonthTexts *texts);
// The record and extras of directory as FilterProc loads them, for a look at
// a page the host holds (dib): 1 when the page is one the renderers paint
// (a drawable picture, layout 0 or 1), else 0.
int LoadPageSettings(const BYTE *dib, const char *directory, CalendarSettings *page,
                     CalendarExtras *extras);
