// The months before and after the page's (MiniMonths=1), as small grids:
// the month's name, the weekdays' initials and the days, with the page's
// first day, inks and holidays. On the wall page they stand in the title's
// band, at its ends beside a centred title or both right of a corner one;
// on the picture-on-top page side by side in the free quarter, under the
// title and over the caption. Never on the photo or the grid.
#pragma once
#include "calendar/page_geometry.h"
#include "raster/dib.h"
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"
#include "text/letter_surface.h"

// The two grids' boxes (previous, next) on a page of kind, the caption's
// edge as DrawCaptionOn answered it; 0 when there is no room for them.
int MiniMonthBoxes(LetterSurface *surface, const CalendarSettings *settings,
                   const PageGeometry *g, int kind, int captionEdge, RECT boxes[2]);

// Letters both when extras ask for them; answers how many were lettered.
int DrawMiniMonthsOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                     const PageGeometry *g, const CalendarExtras *extras, int kind,
                     int captionEdge);
