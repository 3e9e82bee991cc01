// What `apply` made, in words: the page as the user named it, its month,
// layout and size, and where the date came from.
#pragma once
#include "settings/settings_record.h"
#include "host/page/page_choices.h"

// record: the settings the page was painted through, or null for the ones
// stored in userDirectory (as the plug-in read them there).
void ReportAppliedPage(const wchar_t *out, const CalendarSettings *record,
                       const char *userDirectory, const PageChoices *page);

// The hint for notes and holiday names that had no room in their cells:
// texts on one page (pages 0) or over a year's pages, with what would make
// room on the page as dir (the settings folder given, or null) and the
// command line's choices ask for it.
void HintTextsWithoutRoom(int texts, int pages, const wchar_t *dir, const PageChoices *page);
