// Holiday lists that say nothing of a year the command paints: a list of
// dated lines only (YYYY-MM-DD), none in that year, leaves the year's
// pages without its holidays. kvhost names each such list and year in a
// hint, so that a school year from September does not lose January's
// holidays without a word.
#pragma once
#include "host/commands/private_settings.h"

// A "hint:" line for each list of directory's Holidays with no date in a
// year of the pages from year/firstMonth on, appended to text; names as
// the user gave them through settings (null: the names are the user's own).
void YearGapHints(const char *directory, const PrivateSettings *settings, int year,
                  int firstMonth, int pages, char *text, int size);
