/*
 * Decides whether a run's holidays include `auto` and, if so, goes from a locale to its country
 * and language and on to a list: the built-in Japanese one, a file named in the environment, or
 * none, with a line that tells which. ResolveAutoHolidays takes these steps in order and fills one
 * AutoHolidays, where an empty string means "not found". PrintHolidayPlan goes through the same
 * function and adds the years, so the plan printed for the wrapper rests on the same choice of
 * country as the run itself.
 */
#include "host/commands/auto_holidays.h"
#include "host/plan/plan_file.h"
#include "calendar/locale_names.h"
#include "settings/calendar_ini.h"
#include "host/base/console_text.h"
#include "host/commands/private_settings.h"
#include "host/commands/settings_folder.h"
#include "host/commands/this_month.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// WINAPI has to stay in both types: on 32-bit Windows the called function pops its own arguments,
// and a plain pointer type would leave the stack unbalanced.
typedef int(WINAPI *LocaleInfoCall)(LPCWSTR, LCTYPE, LPWSTR, int);
typedef int(WINAPI *UserLocaleCall)(LPWSTR, int);

enum {
    EnglishLanguageName = 0x1001,   // LOCALE_SENGLISHLANGUAGENAME
    EnglishCountryName = 0x1002     // LOCALE_SENGLISHCOUNTRYNAME
};

// The locale calls are looked up, as the plug-in does: systems before them
// have no locale names at all.
static FARPROC LocaleCall(const char *name)
{
    // GetModuleHandle adds no reference to the library, so there is nothing to free afterwards.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? GetProcAddress(kernel, name) : NULL;
}

static void EnglishName(const char *locale, LCTYPE type, char *out, int size)
{
    LocaleInfoCall call = (LocaleInfoCall)(void *)LocaleCall("GetLocaleInfoEx");
    wchar_t name[96], text[128];
    // Emptied first, so a system without the call or a locale it doesn't know leaves "", which
    // ResolveAutoHolidays replaces with the bare code.
    out[0] = 0;
    MultiByteToWideChar(CP_ACP, 0, locale, -1, name, 96);
    if (call && call(name, type, text, 128) > 0)
        FormatText(out, size, "%ls", text);
}

static int IsAutoItem(const wchar_t *p, size_t length)
{
    // The item is a stretch of a longer list without its own terminator, so length marks its end.
    // " Auto " trims to four characters and matches; "autos" keeps five and doesn't.
    while (length > 0 && *p == L' ')
        p++, length--;
    while (length > 0 && p[length - 1] == L' ')
        length--;
    return length == 4 && _wcsnicmp(p, L"auto", 4) == 0;
}

static const char *ChosenIni(const PageChoices *page, const char *key)
{
    // The first entry with the key counts; NULL means the command line didn't set it, which
    // differs from setting it to an empty value.
    for (int i = 0; i < page->iniCount; i++)
        if (strcmp(page->ini[i].key, key) == 0)
            return page->ini[i].value;
    return NULL;
}

int WantsAutoHolidays(const PageChoices *page, const char *userDirectory)
{
    // A --holidays list settles the question alone: "jp, auto" gives 1 at its second item, "jp"
    // gives 0, and the locale is not looked at in either case.
    if (page->holidays) {
        for (const wchar_t *p = page->holidays;;) {
            const wchar_t *end = wcschr(p, L',');
            if (IsAutoItem(p, end ? (size_t)(end - p) : wcslen(p)))
                return 1;
            if (!end)
                return 0;
            p = end + 1;
        }
    }
    if (!ChosenIni(page, "Locale"))
        return 0;
    // The user's own Holidays stand as they are.
    char ini[HostPathSize + 16], value[8];
    snprintf(ini, sizeof ini, "%skv_calen.ini", userDirectory);
    // The default "\x01" tells a missing key from an empty one: `Holidays=` reads as "" and counts
    // as the user's own choice. Only the first character matters, so a value cut to seven
    // characters does no harm.
    GetPrivateProfileStringA("Calendar", "Holidays", "\x01", value, sizeof value, ini);
    return value[0] == '\x01';
}

static void ChooseLocale(const PageChoices *page, const char *userDirectory, char *locale, int size)
{
    static CalendarExtras extras;
    const char *chosen = ChosenIni(page, "Locale");
    LoadCalendarExtras(userDirectory, &extras);
    // The command line's locale wins even over a stored one; the system is asked only when neither
    // is there, and locale stays "" if that fails too.
    if (chosen || extras.locale[0]) {
        lstrcpynA(locale, chosen ? chosen : extras.locale, size);
        return;
    }
    UserLocaleCall call = (UserLocaleCall)(void *)LocaleCall("GetUserDefaultLocaleName");
    wchar_t name[96];
    locale[0] = 0;
    if (call && call(name, 96) > 0)
        FormatText(locale, size, "%ls", name);
}

// The list scripts/kvhost made, "CC<tab>PATH", when it is the country's.
static int MadeList(const char *country, wchar_t *list, int size)
{
    wchar_t given[HostPathSize + 16], code[8];
    DWORD length = GetEnvironmentVariableW(L"KVHOST_AUTO_HOLIDAYS", given, HostPathSize + 16);
    // An unset variable gives length 0, and one too long for the buffer gives the size it needs;
    // both are turned down before the text is searched.
    wchar_t *tab = length > 0 && length < HostPathSize + 16 ? wcschr(given, L'\t') : NULL;
    if (!tab || tab - given >= 8)
        return 0;
    MultiByteToWideChar(CP_ACP, 0, country, -1, code, 8);
    *tab = 0;
    // Cutting at the tab leaves the code in given and the path behind it. The codes must agree, so
    // a list made for "DE" is not used on a run whose locale gives "PL".
    if (_wcsicmp(given, code) != 0 || !IsFile(tab + 1))
        return 0;
    lstrcpynW(list, tab + 1, size);
    return 1;
}

void ResolveAutoHolidays(const PageChoices *page, const char *userDirectory, AutoHolidays *out)
{
    // A run that doesn't want auto returns with this cleared state: no list and an empty line.
    memset(out, 0, sizeof *out);
    out->wanted = WantsAutoHolidays(page, userDirectory);
    if (!out->wanted)
        return;
    ChooseLocale(page, userDirectory, out->locale, sizeof out->locale);
    // A region that is no country ("001", the world) has no public holidays.
    if (LocaleCountryCode(out->locale, out->country, sizeof out->country) != 2 ||
        !IsCharAlphaA(out->country[0]) || !IsCharAlphaA(out->country[1]))
        out->country[0] = 0;
    // Copies up to the first '-' or '_' and sets bit 0x20, which makes ASCII letters small:
    // "PL-pl" gives "pl".
    int i = 0;
    for (; out->locale[i] && out->locale[i] != '-' && out->locale[i] != '_' &&
           i < (int)sizeof out->language - 1; i++)
        out->language[i] = (char)(out->locale[i] | 0x20);
    out->language[i] = 0;
    char country[128], language[128], failed[400];
    EnglishName(out->locale, EnglishCountryName, country, sizeof country);
    EnglishName(out->locale, EnglishLanguageName, language, sizeof language);
    if (!country[0])
        lstrcpynA(country, out->country, sizeof country);
    if (!out->country[0]) {
        FormatText(out->line, sizeof out->line, "none: the locale %s names no country",
                   out->locale[0] ? out->locale : "of this system");
    } else if (strcmp(out->country, "JP") == 0) {
        // Japan is tested before the environment, so the built-in list is used even when a made
        // one is at hand.
        lstrcpynW(out->list, L"jp", HostPathSize);
        FormatText(out->line, sizeof out->line, "%s (built in)", country);
    } else if (MadeList(out->country, out->list, HostPathSize)) {
        FormatText(out->line, sizeof out->line, "%s (date-holidays, %s names)", country,
                   language[0] ? language : out->language);
    } else if (GetEnvironmentVariableA("KVHOST_AUTO_HOLIDAYS_FAILED", failed, sizeof failed) > 0) {
        FormatText(out->line, sizeof out->line, "none: scripts/holidays made no list for %s "
                   "(%s): %s", country, out->country, failed);
    } else {
        FormatText(out->line, sizeof out->line, "none: the public holidays of %s come from "
                   "scripts/holidays (scripts/holidays %s YEAR --language %s -o holidays.txt, "
                   "then --holidays holidays.txt)", country, out->country, out->language);
    }
}

// The first year and month of `year`'s pages, from YEAR, --from or the plan.
static int YearCommandStart(const HostArguments *arguments, int *year, int *month)
{
    if (arguments->plan) {
        static YearPlan plan;
        char message[1024];
        // The reason in message is dropped: the caller then prints no plan at all.
        if (!ReadPlanFile(arguments->plan, &plan, message, sizeof message))
            return 0;
        *year = plan.year;
        *month = plan.firstMonth;
        return 1;
    }
    const wchar_t *text = arguments->from ? arguments->from : arguments->positional[0];
    wchar_t *end = NULL;
    if (!text)
        return 0;
    *year = (int)wcstol(text, &end, 10);
    *month = 1;
    // For "2027-09" the first number stops at '-', and the second is read from "09" in base 10, so
    // the leading zero does no harm. Without --from the '-' stays unread and the test below
    // refuses the word.
    if (arguments->from && end && *end == L'-')
        *month = (int)wcstol(end + 1, &end, 10);
    return end && *end == 0 && *year >= 100 && *year <= 2500 && *month >= 1 && *month <= 12;
}

void PrintHolidayPlan(const HostArguments *arguments, unsigned commandBit)
{
    char userDirectory[HostPathSize];
    const char *why = NULL;
    if (!(commandBit & (ForApply | ForYear | ForSettings)) ||
        !SettingsDirectory(arguments->dir, userDirectory, sizeof userDirectory, &why))
        return;
    static AutoHolidays found;
    ResolveAutoHolidays(&arguments->page, userDirectory, &found);
    // Japan needs no made list, and without a country there is none to make, so nothing is printed
    // for either.
    if (!found.wanted || !found.country[0] || strcmp(found.country, "JP") == 0)
        return;
    int first = 0, month = 1, last = 0;
    if (commandBit & ForYear) {
        if (!YearCommandStart(arguments, &first, &month))
            return;
        // Twelve pages from a later month than January run into the next year: 2027-09 ends in
        // 2028-08 and needs both years.
        last = month > 1 ? first + 1 : first;
    } else {
        // The year apply paints: the options', the stored record's or today's.
        static PageChoices choices;
        // Worked on as a copy, since the arguments are const and ChooseThisMonth takes the choices
        // to change them. The command line's changes go over the stored record, and the year is
        // taken only after the guard has seen the result.
        choices = arguments->page;
        ChooseThisMonth(userDirectory, &choices);
        CalendarSettings record;
        ReadStoredRecord(userDirectory, &record);
        ApplyRecordChanges(&choices, &record);
        GuardLoadedSettings(&record);
        first = last = record.year;
    }
    Say(stdout, "%s %s", found.country, found.language);
    for (int year = first; year <= last; year++)
        Say(stdout, " %d", year);
    Say(stdout, "\n");
}
