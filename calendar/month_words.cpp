/*
 * Spells weekday names and month titles by two separate routes: byte texts from the tables and
 * formats here, and wide texts from the system's locale data. Neither route calls the other, so
 * the caller chooses between them by the 0 a locale function answers.
 */
#include "calendar/month_words.h"
#include "dates/locale_names.h"
#include <stdio.h>

static const char *const englishWeekdayNames[7] = {
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// 日 月 火 水 木 金 土
static const char *const kanjiWeekdayNames[7] = {
    "\x93\xFA", "\x8C\x8E", "\x89\xCE", "\x90\x85", "\x96\xD8", "\x8B\xE0", "\x93\x79"};

static const char *const englishMonthNames[12] = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};

// "%d月", and with the year "%d年%d月"
static const char kanjiTitleFormat[] = "%d\x8C\x8E";
// Shift JIS bytes; the year fills the first %d and the month the second.
static const char kanjiYearTitleFormat[] = "%d\x94\x4E%d\x8C\x8E";

int LocaleWeekday(const CalendarExtras *extras, int weekday, wchar_t *name, int size)
{
    if (!extras || !extras->locale[0])
        return 0;
    return LocaleWeekdayName(extras->locale, weekday, name, size);
}

int LocaleTitle(const CalendarSettings *settings, const CalendarExtras *extras, wchar_t *title,
                int size)
{
    if (!extras || !extras->locale[0])
        return 0;
    return LocaleMonthTitle(extras->locale, settings->year, settings->month, extras->titleYear,
                            title, size);
}

const char *WeekdayName(int language, int weekday)
{
    // A weekday outside the seven names gets an empty string, never null.
    if (weekday < 0 || weekday > 6)
        return "";
    return language ? kanjiWeekdayNames[weekday] : englishWeekdayNames[weekday];
}

int MonthTitleText(const CalendarSettings *settings, const CalendarExtras *extras, char *text)
{
    int month = settings->month, year = settings->year;
    int withYear = extras && extras->titleYear;
    // The kanji formats print the month's number, so only the English branches, which index the
    // name table at month - 1, depend on its range: month 3 reads entry 2, March.
    if (settings->language && withYear)
        sprintf(text, kanjiYearTitleFormat, year, month);
    else if (settings->language)
        sprintf(text, kanjiTitleFormat, month);
    else if (month < 1 || month > 12)
        return 0;  // no name for it in the table
    else if (withYear)
        sprintf(text, "%s %d", englishMonthNames[month - 1], year);
    else
        sprintf(text, "%s", englishMonthNames[month - 1]);
    return 1;
}
