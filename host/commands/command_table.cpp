// The command table. The options each command takes are named in the
// option table (host/cli/option_table.cpp) by the command's bit.
#include "host/commands/command_table.h"
#include "host/base/console_text.h"
#include "host/cli/version.h"
#include "settings/settings_record.h"
#include <wchar.h>

static int CheckYearWords(const HostArguments *arguments, int words, char *message, int size);
static int CheckApplyFocus(const HostArguments *arguments, int words, char *message, int size);
static int CheckPlanWords(const HostArguments *arguments, int words, char *message, int size);

const HostCommand hostCommands[] = {
    {L"apply", ForApply, 1, 2, 1, CommandApply,
     "kvhost apply IN OUT [--dir DIR] [PAGE OPTIONS] [--format F] [--quality N] [--pdf FILE]\n"
     "       kvhost apply --sample OUT [...]",
     "paints the calendar onto the picture IN and writes the page to OUT (never IN)",
     "kvhost apply photo.jpg page.png --month 2 --layout 1\n",
     "kvhost apply --sample sample-page.png --lines hv --numbers corner\n"
     "kvhost apply photo.jpg page.jpg --month=9 --paper A4 --locale fr-FR\n",
     CheckApplyFocus},
    {L"year", ForYear, 0, 13, 1, CommandYear,
     "kvhost year YEAR PHOTO... --out FOLDER [--dir DIR] [PAGE OPTIONS] [--format F] "
     "[--quality N] [--sheet FILE] [--cover PHOTO] [--pdf FILE] [--overwrite]\n"
     "       kvhost year --from YYYY-MM PHOTO... --out FOLDER [...]\n"
     "       kvhost year --plan FILE --out FOLDER [...]",
     "twelve pages, YEAR-01 to YEAR-12 (or twelve months from --from), from one photo or "
     "twelve (one a month)",
     "kvhost year 2027 photo.jpg --out pages --format jpg --long-side 3000 --sheet sheet.png\n"
     "kvhost year --from 2027-09 photo.jpg --out pages --format jpg --paper A4 --photo-area "
     "top-half --cover cover.jpg\n",
     "kvhost year 2027 jan.jpg feb.jpg mar.jpg apr.jpg may.jpg jun.jpg jul.jpg aug.jpg sep.jpg "
     "oct.jpg nov.jpg dec.jpg --out pages\n"
     "kvhost year --plan 2027.plan --out pages --paper A4 --pdf 2027.pdf\n",
     CheckYearWords},
    {L"plan", ForPlan, 1, 13, 1, CommandPlan,
     "kvhost plan FILE [--year Y | --from YYYY-MM] [PHOTO...] [--cover PHOTO] [--dir DIR]",
     "a year's plan: which photo, focus, zoom and caption each page takes; made from the "
     "photos given (none, one for every month or twelve) when FILE is not there",
     "kvhost plan 2027.plan --year 2027 photos/*.jpg --cover photos/front.jpg\n",
     "kvhost plan autumn.plan --from 2027-09 photo.jpg\n", CheckPlanWords},
    {L"options", ForOptions, 0, 0, 1, CommandOptions, "kvhost options [--dir DIR]",
     "opens the settings dialog; OK saves kv_calen.dat in the settings folder", NULL,
     "kvhost options --dir settings\n", NULL},
    {L"settings", ForSettings, 0, 0, 0, CommandSettings,
     "kvhost settings [--dir DIR] [PAGE OPTIONS]",
     "prints the stored settings, one field a line; with page options, as apply would use them",
     "kvhost settings\n", "kvhost settings --dir settings --month 2 --first-day 1\n", NULL},
    {L"view", ForView, 0, 1, 1, CommandView, "kvhost view [IN] [--dir DIR]",
     "a window to open a picture, apply the calendar, change the options and save", NULL,
     "kvhost view photo.jpg\n", NULL},
    {L"sample", ForSample, 1, 1, 0, CommandSample, "kvhost sample OUT",
     "writes the built-in sample picture (640 x 480)", NULL, "kvhost sample sample.png\n", NULL},
    {L"title", ForTitle, 0, 0, 1, CommandTitle, "kvhost title", "prints the plug-in's title", NULL,
     NULL, NULL},
    {L"help", ForHelp, 0, 1, 0, CommandHelp, "kvhost help [COMMAND]",
     "prints this help, or one command's usage, options and examples (as kvhost COMMAND --help does)",
     NULL, "kvhost help year\n", NULL},
    {L"--version", ForVersion, 0, 0, 0, CommandVersion, "kvhost --version",
     "prints kvhost's version", NULL, NULL, NULL},
};
const int hostCommandCount = sizeof hostCommands / sizeof hostCommands[0];

// A word of digits only: what a YEAR looks like, whatever its range.
static int LooksLikeYear(const wchar_t *word)
{
    for (const wchar_t *c = word; *c; c++)
        if (*c < L'0' || *c > L'9')
            return 0;
    return *word != 0;
}

// One photo for every month or twelve, after YEAR or with --from (never
// both); any other count is told by number, as is a YEAR beside --from.
// The cover's words need the cover.
static int CheckYearWords(const HostArguments *arguments, int words, char *message, int size)
{
    // A plan names the year, its photos and its cover itself.
    if (arguments->plan && (words || arguments->from || arguments->cover || arguments->coverText))
        return FormatText(message, size, "--plan names the year, the photos and the cover: give "
                                         "no YEAR, PHOTO, --from, --cover or --cover-text with "
                                         "it"), 0;
    if (arguments->plan)
        return 1;
    // YEAR is wanted without --from and --plan, as the command's first word.
    if (!arguments->from && !words)
        return FormatText(message, size, "an argument is missing"), 0;
    if (arguments->coverText && !arguments->cover)
        return FormatText(message, size, "--cover-text letters the cover: give --cover PHOTO "
                                         "too"), 0;
    if (arguments->from && words > 0 && LooksLikeYear(arguments->positional[0]))
        return FormatText(message, size, "--from replaces YEAR: leave out %ls or --from %ls",
                          arguments->positional[0], arguments->from), 0;
    int photos = arguments->from ? words : words - 1;
    if (photos < 0 || photos == 1 || photos == 12)
        return 1;
    if (photos == 0)
        return FormatText(message, size, "give one photo for every month or twelve, one per "
                                         "month (none given)"), 0;
    return FormatText(message, size, "give one photo for every month or twelve, one per month "
                                     "(%d given)", photos), 0;
}

// A plan is made from a year and none, one or twelve photos; the year is
// named once.
static int CheckPlanWords(const HostArguments *arguments, int words, char *message, int size)
{
    int photos = words - 1;
    if (photos > 0 && photos != 1 && photos != 12)
        return FormatText(message, size, "give one photo for every month or twelve, one per "
                                         "month (%d given)", photos), 0;
    for (int i = 0; i < arguments->page.changeCount; i++)
        if (arguments->from && arguments->page.changes[i].offset == offsetof(CalendarSettings, year))
            return FormatText(message, size, "give --year or --from, not both"), 0;
    return 1;
}

// apply paints one page: a focus for a year's page by its place would be
// dropped without a word.
static int CheckApplyFocus(const HostArguments *arguments, int words, char *message, int size)
{
    if (!MonthsWithOwnFocus(&arguments->page))
        return 1;
    return FormatText(message, size, "--focus N=FOCUS is for a page of a year; apply paints one "
                                     "page: give the focus without N="), 0;
}

int CommandHelp(Plugin *plugin, const HostArguments *arguments)
{
    PrintHelp(hostCommands, hostCommandCount);
    return 0;
}

int CommandVersion(Plugin *plugin, const HostArguments *arguments)
{
    Say(stdout, "kvhost %s\n", KVHOST_VERSION);
    return 0;
}
