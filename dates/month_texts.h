// The texts lettered in the painted month's cells: notes from note lists
// (birthdays with the age turned, yearly days, one-off days) and the names
// of holidays (the built-in Japanese ones, the text after a list file's
// date). Only the painted month's texts are kept, as wide text; the record
// has a fixed capacity and owns no memory.
#pragma once
#include <windows.h>
#include "dates/holidays.h"

// Lists are read up to HolidayListByteLimit bytes over all the sources of
// one kind; only the painted month's texts are kept, so the record's
// capacity bounds what one month can letter, never which lines are read.
enum {
    MonthTextCapacity = HolidayListCapacity,   // texts kept
    MonthTextChars = 131072,                   // wide characters of all texts
    MaxLineBytes = 1024,                       // of a line; the rest is not read
    MaxNoteLength = 255                        // wide characters of one text
};

struct MonthText {
    BYTE day;
    BYTE holiday;          // 1: a holiday's name, lettered before the notes
    WORD length;
    DWORD offset;          // into chars
};

// The byte limit counts over all the sources of one kind (notes, or
// holiday lists) together, as for the holiday lists.
struct MonthTextBudget {
    DWORD bytesRead;
    int entries;           // read, for listings
};

struct MonthTexts {
    int year, month;
    int count;
    int dropped;           // the month's texts past the capacity
    DWORD used;            // of chars
    MonthTextBudget notes, holidays;
    MonthText texts[MonthTextCapacity];
    wchar_t chars[MonthTextChars];
};

// What one list file gave, for listings.
struct NoteSourceReport {
    char name[MAX_PATH];   // as written, cut to fit
    int found;             // 1: read (or "jp")
    int entries;           // lines that held a date and a text
    int skipped;           // lines with text but no date
    DWORD bytes;           // of the file, read against the byte limit
    int cut;               // a ListCut: what left some of it unread or unkept
};

void ClearMonthTexts(MonthTexts *texts, int year, int month);

// UTF-8 bytes into wide text: each bad sequence (and NUL) becomes U+FFFD,
// other controls a space. Answers the characters written (at most size).
int WideFromUtf8(const char *bytes, int count, wchar_t *out, int size);

// One list's bytes; holiday 1 reads a holiday list (the text after the date
// is the day's name, kept only for days that are its holidays), 0 a note
// list. Answers the entries read; skipped (may be null) counts lines with
// text but no date.
int ParseMonthTexts(MonthTexts *texts, const char *bytes, DWORD length, int holiday, int *skipped);

// The comma-separated sources of a Notes= or Holidays= value (relative to
// directory unless full paths); for holiday 1, "jp" adds the Japanese
// holidays' names, in Japanese when japanese is 1. Answers the sources read.
int LoadMonthTexts(MonthTexts *texts, const char *sources, const char *directory, int holiday,
                   int japanese, NoteSourceReport *reports, int maxReports, int *seen);

// The texts of one day in lettering order: holiday names first. Answers how
// many were written into found (at most max).
int DayTexts(const MonthTexts *texts, int day, const MonthText **found, int max);
