// The page's extensions worked out from the ini. The holiday list and the
// month's texts are large fixed records (their capacities of entries and
// characters), so they come from the locked-block allocator for the one
// call rather than from the host's stack or module-wide memory. Both are
// read only as far as their counts say, so their blocks are not zeroed
// first (some 300 KiB a page for the texts): clearing sets the counts.
#include "calendar/page_extras.h"
#include "calendar/auto_size.h"
#include "dates/holidays.h"
#include "dates/locale_names.h"
#include "dates/month_texts.h"
#include "settings/calendar_ini.h"
#include "settings/settings_fields.h"
#include "raster/dib.h"
#include "raster/dib_check.h"

DWORD LoadMonthHolidays(const char *sources, const char *directory, int year, int month)
{
    if (!sources || !sources[0])
        return 0;
    HolidayList *list = (HolidayList *)AllocUnsetLockedBlock(sizeof(HolidayList));
    if (!list)
        return 0;
    LoadMonthHolidaySources(list, sources, directory, year, month);
    DWORD mask = MonthHolidayMask(list, year, month);
    FreeLockedBlock(list);
    return mask;
}

void SettleFirstDay(CalendarExtras *extras)
{
    if (!extras->firstDayGiven && extras->locale[0])
        LocaleFirstDay(extras->locale, &extras->firstDay);
}

void PreparePage(const FontCatalogue *fonts, CalendarSettings *page, CalendarExtras *extras,
                 const BYTE *dib, const char *directory)
{
    SettleFirstDay(extras);
    extras->monthHolidays =
        LoadMonthHolidays(extras->holidaySources, directory, page->year, page->month);
    for (int i = 0; extras->miniMonths && i < 2; i++) {
        int month = page->month + (i ? 1 : -1), year = page->year;
        if (month < 1 || month > 12) {
            month = i ? 1 : 12;
            year += i ? 1 : -1;
        }
        extras->neighbourHolidays[i] = LoadMonthHolidays(extras->holidaySources, directory, year,
                                                         month);
    }
    if (extras->margin >= 0 && !extras->autoSize && IsDrawableDib(dib)) {
        int width = 0, height = 0, bitCount = 0;
        GetDibInfo(dib, &width, &height, &bitCount);
        page->margin = PageMargin(page, extras, width, height);
    }
    if (extras->autoSize && IsDrawableDib(dib)) {
        int width = 0, height = 0, bitCount = 0;
        GetDibInfo(dib, &width, &height, &bitCount);
        FitLettering(fonts, page, extras, width, height);
    }
}

MonthTexts *AllocMonthTexts(const CalendarSettings *page, const CalendarExtras *extras,
                            const char *directory)
{
    int names = extras->holidayNames && extras->holidaySources[0];
    if (!names && !extras->notes[0])
        return NULL;
    MonthTexts *texts = (MonthTexts *)AllocUnsetLockedBlock(sizeof(MonthTexts));
    if (!texts)
        return NULL;
    ClearMonthTexts(texts, page->year, page->month);
    int japanese = extras->locale[0] ? IsJapaneseLocale(extras->locale) : page->language != 0;
    if (names)
        LoadMonthTexts(texts, extras->holidaySources, directory, 1, japanese, NULL, 0, NULL);
    if (extras->notes[0])
        LoadMonthTexts(texts, extras->notes, directory, 0, japanese, NULL, 0, NULL);
    // A month without texts is painted as without the keys.
    if (texts->count == 0) {
        FreeLockedBlock(texts);
        return NULL;
    }
    return texts;
}

void FreeMonthTexts(MonthTexts *texts)
{
    FreeLockedBlock(texts);
}

int LoadPageSettings(const BYTE *dib, const char *directory, CalendarSettings *page,
                     CalendarExtras *extras)
{
    memset(page, 0, sizeof *page);
    ReadStoredSettings(directory, page);
    GuardLoadedSettings(page);
    LoadCalendarExtras(directory, extras);
    return IsDrawableDib(dib) && (page->layout == 0 || page->layout == 1);
}
