// The texts lettered inside the day cells beyond the day numbers: holiday
// names and notes stacked under each day's number, and each row's week
// number at the bottom left of its first cell (that cell's texts to its
// right). All through the fitted lettering, each text inside its own cell
// and clear of the day number.
#pragma once
#include <windows.h>
#include "calendar/page_geometry.h"
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"
#include "raster/dib.h"
#include "text/font_catalogue.h"
#include "text/letter_surface.h"

// Nothing without week numbers or month texts in extras.
void DrawCellTexts(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, const PageGeometry *g,
                   const CalendarExtras *extras);
// The same on the lettering's shared surface.
void DrawCellTextsOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                     const PageGeometry *g, const CalendarExtras *extras);
