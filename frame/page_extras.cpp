// The page's extensions worked out from the ini. The holiday list is a
// large fixed record (its capacity of entries), so it comes from the
// locked-block allocator for the one call rather than from the host's
// stack or module-wide memory.
#include "frame/page_extras.h"
#include "calendar/holidays.h"
#include "calendar/locale_names.h"
#include "calendar/month_texts.h"
#include "settings/settings_fields.h"
#include "raster/dib.h"
#include "raster/dib_check.h"

DWORD LoadMonthHolidays(const char *sources, const char *directory, int year, int month)
{
    if (!sources || !sources[0])
        return 0;
    HolidayList *list = (HolidayList *)AllocLockedBlock(sizeof(HolidayList));
    if (!list)
        return 0;
    ClearHolidayList(list);
    LoadHolidaySources(list, sources, directory);
    DWORD mask = MonthHolidayMask(list, year, month);
    FreeLockedBlock(list);
    return mask;
}

static int AtLeastMinimum(size_t offset, int value)
{
    const SettingsField *field = FindSettingsField(offset);
    return field && value < field->minimum ? field->minimum : value;
}

// Parts of the page's height for the day numbers and the margin, and of the
// font size for the shadow's offset: the default record's 24-pixel numbers
// with a 1-pixel shadow on a page of 480 lines.
enum { HeightPerFontPixel = 20, HeightPerMarginPixel = 50, FontPixelsPerShadowPixel = 24 };

void ApplyAutoSize(CalendarSettings *record, int pageHeight)
{
    record->fontSize =
        AtLeastMinimum(offsetof(CalendarSettings, fontSize), pageHeight / HeightPerFontPixel);
    record->margin =
        AtLeastMinimum(offsetof(CalendarSettings, margin), pageHeight / HeightPerMarginPixel);
    if (record->shadowOffset != 0) {
        int offset = record->fontSize / FontPixelsPerShadowPixel;
        record->shadowOffset =
            AtLeastMinimum(offsetof(CalendarSettings, shadowOffset), offset < 1 ? 1 : offset);
    }
}

void PreparePage(CalendarSettings *page, CalendarExtras *extras, const BYTE *dib,
                 const char *directory)
{
    extras->monthHolidays =
        LoadMonthHolidays(extras->holidaySources, directory, page->year, page->month);
    if (extras->autoSize && IsDrawableDib(dib)) {
        int width = 0, height = 0, bitCount = 0;
        GetDibInfo(dib, &width, &height, &bitCount);
        ApplyAutoSize(page, height);
    }
}

MonthTexts *AllocMonthTexts(const CalendarSettings *page, const CalendarExtras *extras,
                            const char *directory)
{
    int names = extras->holidayNames && extras->holidaySources[0];
    if (!names && !extras->notes[0])
        return NULL;
    MonthTexts *texts = (MonthTexts *)AllocLockedBlock(sizeof(MonthTexts));
    if (!texts)
        return NULL;
    ClearMonthTexts(texts, page->year, page->month);
    int japanese = extras->locale[0] ? IsJapaneseLocale(extras->locale) : page->language != 0;
    if (names)
        LoadMonthTexts(texts, extras->holidaySources, directory, 1, japanese, NULL, 0, NULL);
    if (extras->notes[0])
        LoadMonthTexts(texts, extras->notes, directory, 0, japanese, NULL, 0, NULL);
    return texts;
}

void FreeMonthTexts(MonthTexts *texts)
{
    FreeLockedBlock(texts);
}
