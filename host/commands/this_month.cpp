/*
 * Adds today's year and month to the page's changes when no stored record is read.
 */
#include "host/commands/this_month.h"
#include "host/commands/stored_record.h"
#include "settings/settings.h"

static int ChangesField(const PageChoices *page, size_t offset)
{
    for (int i = 0; i < page->changeCount; i++)
        if (page->changes[i].offset == offset)
            return 1;
    return 0;
}

static int ChangeField(PageChoices *page, size_t offset, int value, int mark)
{
    // A full list refuses too, so mark comes back only for an entry really added.
    if (ChangesField(page, offset) || page->changeCount >= MaxRecordChanges)
        return 0;
    page->changes[page->changeCount++] = {offset, value};
    return mark;
}

int ChooseThisMonth(const char *userDirectory, PageChoices *page)
{
    CalendarSettings stored;
    if (ReadStoredRecord(userDirectory, &stored) > 0)
        return 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The single | runs both calls, where || would stop after the year; with the year already
    // chosen, only TodayMonth can be set.
    page->todayFilled = ChangeField(page, offsetof(CalendarSettings, year), now.wYear, TodayYear) |
                        ChangeField(page, offsetof(CalendarSettings, month), now.wMonth, TodayMonth);
    return page->todayFilled != 0;
}
