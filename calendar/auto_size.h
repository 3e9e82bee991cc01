// Lettering sized for the page (AutoSize): the margin from the page's
// shorter side, and the largest font, never above the page's height rule,
// at which every day number, weekday name and the title fit inside their
// cells and the title's area, shadow included, so that no text meets
// another, a grid line or the photo.
#pragma once
#include <windows.h>
#include "calendar/page_geometry.h"
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"
#include "text/font_catalogue.h"

// The page kind the renderers paint for the record's layout and extras.
int PageKindOf(const CalendarSettings *settings, const CalendarExtras *extras);

// Whether every text of the month fits its place on the page g at the
// record's font size and shadow offset, measured by the text raster's own
// measure; with a Locale in extras the weekday names and the title are the
// locale's, measured as wide text the way the lettering draws them. 1
// fits, 0 not (or nothing could be measured).
int LetteringFits(const FontCatalogue *fonts, HDC dc, const CalendarSettings *settings,
                  const CalendarExtras *extras, const PageGeometry *g);

// The month title's font size: the record's, except on the wall page with
// AutoSize, where the title stands out at a little over one and a half
// times the day numbers' size.
int TitleFontSize(const CalendarSettings *settings, const CalendarExtras *extras);
// settings as the title is lettered: at TitleFontSize, its shadow offset
// from that size when the size is its own.
void TitleLettering(const CalendarSettings *settings, const CalendarExtras *extras,
                    CalendarSettings *title);

// The margin the page is painted with: extras' Margin when given (at most a
// quarter of the shorter side), else with AutoSize shorter side / 50 (at
// least the field's minimum), else the record's.
int PageMargin(const CalendarSettings *record, const CalendarExtras *extras, int width,
               int height);

// Sets record's margin (PageMargin), fontSize and a shadow offset that is not 0 for a
// page of width x height: fontSize the largest
// from height / 20 down that LetteringFits (the field's minimum when none
// does); shadow offset fontSize / 24, at least 1. Each is at least its
// field's minimum; nothing else of the record moves.
void FitLettering(const FontCatalogue *fonts, CalendarSettings *record,
                  const CalendarExtras *extras, int width, int height);
