// The photo's caption (Caption in kv_calen.ini): small, in the page's own
// lettering, under the photo of the wall page (the band's first line,
// right-aligned) and at the foot of the photo on the picture-on-top page
// (the free quarter's bottom right, against the photo). Never over the
// photo or the grid; the lightened page has no photo of its own to caption.
#pragma once
#include "calendar/page_geometry.h"
#include "raster/dib.h"
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"
#include "text/letter_surface.h"

enum { MaxCaptionChars = 400 };

// extras' caption as wide text: the ini's bytes in the system's code page,
// each "&#N;" the character N (any script whatever the code page). Answers
// its length, 0 for none.
int CaptionText(const CalendarExtras *extras, wchar_t *text, int size);

// Letters the caption of a page of kind; answers the first row below it (the
// top of the space it left), or the place's top when there is none.
int DrawCaptionOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                  const PageGeometry *g, const CalendarExtras *extras, int kind);
