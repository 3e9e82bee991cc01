/*
 * Turns the plug-in's own reading of its note and holiday lists into hints about what was left
 * out. CutListHints loads the extras, reads the notes again for each page's month and the holidays
 * once, and passes each source's report to Remember, which keeps one record per name. AddHints
 * then words the records through ListCutText and appends them, note lists before holiday lists.
 * The working tables are static, so calls must not overlap.
 */
#include "host/commands/list_limits.h"
#include "dates/calendar_math.h"
#include "dates/holidays.h"
#include "dates/locale_names.h"
#include "dates/month_texts.h"
#include "settings/calendar_ini.h"
#include "host/base/console_text.h"
#include <stdio.h>
#include <string.h>

// Bounds both the reports taken from one reading and the distinct names kept for each kind of
// list.
enum { MaxHinted = 32 };

// The byte count tells two cuts apart: a list that reached the limit by itself is called too
// large, while one stopped earlier, say after 1000 bytes, ran into the total that the lists share.
// The plural is made by adding an s to what, so it must be a singular noun.
void ListCutText(DWORD bytes, int cut, const char *what, char *text, int size)
{
    const int limitMiB = HolidayListByteLimit / (1024 * 1024);
    text[0] = 0;
    if (cut == ListCutByBytes && bytes >= (DWORD)HolidayListByteLimit)
        FormatText(text, size, "is larger than %d MiB: only its first %d MiB were read", limitMiB,
                   limitMiB);
    else if (cut == ListCutByBytes)
        FormatText(text, size, "was read only up to its first %lu bytes: the %ss are read up to "
                   "%d MiB in all", (unsigned long)bytes, what, limitMiB);
    else if (cut == ListCutByEntries)
        FormatText(text, size, "gives a month more texts than a page keeps (%d, or %d characters): "
                   "the rest are not lettered", (int)MonthTextCapacity, (int)MonthTextChars);
}

// bytes is worded only for a cut by bytes; a cut by entries ignores it.
struct HintedList {
    char name[MAX_PATH];
    DWORD bytes;
    int cut;
};

static void Remember(HintedList *hinted, int *count, const char *name, DWORD bytes, int cut)
{
    if (cut == ListWhole)
        return;
    // Looked up before the table's size is tested, so a name already kept can still be updated
    // when the table is full.
    for (int i = 0; i < *count; i++)
        if (strcmp(hinted[i].name, name) == 0) {
            // A cut by bytes replaces a cut by entries from another month, never the reverse: a
            // twelve-month run gives one hint per list, with the byte cut winning.
            if (cut == ListCutByBytes)
                hinted[i].cut = cut, hinted[i].bytes = bytes;
            return;
        }
    if (*count >= MaxHinted)
        return;
    HintedList *h = &hinted[(*count)++];
    lstrcpynA(h->name, name, sizeof h->name);
    h->bytes = bytes;
    h->cut = cut;
}

static void AddHints(const HintedList *hinted, int count, const char *what,
                     const PrivateSettings *settings, char *text, int size)
{
    for (int i = 0; i < count; i++) {
        char shown[MAX_PATH * 3], why[256];
        ShownListName(settings, hinted[i].name, shown, sizeof shown);
        ListCutText(hinted[i].bytes, hinted[i].cut, what, why, sizeof why);
        // Measured again for each hint, since each is appended after the last; text must already
        // be terminated.
        int used = (int)strlen(text);
        FormatText(text + used, size - used, "hint: %s %s %s\n", what, shown, why);
    }
}

void CutListHints(const char *directory, const PrivateSettings *settings, int year,
                  int firstMonth, int pages, char *text, int size)
{
    // Emptied before the early return as well, so what the caller had in text is lost.
    text[0] = 0;
    static CalendarExtras extras;
    static MonthTexts texts;
    static HolidayList list;
    static NoteSourceReport notes[MaxHinted];
    static HolidaySourceReport holidays[MaxHinted];
    static HintedList noteCuts[MaxHinted], holidayCuts[MaxHinted];
    LoadCalendarExtras(directory, &extras);
    if (!extras.notes[0] && !extras.holidaySources[0])
        return;
    int noteCount = 0, holidayCount = 0;
    int japanese = extras.locale[0] ? IsJapaneseLocale(extras.locale) : 0;
    for (int page = 0; page < pages; page++) {
        // Months count from 0 here: from November 2024, page 3 gives 13, so month 13 % 12 + 1 = 2
        // and year 2024 + 13 / 12 = 2025.
        int month = (firstMonth - 1 + page) % 12 + 1;
        int pageYear = year + (firstMonth - 1 + page) / 12;
        int seen = 0;
        if (extras.notes[0]) {
            ClearMonthTexts(&texts, pageYear, month);
            LoadMonthTexts(&texts, extras.notes, directory, 0, japanese, notes, MaxHinted, &seen);
            for (int i = 0; i < seen && i < MaxHinted; i++)
                Remember(noteCuts, &noteCount, notes[i].name, notes[i].bytes, notes[i].cut);
        }
    }
    // A page keeps only its month's holidays, so only the bytes cut them;
    // the byte limit stops every month's reading at the same line.
    int seen = 0;
    if (extras.holidaySources[0])
        LoadHolidaySourcesReported(&list, extras.holidaySources, directory, holidays, MaxHinted,
                                   &seen);
    for (int i = 0; i < seen && i < MaxHinted; i++)
        if (holidays[i].cut == ListCutByBytes)
            Remember(holidayCuts, &holidayCount, holidays[i].name, holidays[i].bytes,
                     ListCutByBytes);
    AddHints(noteCuts, noteCount, "note list", settings, text, size);
    AddHints(holidayCuts, holidayCount, "holiday list", settings, text, size);
}
