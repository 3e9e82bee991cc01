// The line after `result: N`. The values are the plug-in's own after its
// guard, the size the written file's, so the line says what is in the file.
#include "host/pictures/image_io.h"
#include "host/commands/apply_report.h"
#include "settings/calendar_ini.h"
#include "settings/settings.h"
#include "host/base/console_text.h"
#include "host/commands/private_settings.h"
#include "host/commands/settings_folder.h"
#include "host/base/paths.h"
#include "host/page/paper.h"
#include <stdio.h>
#include <string.h>

static const char *const monthNames[12] = {"January", "February", "March", "April", "May", "June",
                                           "July", "August", "September", "October", "November",
                                           "December"};
static const char *const layoutNames[2] = {"picture on top", "semi-transparent"};

static int Chosen(const PageChoices *page, size_t offset)
{
    for (int i = 0; i < page->changeCount; i++)
        if (page->changes[i].offset == offset)
            return 1;
    return 0;
}

// Where the date came from: the command line's options, or the settings.
static const char *DateNote(const PageChoices *page)
{
    static const char *const notes[4] = {"month from the settings; --year/--month choose",
                                         "--year", "--month", "--year, --month"};
    static const char *const today[3] = {
        "this month: no kv_calen.dat in the settings folder; --year/--month choose",
        "--year, this month: no kv_calen.dat in the settings folder",
        "--month, this year: no kv_calen.dat in the settings folder"};
    int year = Chosen(page, offsetof(CalendarSettings, year)) && !(page->todayFilled & TodayYear);
    int month = Chosen(page, offsetof(CalendarSettings, month)) &&
                !(page->todayFilled & TodayMonth);
    if (page->todayFilled)
        return today[year + 2 * month];
    return notes[year + 2 * month];
}

// AutoSize as the plug-in reads it: the user's kv_calen.ini, then the
// command line's choice written over it.
static int AutoSizeOn(const char *userDirectory, const PageChoices *page)
{
    CalendarExtras extras;
    LoadCalendarExtras(userDirectory, &extras);
    for (int i = 0; i < page->iniCount; i++)
        if (strcmp(page->ini[i].key, "AutoSize") == 0)
            ParseIniInteger(page->ini[i].value, 0, 1, &extras.autoSize);
    return extras.autoSize;
}

void ReportAppliedPage(const wchar_t *out, const CalendarSettings *record,
                       const char *userDirectory, const PageChoices *page)
{
    CalendarSettings used;
    if (record)
        used = *record;
    else
        ReadStoredRecord(userDirectory, &used);
    GuardLoadedSettings(&used);
    int width = 0, height = 0;
    char why[ReasonBytes];
    if (!ProbeImageFile(out, &width, &height, why, sizeof why))
        return;
    Say(stdout, "%ls: %s %d, %s, %d \u00d7 %d (%s)\n", out, monthNames[used.month - 1], used.year,
        layoutNames[used.layout != 0], width, height, DateNote(page));
    if (used.fontSize * 100 < height && !AutoSizeOn(userDirectory, page))
        Say(stdout, "hint: the lettering is %d pixels high, under 1 %% of the page's %d; "
            "--auto-size sizes it to the page\n", used.fontSize, height);
}

// What would make room on this page, as it was asked for: AutoSize and a
// smaller font only while the font keeps a fixed size (AutoSize already
// does its best), a larger picture, or on paper a larger sheet and more
// pixels per inch.
static void SayWhatMakesRoom(const wchar_t *dir, const PageChoices *page)
{
    char userDirectory[HostPathSize];
    const char *why = NULL;
    int autoSize = SettingsDirectory(dir, userDirectory, sizeof userDirectory, &why) &&
                   AutoSizeOn(userDirectory, page);
    int paper = page->paperShort != 0;
    const char *const ways[] = {
        autoSize ? NULL : "--auto-size",
        autoSize ? NULL : "a smaller --font-size",
        paper ? "a larger --paper" : "a larger picture",
        paper && page->dpi != MaxDpi ? "a higher --dpi" : NULL,
    };
    const char *chosen[4];
    int count = 0;
    for (const char *way : ways)
        if (way)
            chosen[count++] = way;
    char text[256] = "";
    int used = 0;
    for (int i = 0; i < count; i++)
        used += FormatText(text + used, sizeof text - used, "%s%s",
                           i == 0 ? "" : i + 1 == count ? " or " : ", ", chosen[i]);
    Say(stdout, "; %s makes room\n", text);
}

void HintTextsWithoutRoom(int texts, int pages, const wchar_t *dir, const PageChoices *page)
{
    if (texts <= 0)
        return;
    const char *what = texts == 1 ? "note or holiday name" : "notes and holiday names";
    const char *had = texts == 1 ? "has" : "have";
    if (pages > 0)
        Say(stdout, "hint: %d %s on %d page%s %s no room in their cells", texts, what, pages,
            pages == 1 ? "" : "s", had);
    else
        Say(stdout, "hint: %d %s of the month %s no room in their cells", texts, what, had);
    SayWhatMakesRoom(dir, page);
}
