// The calendar lettering: day numbers, weekday header and month title, each
// stamped with its shadow first when the settings ask for one. The grid's
// place and the margin come from the page geometry, everything else from
// settings, and the optional extensions (the first column's weekday, the
// inks of Sundays, Saturdays and holidays, the title's year) from extras;
// null extras are the defaults, the page the settings alone give.
#pragma once
#include <windows.h>
#include "settings/calendar_extras.h"
#include "calendar/page_geometry.h"
#include "settings/settings_record.h"
#include "raster/dib.h"
#include "text/font_catalogue.h"

// The whole lettering of a page, the month title's top-left at (titleX,
// titleY), or in the geometry's title box when it is boxed: day numbers,
// then the weekday header, then the title. Each answers the rasters it
// stamped (texts wholly off the picture are not built).
int DrawLettering(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, const PageGeometry *g, int titleX, int titleY,
                   const CalendarExtras *extras = 0);

int DrawDayNumbers(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, const PageGeometry *g,
                   const CalendarExtras *extras = 0);
int DrawWeekdayHeader(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                      const CalendarSettings *settings, const PageGeometry *g,
                      const CalendarExtras *extras = 0);
int DrawMonthTitle(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, int x, int y,
                   const CalendarExtras *extras = 0);
