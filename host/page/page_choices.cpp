#include "host/page/page_choices.h"
#include "settings/settings_record.h"
#include <string.h>

int HasSettingsChoices(const PageChoices *choices)
{
    return choices->changeCount > 0 || choices->faceName[0] || choices->iniCount > 0 ||
           choices->holidays || choices->notes || PageCaption(choices, 0) ||
           HasMonthCaptions(choices) || FocusOfPage(choices, 0) || MonthsWithOwnFocus(choices);
}

const wchar_t *PageCaption(const PageChoices *choices, int place)
{
    if (place >= 1 && place <= 12 && choices->captions[place])
        return choices->captions[place];
    return choices->captions[0];
}

int HasMonthCaptions(const PageChoices *choices)
{
    for (int place = 1; place <= 12; place++)
        if (choices->captions[place])
            return 1;
    return 0;
}

int MonthsWithOwnFocus(const PageChoices *choices)
{
    int months = 0;
    for (int month = 1; month <= 12; month++)
        months += choices->focus[month][0] != 0;
    return months;
}

const char *FocusOfPage(const PageChoices *choices, int month)
{
    if (month >= 1 && month <= CoverPlace && choices->focus[month][0])
        return choices->focus[month];
    if (choices->focus[0][0])
        return choices->focus[0];
    return choices->paperShort ? "auto" : NULL;
}

double ZoomOfPage(const PageChoices *choices, int month)
{
    if (month >= 1 && month <= CoverPlace && choices->zoom[month] > 1)
        return choices->zoom[month];
    return 1;
}

size_t ApplyRecordChanges(const PageChoices *choices, void *record)
{
    size_t end = 0;
    for (int i = 0; i < choices->changeCount; i++) {
        memcpy((char *)record + choices->changes[i].offset, &choices->changes[i].value, sizeof(int));
        if (choices->changes[i].offset + sizeof(int) > end)
            end = choices->changes[i].offset + sizeof(int);
    }
    if (choices->faceName[0]) {
        CalendarSettings *settings = (CalendarSettings *)record;
        memset(settings->faceName, 0, sizeof settings->faceName);
        strcpy(settings->faceName, choices->faceName);
        if (offsetof(CalendarSettings, faceName) + sizeof settings->faceName > end)
            end = offsetof(CalendarSettings, faceName) + sizeof settings->faceName;
    }
    return end;
}
