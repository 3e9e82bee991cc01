#include "host/commands/list_years.h"
#include "dates/holidays.h"
#include "settings/calendar_ini.h"
#include "host/base/console_text.h"
#include <string.h>

// Whether the list has a date for every year (MM-DD), or one in year.
static int ListCovers(const HolidayList *list, int year)
{
    for (int i = 0; i < list->count; i++)
        if (list->dates[i].year == 0 || list->dates[i].year == year)
            return 1;
    return 0;
}

// The hint for one list: the painted years it has no date in.
static void HintList(const HolidayList *list, const char *name, const PrivateSettings *settings,
                     int firstYear, int lastYear, char *text, int size)
{
    char years[64] = "", shown[MAX_PATH * 3];
    int missing = 0;
    for (int year = firstYear; year <= lastYear; year++) {
        if (ListCovers(list, year))
            continue;
        int used = (int)strlen(years);
        FormatText(years + used, sizeof years - used, "%s%d", missing++ ? " or " : "", year);
    }
    if (!missing)
        return;
    ShownListName(settings, name, shown, sizeof shown);
    int used = (int)strlen(text);
    FormatText(text + used, size - used, "hint: %s has no dates in %s\n", shown, years);
}

void YearGapHints(const char *directory, const PrivateSettings *settings, int year,
                  int firstMonth, int pages, char *text, int size)
{
    static CalendarExtras extras;
    static HolidayList list;
    LoadCalendarExtras(directory, &extras);
    int lastYear = year + (firstMonth - 1 + pages - 1) / 12;
    for (const char *p = extras.holidaySources; *p;) {
        const char *name = NULL;
        int length = 0;
        p = NextListSource(p, &name, &length);
        char one[MaxHolidaySourcesLength];
        if (length <= 0 || length >= (int)sizeof one)
            continue;
        memcpy(one, name, length);
        one[length] = 0;
        // The built-in holidays know every year; a list that cannot be
        // read is named elsewhere.
        if (lstrcmpiA(one, "jp") == 0 || !LoadHolidaySources(&list, one, directory))
            continue;
        HintList(&list, one, settings, year, lastYear, text, size);
    }
}
