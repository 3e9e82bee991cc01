// The texts lettered inside the day cells beyond the day numbers: holiday
// names and notes stacked under each day's number, and each row's week
// number at the bottom left of its first cell, under the number or left of
// a centred one (that cell's texts to its right). All through the fitted
// lettering, each text inside its own cell and clear of the day number.
#pragma once
#include <windows.h>
#include "calendar/page_geometry.h"
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"
#include "raster/dib.h"
#include "text/font_catalogue.h"
#include "text/letter_surface.h"

// The page has texts to letter: at least one note or holiday name of its
// month (extras->monthTexts holds one). Only then do the day numbers stand
// at the top of their cells, centred across when centred, and AutoSize keep
// them to the cells' upper half, so that the texts under them have room; a
// list that reads as nothing for the month, or names asked for without
// holidays, leave the page as it is without them.
int CellTextsWanted(const CalendarExtras *extras);
// The height of the box a centred day number is centred in, from the top
// of its cell: the cell's, or with cell texts wanted a line of the numbers'
// font (measured only then).
int DayNumberBoxHeightOn(LetterSurface *surface, const CalendarSettings *settings,
                         const CalendarExtras *extras, int cellHeight);

// The smallest size the page's cell texts (and its caption) are lettered
// at: 2 mm at extras' Dpi, at least and else 7 pixels.
int SmallestTextSize(const CalendarExtras *extras);
// The one size the page's notes, holiday names and week numbers take (see
// cell_notes.cpp); 0 when it has none of them.
int CellTextSizeOn(LetterSurface *surface, const CalendarSettings *settings,
                   const PageGeometry *g, const CalendarExtras *extras);

// Nothing without week numbers or month texts in extras. Answers how many
// of the month's notes and holiday names had no room in their cells (the
// ones a day had beyond MaxTextsShown not counted). A null dib measures and
// builds every text as drawing would, and blends none.
int DrawCellTexts(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                  const CalendarSettings *settings, const PageGeometry *g,
                  const CalendarExtras *extras);
// The same on the lettering's shared surface.
int DrawCellTextsOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                    const PageGeometry *g, const CalendarExtras *extras);
