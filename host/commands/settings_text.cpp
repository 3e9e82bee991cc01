// kvhost settings: the stored settings as text, one field a line, as the
// plug-in will use them: a short file filled with the defaults, values out
// of range shown with the value the plug-in's loader makes of them. With
// page options it shows the private copy that `apply` would paint through
// (made, printed and removed), so a choice can be seen before it is used.
// The record comes through the plug-in's own reader and guard, the keys of
// kv_calen.ini through its own checks and holiday list reader, so that what
// the plug-in ignores is marked so.
#include "dates/holidays.h"
#include "dates/locale_names.h"
#include "dates/month_texts.h"
#include "settings/calendar_ini.h"
#include "settings/ini_keys.h"
#include "settings/settings_fields.h"
#include "host/commands/face_check.h"
#include "host/base/console_text.h"
#include "host/commands/command_table.h"
#include "host/commands/private_settings.h"
#include "host/commands/settings_folder.h"
#include "host/commands/list_limits.h"
#include "calendar/page_extras.h"
#include "host/commands/this_month.h"
#include <stdio.h>
#include <string.h>

struct ListedField {
    const char *name;
    size_t offset;
    const char *meaning;   // what the values say, where a number does not
};

#define FIELD(member) #member, offsetof(CalendarSettings, member)
static const ListedField listedFields[] = {
    {FIELD(year), NULL},
    {FIELD(month), NULL},
    {FIELD(faceName), NULL},
    {FIELD(fontSize), "pixels"},
    {FIELD(layout), "0 picture on top, 1 semi-transparent, other: draws nothing"},
    {FIELD(horizontalLines), "0 off, other on"},
    {FIELD(verticalLines), "0 off, other on"},
    {FIELD(shadowOffset), "pixels, 0 no shadow"},
    {FIELD(shadowBlur), "passes"},
    {FIELD(numberPosition), "0 centred, other corner"},
    {FIELD(margin), "pixels"},
    {FIELD(shadowRed), NULL},
    {FIELD(shadowGreen), NULL},
    {FIELD(shadowBlue), NULL},
    {FIELD(lineRed), NULL},
    {FIELD(lineGreen), NULL},
    {FIELD(lineBlue), NULL},
    {FIELD(italic), "0 off, other on"},
    {FIELD(bold), "0 off, other on"},
    {FIELD(language), "0 English, other kanji"},
};
#undef FIELD

// The face as the plug-in takes it, and what becomes of a name it cuts or
// that no installed face answers to.
static void PrintFace(const CalendarSettings *stored, const CalendarSettings *used)
{
    char face[sizeof used->faceName * 3], other[LF_FACESIZE], otherText[LF_FACESIZE * 3];
    AnsiToText(used->faceName, face, sizeof face, AnsiWords);
    Say(stdout, "faceName: %s", face);
    const char *end = (const char *)memchr(stored->faceName, 0, sizeof stored->faceName);
    size_t length = end ? (size_t)(end - stored->faceName) : sizeof stored->faceName;
    if (length != strlen(used->faceName))
        Say(stdout, " (the file holds %s%d bytes: the plug-in takes the first %d)",
            end ? "" : "no end within ", (int)length, (int)strlen(used->faceName));
    if (used->faceName[0] && !FaceIsInstalled(used->faceName, other)) {
        AnsiToText(other, otherText, sizeof otherText, AnsiWords);
        Say(stdout, " (not installed: the lettering is in %s)", otherText);
    }
    Say(stdout, "\n");
}

// The end of a list's line: what its limit left unread, when any.
static void PrintCut(DWORD bytes, int cut, const char *what)
{
    char text[256];
    ListCutText(bytes, cut, what, text, sizeof text);
    Say(stdout, "%s%s\n", text[0] ? "; it " : "", text);
}

// Each source of a Holidays value as the plug-in's list reader finds it
// from directory: the dates read and the lines that are not dates.
static void PrintHolidaySources(const char *value, const char *directory)
{
    enum { MaxListed = 32 };
    static HolidayList list;
    static HolidaySourceReport reports[MaxListed];
    int seen = 0;
    LoadHolidaySourcesReported(&list, value, directory, reports, MaxListed, &seen);
    for (int i = 0; i < seen && i < MaxListed; i++) {
        const HolidaySourceReport &r = reports[i];
        char name[sizeof r.name * 3];
        AnsiToText(r.name, name, sizeof name, AnsiPath);
        if (lstrcmpiA(r.name, "jp") == 0)
            Say(stdout, "  %s: the built-in Japanese holidays\n", name);
        else if (!r.found)
            Say(stdout, "  %s: cannot be read: no holidays from it\n", name);
        else if (!r.skipped)
            Say(stdout, "  %s: %d date%s read", name, r.dates, r.dates == 1 ? "" : "s");
        else
            Say(stdout, "  %s: %d date%s read, %d line%s skipped (not a date)", name, r.dates,
                r.dates == 1 ? "" : "s", r.skipped, r.skipped == 1 ? "" : "s");
        if (r.found && lstrcmpiA(r.name, "jp") != 0)
            PrintCut(r.bytes, r.cut == ListCutByBytes ? ListCutByBytes : ListWhole, "holiday list");
    }
    if (seen > MaxListed)
        Say(stdout, "  and %d more\n", seen - MaxListed);
}

// Each note list of a Notes value as the plug-in's reader finds it: the
// notes read and the lines that are not notes.
static void PrintNoteSources(const char *value, const char *directory)
{
    enum { MaxListed = 32 };
    static MonthTexts texts;
    static NoteSourceReport reports[MaxListed];
    int seen = 0;
    ClearMonthTexts(&texts, 2000, 1);
    LoadMonthTexts(&texts, value, directory, 0, 0, reports, MaxListed, &seen);
    for (int i = 0; i < seen && i < MaxListed; i++) {
        const NoteSourceReport &r = reports[i];
        char name[sizeof r.name * 3];
        AnsiToText(r.name, name, sizeof name, AnsiWords);
        if (!r.found)
            Say(stdout, "  %s: cannot be read: no notes from it\n", name);
        else
            Say(stdout, "  %s: %d note%s read, %d line%s skipped (no date or no text)", name,
                r.entries, r.entries == 1 ? "" : "s", r.skipped, r.skipped == 1 ? "" : "s");
        if (r.found)
            PrintCut(r.bytes, r.cut == ListCutByBytes ? ListCutByBytes : ListWhole, "note list");
    }
    if (seen > MaxListed)
        Say(stdout, "  and %d more\n", seen - MaxListed);
}

// The first column's weekday as the page takes it and where it comes from,
// for a Locale key: its own first day, or FirstDay's over it.
static void PrintFirstDay(const char *directory)
{
    static const char *const weekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    CalendarExtras extras;
    LoadCalendarExtras(directory, &extras);
    SettleFirstDay(&extras);
    int own = 0;
    if (extras.firstDayGiven)
        Say(stdout, "  the week starts on %s, as FirstDay says\n", weekdays[extras.firstDay]);
    else if (LocaleFirstDay(extras.locale, &own))
        Say(stdout, "  the week starts on %s, the locale's own first day (FirstDay or "
            "--first-day chooses another)\n", weekdays[extras.firstDay]);
}

// What a key that letters names or texts does on the page.
static void PrintKeyEffect(const char *key, const char *value, const char *directory)
{
    if (strcmp(key, "Holidays") == 0)
        PrintHolidaySources(value, directory);
    else if (strcmp(key, "Notes") == 0)
        PrintNoteSources(value, directory);
    else if (strcmp(key, "Locale") == 0 && LocaleIsKnown(value)) {
        Say(stdout, "  the month's and weekdays' names from the system's locale %s\n", value);
        PrintFirstDay(directory);
    }
    else if (strcmp(key, "Locale") == 0)
        Say(stdout, "  not a locale the system knows: the names stay as the language gives them\n");
}

static void PrintIniKeys(const char *directory)
{
    static char value[MaxHolidaySourcesLength * 4];
    char ini[HostPathSize + 16];
    snprintf(ini, sizeof ini, "%skv_calen.ini", directory);
    // Every key of the plug-in's ini key table, in its order.
    for (int i = 0; i < iniKeyCount; i++) {
        const char *key = iniKeys[i].name;
        if (!GetPrivateProfileStringA("Calendar", key, "\x01", value, sizeof value, ini) ||
            value[0] == '\x01')
            continue;
        static char text[sizeof value * 3];
        const char *why = NULL;
        AnsiToText(value, text, sizeof text, AnsiWords);
        int taken = CheckCalendarIniValue(key, value, &why);
        Say(stdout, "kv_calen.ini %s: %s", key, text);
        if (!taken)
            Say(stdout, " (ignored: %s)", why);
        Say(stdout, "\n");
        if (taken)
            PrintKeyEffect(key, value, directory);
    }
}

// today: the parts of the date that apply takes from today (TodayYear,
// TodayMonth), written into a record read from no file.
static void PrintSettings(const char *directory, const PageChoices *today)
{
    CalendarSettings record, used;
    DWORD got = ReadStoredRecord(directory, &record);
    if (got == 0)
        ApplyRecordChanges(today, &record);
    used = record;
    GuardLoadedSettings(&used);
    if (got == 0)
        Say(stdout, "file: none, the defaults\n");
    else
        Say(stdout, "file: kv_calen.dat, %lu bytes%s\n", (unsigned long)got,
               got < sizeof record ? " (the defaults fill the rest)" : "");
    for (const ListedField &listed : listedFields) {
        if (listed.offset == offsetof(CalendarSettings, faceName)) {
            PrintFace(&record, &used);
            continue;
        }
        int value = 0, guarded = 0;
        memcpy(&value, (const char *)&record + listed.offset, sizeof value);
        memcpy(&guarded, (const char *)&used + listed.offset, sizeof guarded);
        Say(stdout, "%s: %d", listed.name, value);
        const SettingsField *field = FindSettingsField(listed.offset);
        int fromToday = listed.offset == offsetof(CalendarSettings, year) ? TodayYear
                      : listed.offset == offsetof(CalendarSettings, month) ? TodayMonth : 0;
        if (today->todayFilled & fromToday)
            Say(stdout, " (%s: no kv_calen.dat in the settings folder)",
                fromToday == TodayYear ? "this year" : "this month");
        else if (field && guarded != value)
            Say(stdout, " (out of %d-%d: used as %d)", field->minimum, field->maximum, guarded);
        else if (listed.meaning)
            Say(stdout, " (%s)", listed.meaning);
        Say(stdout, "\n");
    }
    PrintIniKeys(directory);
}

int CommandSettings(Plugin *plugin, const HostArguments *arguments)
{
    char directory[HostPathSize], message[512];
    const char *why = NULL;
    if (!SettingsDirectory(arguments->dir, directory, sizeof directory, &why)) {
        Say(stderr, "kvhost settings: %s: %ls\n", why, arguments->dir ? arguments->dir : L"");
        return 2;
    }
    char folder[HostPathSize * 3];
    AnsiToText(directory, folder, sizeof folder, AnsiPath);
    Say(stdout, "folder: %s\n", folder);
    // The date apply would paint: today's where the folder has no record.
    static PageChoices choices;
    choices = arguments->page;
    ChooseThisMonth(directory, &choices);
    if (!HasSettingsChoices(&arguments->page)) {
        PrintSettings(directory, &choices);
        return 0;
    }
    PrivateSettings settings;
    if (!MakePrivateSettings(directory, &choices, &settings, message, sizeof message)) {
        Say(stderr, "kvhost settings: %s\n", message);
        return 2;
    }
    Say(stdout, "with the options, as apply paints (a private copy, now removed)\n");
    if (settings.autoHolidays.wanted)
        Say(stdout, "holidays: %s\n", settings.autoHolidays.line);
    PrintSettings(settings.directory, &choices);
    RemovePrivateSettings(&settings);
    return 0;
}
