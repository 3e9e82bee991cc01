// The words of `year` (and `plan`) that are no option: YEAR, or --from's
// YYYY-MM in its place, and the photos after it, one for every month or
// twelve. The
// parser refuses a wrong count by the command's check, before any file is
// read; the command takes its first page's year and month from here.
#pragma once
#include "host/cli/command_line.h"

// YEAR: a whole number, a year the settings allow; 0 when it is not.
int ParseYearWord(const wchar_t *text, int *year);
// "YYYY-MM" with a year the settings allow: 1; 0 when it is not that; -1
// when the twelve pages from it would run past the last year allowed.
int ParseFromMonth(const wchar_t *text, int *year, int *month);
// The first page's year and month, from --from or else YEAR: 1, or 0 with
// the mistake in message and the word refused in *word (null for none).
int ReadYearStart(const HostArguments *arguments, int *year, int *firstMonth, char *message,
                  int size, const wchar_t **word);
// year's check (an ArgumentCheck): one photo for every month or twelve,
// after YEAR or with --from (never both), or a plan alone; the cover's
// words need the cover.
int CheckYearWords(const HostArguments *arguments, int words, char *message, int size);
// plan's check: a year and none, one or twelve photos, the year named once.
int CheckPlanWords(const HostArguments *arguments, int words, char *message, int size);
