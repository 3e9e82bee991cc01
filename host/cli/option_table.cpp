// The option table and what reads it: the lookup (with the --no- forms),
// the general options' parsers, the help lines and the list for
// scripts/kvhost.
#include "host/cli/option_parsers.h"
#include "host/base/console_text.h"
#include "host/page/paper.h"
#include "host/pictures/quality_note.h"
#include "settings/settings_record.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum { LinesAcross = 1, LinesDown = 2 };

#define ARGUMENT(member) offsetof(HostArguments, member), NoField
#define FIELD(member) NoField, offsetof(CalendarSettings, member)
#define NEITHER NoField, NoField

static const Word layoutWords[] = {{L"0", 0}, {L"1", 1}, {NULL, 0}};
static const Word languageWords[] = {{L"en", 0}, {L"kanji", 1}, {NULL, 0}};
static const Word numberWords[] = {{L"centred", 0}, {L"centered", 0}, {L"corner", 1}, {NULL, 0}};
static const Word lineWords[] = {{L"h", LinesAcross}, {L"v", LinesDown},
                                 {L"hv", LinesAcross | LinesDown}, {L"vh", LinesAcross | LinesDown},
                                 {L"none", 0}, {NULL, 0}};
static const Word photoAreaWords[] = {{L"quarter", 0}, {L"top-half", 1}, {NULL, 0}};

static void FormatHelp(char *text, int size);
static void QualityHelpText(char *text, int size);

static const char notForYear[] = "not an option of year, which paints every month of its year";

// name, value, its help name, commands, refused by (why), parser, member or
// field set, ini key set, flag's value, --no- form, words, help, page option,
// range, help made here.
const HostOption hostOptions[] = {
    {L"--dir", ValuePath, "DIR", ForApply | ForYear | ForOptions | ForSettings | ForView | ForPlan, 0, NULL,
     ParseArgumentText, ARGUMENT(dir), 0, 0, 0, NULL, "the settings folder (default %APPDATA%\\kvhost)"},
    {L"--sample", ValueNone, NULL, ForApply, 0, NULL, ParseSwitch, ARGUMENT(sample), 0, 1, 0, NULL,
     "apply: paint onto the built-in sample picture"},
    {L"--out", ValuePath, "FOLDER", ForYear | ForPlan, 0, NULL, ParseArgumentText, ARGUMENT(out), 0, 0, 0,
     NULL, "year: the folder for the pages"},
    {L"--format", ValueText, "F", ForApply | ForYear | ForSample | ForPlan, 0, NULL, ParseFormat, NEITHER, 0,
     0, 0, NULL, NULL, 0, NULL, FormatHelp},
    {L"--quality", ValueText, "N", ForApply | ForYear | ForSample | ForPlan, 0, NULL, ParseQuality, NEITHER, 0,
     0, 0, NULL, NULL, 0, NULL, QualityHelpText},
    {L"--sheet", ValuePath, "FILE", ForYear, 0, NULL, ParseArgumentText, ARGUMENT(sheet), 0, 0, 0,
     NULL, "year: also a contact sheet of the twelve pages"},
    {L"--from", ValueText, "YYYY-MM", ForYear | ForPlan, 0, NULL, ParseArgumentText, ARGUMENT(from),
     0, 0, 0, NULL, "year, plan: the twelve months from this one on, in place of YEAR"},
    {L"--cover", ValuePath, "PHOTO", ForYear | ForPlan, 0, NULL, ParseArgumentText, ARGUMENT(cover),
     0, 0, 0, NULL, "year: also a cover page (cover.EXT) with the year on PHOTO; plan: its cover"},
    {L"--plan", ValuePath, "FILE", ForYear, 0, NULL, ParseArgumentText, ARGUMENT(plan), 0, 0, 0,
     NULL, "year: the photos, the cover and each page's focus, zoom and caption from a plan "
     "file (kvhost plan)"},
    {L"--cover-text", ValueText, "TEXT", ForYear, 0, NULL, ParseArgumentText, ARGUMENT(coverText),
     0, 0, 0, NULL, "year: the cover's words in place of the year or the span"},
    {L"--pdf", ValuePath, "FILE", ForApply | ForYear | ForPlan, 0, NULL, ParseArgumentText, ARGUMENT(pdf), 0,
     0, 0, NULL, "also a PDF of the pages (the cover first), each the paper's size or its pixels "
     "at --dpi"},
    {L"--overwrite", ValueNone, NULL, ForYear | ForPlan, 0, NULL, ParseSwitch, ARGUMENT(overwrite), 0, 1, 0,
     NULL, "year: replace files in the way that an earlier year did not write"},

    {L"--year", ValueText, "N", ForPage | ForPlan, ForYear, notForYear, ParseField, FIELD(year), 0,
     0, 0, NULL, "the year", 1, FieldRange},
    {L"--month", ValueText, "N", ForPage, ForYear, notForYear, ParseField, FIELD(month), 0, 0, 0,
     NULL, "the month", 1, FieldRange},
    {L"--layout", ValueText, "0|1", ForPage, 0, NULL, ParseWord, FIELD(layout), 0, 0, 0,
     layoutWords, "0 picture on top, 1 semi-transparent", 1},
    {L"--language", ValueText, "en|kanji", ForPage, 0, NULL, ParseWord, FIELD(language), 0, 0, 0,
     languageWords, "the names of the month and the weekdays", 1},
    {L"--font", ValueText, "NAME", ForPage, 0, NULL, ParseFont, NEITHER, 0, 0, 0, NULL,
     "the face of the lettering", 1},
    {L"--font-size", ValueText, "N", ForPage, 0, NULL, ParseField, FIELD(fontSize), 0, 0, 0, NULL,
     "the day numbers' size in pixels", 1, FieldRange},
    {L"--bold", ValueNone, NULL, ForPage, 0, NULL, ParseFlag, FIELD(bold), 0, 1, 1, NULL,
     "bold lettering (--no-bold: not)", 1},
    {L"--italic", ValueNone, NULL, ForPage, 0, NULL, ParseFlag, FIELD(italic), 0, 1, 1, NULL,
     "italic lettering (--no-italic: upright)", 1},
    {L"--shadow", ValueText, "OFFSET[,BLUR]", ForPage, 0, NULL, ParseShadow, NEITHER, 0, 0, 0, NULL,
     "the shadow's offset (0: none) and blur", 1, ShadowRange},
    {L"--shadow-colour", ValueText, "R,G,B", ForPage, 0, NULL, ParseColour, FIELD(shadowRed), 0, 0,
     0, NULL, "the shadow's colour", 1},
    {L"--lines", ValueText, "h|v|hv|none", ForPage, 0, NULL, ParseLines, NEITHER, 0, 0, 0, lineWords,
     "the grid's lines: across, down, both or none", 1},
    {L"--line-colour", ValueText, "R,G,B", ForPage, 0, NULL, ParseColour, FIELD(lineRed), 0, 0, 0,
     NULL, "the lines' colour", 1},
    {L"--margin", ValueText, "N|Nmm", ForPage, 0, NULL, ParseMargin, FIELD(margin), "Margin", 0, 0,
     NULL, "the margin the photo and the lettering keep from the page's edge: N pixels (0-100) "
     "or Nmm at the page's dpi; kept by --auto-size", 1},
    {L"--numbers", ValueText, "centred|corner", ForPage, 0, NULL, ParseWord, FIELD(numberPosition),
     0, 0, 0, numberWords, "day numbers centred in their cells or in the corner", 1},
    // The kv_calen.ini keys' flags, each row naming the key it sets.
    {L"--first-day", ValueText, "N", ForPage, 0, NULL, ParseFirstDay, NEITHER, "FirstDay", 0, 0,
     NULL, "the weekday of the first column, 0 Sunday to 6 Saturday", 1},
    {L"--holidays", ValuePaths, "SOURCES", ForPage, 0, NULL, ParseHolidays, NEITHER,
     "Holidays", 0, 0, NULL,
     "jp, auto (the locale's country's) and/or holiday list files (relative to the settings folder), by commas", 1},
    {L"--holiday-colour", ValueText, "R,G,B", ForPage, 0, NULL, ParseColour, NEITHER,
     "HolidayColour", 0, 0, NULL, "the holidays' numbers", 1},
    {L"--saturday-colour", ValueText, "R,G,B", ForPage, 0, NULL, ParseColour, NEITHER,
     "SaturdayColour", 0, 0, NULL, "Saturday's numbers and name", 1},
    {L"--sunday-colour", ValueText, "R,G,B", ForPage, 0, NULL, ParseColour, NEITHER,
     "SundayColour", 0, 0, NULL, "Sunday's numbers and name", 1},
    {L"--title-year", ValueNone, NULL, ForPage, 0, NULL, ParseFlag, NEITHER, "TitleYear", 1, 1,
     NULL, "the year in the month's title (--no-title-year: not)", 1},
    {L"--auto-size", ValueNone, NULL, ForPage, 0, NULL, ParseFlag, NEITHER, "AutoSize", 1, 1, NULL,
     "lettering and margin fitted to the page, every text in its cell (--no-auto-size: stored)", 1},
    {L"--locale", ValueText, "NAME", ForPage, 0, NULL, ParseLocale, NEITHER, "Locale", 0, 0, NULL,
     "names, first weekday and public holidays of the system's locale NAME, such as fr-FR", 1},
    {L"--notes", ValuePaths, "FILES", ForPage, 0, NULL, ParseNotes, NEITHER, "Notes", 0, 0, NULL,
     "note list files (relative to the settings folder), by commas", 1},
    {L"--note-colour", ValueText, "R,G,B", ForPage, 0, NULL, ParseColour, NEITHER,
     "NoteColour", 0, 0, NULL, "the notes' ink (without: each day's own)", 1},
    {L"--title-colour", ValueText, "R,G,B", ForPage, 0, NULL, ParseColour, NEITHER,
     "TitleColour", 0, 0, NULL, "the month title's ink (without: the design's blue)", 1},
    {L"--holiday-names", ValueNone, NULL, ForPage, 0, NULL, ParseFlag, NEITHER,
     "HolidayNames", 1, 1, NULL, "holidays' names in their cells (--no-holiday-names: not)", 1},
    {L"--week-numbers", ValueNone, NULL, ForPage, 0, NULL, ParseFlag, NEITHER, "WeekNumbers", 1, 1,
     NULL, "each row's week number (--no-week-numbers: not)", 1},
    {L"--mini-months", ValueNone, NULL, ForPage, 0, NULL, ParseFlag, NEITHER, "MiniMonths", 1, 1,
     NULL, "the months before and after, small, beside the title (--no-mini-months: not)", 1},
    {L"--caption", ValueText, "[N=]TEXT", ForPage, 0, NULL, ParseCaption, NEITHER, "Caption", 0, 0,
     NULL, "a caption under the photo; N=TEXT for year's page N (1 the first, also with --from), "
     "repeated", 1},
    {L"--fit", ValueText, "WxH", ForPage, 0, NULL, ParseFit, NEITHER, 0, 1, 0, NULL,
     "scale the photo down to fit WxH pixels first", 1},
    {L"--long-side", ValueText, "N", ForPage, 0, NULL, ParseFit, NEITHER, 0, 0, 0, NULL,
     "scale the photo down to N pixels on its long side first", 1},
    {L"--photo-area", ValueText, "quarter|top-half", ForPage, 0, NULL, ParseIniWord, NEITHER,
     "PhotoArea", 0, 0, photoAreaWords,
     "picture on top: the photo in the upper right quarter, or over the upper half (wall)", 1},
    {L"--paper", ValueText, "SIZE", ForPage, 0, NULL, ParsePaperOption, NEITHER, 0, 0, 0, NULL,
     "A5|A4|A3|Letter|Legal|Tabloid|WxHmm: the photo cut to cover the paper (implies --auto-size)",
     1},
    {L"--portrait", ValueNone, NULL, ForPage, 0, NULL, ParseOrientation, NEITHER, 0, PaperPortrait,
     0, NULL, "the paper upright (default: as the photo)", 1},
    {L"--landscape", ValueNone, NULL, ForPage, 0, NULL, ParseOrientation, NEITHER, 0,
     PaperLandscape, 0, NULL, "the paper on its side", 1},
    {L"--dpi", ValueText, "N", ForPage, 0, NULL, ParseDpi, NEITHER, 0, 0, 0, NULL,
     "the paper's pixels per inch (300), written into every page's file", 1},
    {L"--binding", ValueText, "Nmm[,SIDE]", ForPage, 0, NULL, ParseBinding, NEITHER, 0, 0, 0, NULL,
     "a strip of the paper kept white for binding or a hanging hole, at the top or at the SIDE "
     "(top|bottom|left|right); the page is painted into the rest", 1},
    {L"--bleed", ValueText, "Nmm", ForPage, 0, NULL, ParseBleed, NEITHER, 0, 0, 0, NULL,
     "the page grows by N mm on every side for the print shop's cut; the photo runs into it "
     "where it touches the paper's edge", 1},
    {L"--focus", ValueText, "[N=]FOCUS", ForPage, 0, NULL, ParseFocusOption, NEITHER, "Focus", 0, 0,
     NULL,
     "what a cut keeps: centre, top, bottom, left, right, X%,Y% or auto (the subject; the "
     "default with --paper); N=FOCUS for the year's page in place N (1 the first page, for "
     "--from years too), repeatable",
     1},
};
const int hostOptionCount = sizeof hostOptions / sizeof hostOptions[0];

#undef ARGUMENT
#undef FIELD
#undef NEITHER

static void FormatHelp(char *text, int size)
{
    char words[128];
    WrittenFormatWords(words, sizeof words);
    FormatText(text, size, "%s (apply: by OUT's extension; year: %ls)", words,
               PageExtension(DefaultPageFormat));
}

static void QualityHelpText(char *text, int size)
{
    FormatText(text, size, "%s", QualityHelp());
}

// --- The general options' parsers ------------------------------------------

int ParseArgumentText(const HostOption *option, const wchar_t *value, int negated,
                      HostArguments *arguments, char *message, int size)
{
    *(const wchar_t **)((char *)arguments + option->argument) = value;
    return 1;
}

int ParseSwitch(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size)
{
    *(int *)((char *)arguments + option->argument) = option->flagValue;
    return 1;
}

int ParseFormat(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size)
{
    arguments->format = ImageFormatOf(value);
    char accepted[128];
    AcceptedImageFormats(accepted, sizeof accepted);
    if (!arguments->format)
        FormatText(message, size, "--format %ls: give one of %s", value, accepted);
    return arguments->format != 0;
}

int ParseQuality(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size)
{
    wchar_t *end = NULL;
    long number = wcstol(value, &end, 10);
    if (!*value || *end || number < 1 || number > 100)
        return FormatText(message, size, "--quality %ls: a whole number from 1 to 100", value), 0;
    arguments->quality = (int)number;
    return 1;
}

// --- The lookup ------------------------------------------------------------

static const HostOption *FindRow(const wchar_t *name)
{
    for (int i = 0; i < hostOptionCount; i++)
        if (wcscmp(hostOptions[i].name, name) == 0)
            return &hostOptions[i];
    return NULL;
}

const IniKey *IniKeyOfOption(const HostOption *option)
{
    return option->iniKey ? FindIniKey(option->iniKey) : NULL;
}

const IniKey *FindIniKeyByFlag(const wchar_t *flag)
{
    const HostOption *row = flag ? FindRow(flag) : NULL;
    return row ? IniKeyOfOption(row) : NULL;
}

const HostOption *FindOption(const wchar_t *name, int *negated)
{
    *negated = 0;
    const HostOption *row = FindRow(name);
    if (row || wcsncmp(name, L"--no-", 5) != 0)
        return row;
    wchar_t positive[48];
    if (wcslen(name) >= 48)
        return NULL;
    swprintf(positive, 48, L"--%ls", name + 5);
    row = FindRow(positive);
    if (!row || !row->negatable)
        return NULL;
    *negated = 1;
    return row;
}

// --- Help and the list for the script ----------------------------------------

static void PrintOptionLine(const HostOption *option)
{
    char left[64], help[512], range[64] = "";
    FormatText(left, sizeof left, "%ls%s%s", option->name, option->valueHelp ? " " : "",
               option->valueHelp ? option->valueHelp : "");
    if (option->helpText)
        option->helpText(help, sizeof help);
    else
        FormatText(help, sizeof help, "%s", option->help);
    if (option->range)
        option->range(option, range, sizeof range);
    Say(stdout, "  %-30s %s%s\n", left, help, range);
}

// The command takes the option, and does not refuse it.
static int OptionOf(const HostOption *option, unsigned commands)
{
    return (option->commands & ~option->refusedBy & commands) != 0;
}

void PrintOptionHelp(int page, unsigned commands)
{
    for (int i = 0; i < hostOptionCount; i++)
        if (hostOptions[i].page == page && OptionOf(&hostOptions[i], commands))
            PrintOptionLine(&hostOptions[i]);
}

static void OfferOption(NearWord *guess, const HostOption *option, unsigned command)
{
    if (!OptionOf(option, command))
        return;
    OfferWord(guess, option->name);
    wchar_t negated[NearWordSize];
    if (option->negatable && wcslen(option->name) + 3 < NearWordSize) {
        swprintf(negated, NearWordSize, L"--no-%ls", option->name + 2);
        OfferWord(guess, negated);
    }
}

void OfferOptions(NearWord *guess, unsigned command)
{
    for (int i = 0; i < hostOptionCount; i++)
        OfferOption(guess, &hostOptions[i], command);
}

static void ListOption(const HostOption *option)
{
    static const char *const kinds[] = {"flag", "value", "path", "paths"};
    Say(stdout, "%ls %s\n", option->name, kinds[option->value]);
    if (option->negatable)
        Say(stdout, "--no-%ls %s\n", option->name + 2, kinds[option->value]);
}

void ListOptions()
{
    for (int i = 0; i < hostOptionCount; i++)
        ListOption(&hostOptions[i]);
}
