// Public holidays: Japan's national holidays built in, any other country's
// from list files. A month's holidays are a bit mask, bit (day - 1) set for a
// holiday. The list record has a fixed capacity and owns no memory, so a
// caller can keep it on the stack or in a static and forget it.
#pragma once
#include <windows.h>
#include "dates/list_lines.h"

// Both limits, the entries kept and HolidayListByteLimit, count over all
// the list files of one record together; the rest is ignored. A page's
// list keeps only the entries that can fall in its month, so the entry
// limit never cuts the page's own dates before the byte limit does.
enum { HolidayListCapacity = 4096 };

struct HolidayList {
    int japanese;          // 1: the built-in Japanese national holidays too
    int count;             // entries used in dates
    DWORD bytesRead;       // list bytes consumed so far, against the byte limit
    int keepYear, keepMonth; // 0: every entry kept; else only that month's
    HolidayDate dates[HolidayListCapacity];
};

// Holidays of one month as a bit mask: bit (day - 1) set for a holiday.
// 0 outside 20 July 1948 .. 2099.
DWORD JapaneseHolidayMask(int year, int month);

// The name of a day off of JapaneseHolidayMask, in Japanese or in its usual
// English form; null for a day that is none.
const wchar_t *JapaneseHolidayName(int year, int month, int day, int japanese);


// The national holidays' table alone, before the substitute and citizens'
// holidays that the rules add (for tests and listings).
DWORD JapaneseTableMask(int year, int month);

void ClearHolidayList(HolidayList *list);

// Reads one list file into list (appending); 1 when the file was read, 0
// when it could not be opened or is a folder.
int ReadHolidayListFile(HolidayList *list, const char *path);

// Parses the bytes of a list file (appending); answers the entries taken.
// A line: "YYYY-MM-DD" or "MM-DD" (every year), then the line's end or any
// byte but a digit or '-', the rest a name that is not kept; leading blanks,
// a UTF-8 byte order mark, CRLF, LF and CR line ends are taken; blank lines,
// '#' and ';' comments and malformed dates (29 February of a common year,
// year 0) are skipped.
int ParseHolidayList(HolidayList *list, const char *text, DWORD length);

// The sources of a Holidays= value: "jp" and/or list file names separated by
// commas; a name is relative to directory (the settings folder, with its
// trailing backslash) unless it is a full path. Sets list->japanese for
// "jp". Starts from an empty list; answers the sources that were read.
int LoadHolidaySources(HolidayList *list, const char *sources, const char *directory);

// What one source of a Holidays= value gave, for listings.
struct HolidaySourceReport {
    char name[MAX_PATH];   // the source as written, cut to fit
    int found;             // 1: "jp", or a list file that was read
    int dates;             // its lines that hold a date (within the byte limit)
    int skipped;           // its lines that hold text but no date
    DWORD bytes;           // of the file, read against the byte limit
    int cut;               // a ListCut
};
// LoadHolidaySources, also telling of each of the first maxReports sources
// (empty names not counted) what it gave; seen (may be null): how many
// sources the value names.
int LoadHolidaySourcesReported(HolidayList *list, const char *sources, const char *directory,
                               HolidaySourceReport *reports, int maxReports, int *seen);

// LoadHolidaySources for one page: only the entries that can fall in
// year/month are kept (each dated line of that year and month, each yearly
// line of that month).
int LoadMonthHolidaySources(HolidayList *list, const char *sources, const char *directory,
                            int year, int month);

// Every holiday of the month from all loaded sources.
DWORD MonthHolidayMask(const HolidayList *list, int year, int month);
