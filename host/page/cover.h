// The cover page of `year`: the cover photo at the page's size (the
// paper's, or its own) with the calendar's span, or words of the user's,
// lettered large near its top in the title's face: light letters in a dark
// halo on a dark photo, dark ones in a light halo on a light photo.
#pragma once
#include <windows.h>
#include "host/page/page_choices.h"
#include "settings/settings_record.h"

// The span's words: "2027" for a calendar year, "Sep 2027 – Aug 2028" for
// twelve months from another month (kanji: 2027年, 2027年9月 – 2028年8月).
void CoverText(int year, int firstMonth, int language, wchar_t *text, int size);

// The longest words a cover letters (longer ones are cut).
enum { MaxCoverText = 200 };

// The cover painted on a decoded photo (taken over, freed either way): the
// photo made ready as a page's (PhotoForPage), then lettered with record's
// face, weight and slant; words null or empty letters CoverText's. Null
// without memory.
HGLOBAL PaintCover(HGLOBAL photo, const PageChoices *page, const CalendarSettings *record,
                   int year, int firstMonth, const wchar_t *words);
