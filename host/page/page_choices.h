// The page chosen on the command line: options of `apply` and `year` that
// change fields of the settings record or keys of kv_calen.ini, and the
// photo's size before the page is painted. They are written into a private
// copy of the settings, never into the user's files.
#pragma once
#include <windows.h>
#include <stddef.h>

enum { MaxRecordChanges = 32, MaxIniChanges = 16, IniValueSize = 64 };

struct RecordChange {
    size_t offset;   // offsetof(CalendarSettings, member)
    int value;
};

struct IniChange {
    const char *key;          // in section [Calendar]
    char value[IniValueSize];
};

enum { TodayYear = 1, TodayMonth = 2 };

enum { MaxCaptionLength = 120 };
// The place of a year's cover among its pages' values (focus, zoom): after
// the twelve pages.
enum { CoverPlace = 13 };

struct PageChoices {
    RecordChange changes[MaxRecordChanges];
    int changeCount;
    char faceName[32];        // ANSI; given when faceName[0]
    IniChange ini[MaxIniChanges];
    int iniCount;
    const wchar_t *holidays;  // --holidays as given; resolved when written
    const wchar_t *notes;     // --notes as given; resolved when written
    int fitWidth, fitHeight;  // 0: the photo as it is
    int paperShort, paperLong; // tenths of a millimetre; 0: the page is the photo's size
    int orientation;          // a PaperOrientation: the photo's own, portrait or landscape
    int dpi;                  // 0: DefaultDpi
    int todayFilled;          // TodayYear | TodayMonth: the parts of the date that are
                              // today's, for want of kv_calen.dat (not chosen)
    const wchar_t *captions[13]; // [0] every page's, [N] the year's page N's; null none
    char focus[14][16];       // --focus: [0] every page's, [N] the year's page N's, [CoverPlace]
                              // the cover's (a plan's); "" not given
    double zoom[14];          // a plan's: [N] page N's, [CoverPlace] the cover's; below 1 none
};

// Some change to the record or kv_calen.ini was asked for.
int HasSettingsChoices(const PageChoices *choices);
// The caption of the year's page place (1-12; 0 a single page's): its own,
// else every page's; null for none.
const wchar_t *PageCaption(const PageChoices *choices, int place);
int HasMonthCaptions(const PageChoices *choices);
// Applies the record changes to a record of 332 bytes; answers the end of
// the last field written.
size_t ApplyRecordChanges(const PageChoices *choices, void *record);
// The spelling of the focus the cuts of the page in place month take (1-12
// in a year; 0 for apply and the cover): its own, else every page's, else
// auto when the photo is cut for paper; null for the middle as ever.
// How many of a year's pages have a focus of their own.
int MonthsWithOwnFocus(const PageChoices *choices);
const char *FocusOfPage(const PageChoices *choices, int month);
// How far the cut of the page in place month (1-12, CoverPlace) is
// enlarged about its focus: 1 when not.
double ZoomOfPage(const PageChoices *choices, int month);
// After the last option (host/cli): a page on paper or with a dpi writes Dpi;
// paper implies AutoSize unless a font
// size or AutoSize itself was chosen.
void FinishPageChoices(PageChoices *choices);
