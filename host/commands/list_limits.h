// Lists that the plug-in reads only in part: a note or holiday list past
// the byte limit of its kind, or a month with more texts than a page keeps.
// kvhost names each so cut, so that no line is lost without a word.
#pragma once
#include "host/commands/private_settings.h"

// One source's cut in words ("is larger than 4 MiB: only its first 4 MiB
// were read"); "" when it was read whole.
void ListCutText(DWORD bytes, int cut, const char *what, char *text, int size);

// A "hint:" line for each list of directory's kv_calen.ini that a limit cut
// on any of the months pages from year/firstMonth on, into text (to be
// said once the pages are done; "" for none); names as the user gave them
// through settings (null: the names are the user's own).
void CutListHints(const char *directory, const PrivateSettings *settings, int year,
                  int firstMonth, int pages, char *text, int size);
