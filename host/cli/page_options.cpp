// The page options as one table: each row names its option, how its value
// is read, and the record field or kv_calen.ini key it sets. Numeric record
// fields take their ranges from the settings field table, the one the
// plug-in's loader and dialog use.
#include "host/console_text.h"
#include "host/page_options.h"
#include "calendar/locale_names.h"
#include "host/paper.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const size_t NoField = (size_t)-1;
enum { MaxPictureSide = 60000 };

struct Word {
    const wchar_t *text;
    int value;
};

struct PageOption;
typedef int (*PageOptionParser)(const PageOption *option, const wchar_t *value, PageChoices *choices,
                                char *message, int size);

struct PageOption {
    const wchar_t *name;
    const char *valueHelp;   // null: a flag, which takes no value
    PageOptionParser parse;
    size_t offset;           // the record field set, or NoField
    const char *iniKey;      // the kv_calen.ini key set, or null
    int flagValue;           // what a flag stores
    const Word *words;       // the accepted words, for a choice
    int notForYear;          // `year` takes the date from its own arguments
    const char *help;
};

static int Refuse(char *message, int size, const PageOption *option, const wchar_t *value,
                  const char *format, ...)
{
    int used = value ? FormatText(message, size, "%ls %ls: ", option->name, value)
                     : FormatText(message, size, "%ls: ", option->name);
    if (used < 0 || used >= size)
        used = 0;
    va_list arguments;
    va_start(arguments, format);
    FormatTextV(message + used, size - used, format, arguments);
    va_end(arguments);
    return 0;
}

// A whole decimal number, nothing before or after it.
static int ParseInteger(const wchar_t *text, int *value)
{
    wchar_t *end = NULL;
    if (!*text || iswspace(*text))
        return 0;
    long number = wcstol(text, &end, 10);
    if (*end || number < -2000000000L || number > 2000000000L)
        return 0;
    *value = (int)number;
    return 1;
}

// count whole numbers separated by `separator`; answers how many were read,
// or -1 when the text has more or is malformed.
static int ParseNumbers(const wchar_t *text, wchar_t separator, int *values, int count)
{
    wchar_t part[32];
    int got = 0;
    while (*text) {
        const wchar_t *end = wcschr(text, separator);
        size_t length = end ? (size_t)(end - text) : wcslen(text);
        if (got == count || length == 0 || length >= 32)
            return -1;
        wmemcpy(part, text, length);
        part[length] = 0;
        if (!ParseInteger(part, &values[got++]))
            return -1;
        if (!end)
            break;
        text = end + 1;
        if (!*text)
            return -1;
    }
    return got;
}

static void SetChange(PageChoices *choices, size_t offset, int value)
{
    for (int i = 0; i < choices->changeCount; i++)
        if (choices->changes[i].offset == offset) {
            choices->changes[i].value = value;
            return;
        }
    if (choices->changeCount < MaxRecordChanges)
        choices->changes[choices->changeCount++] = {offset, value};
}

static void SetIni(PageChoices *choices, const char *key, const char *value)
{
    IniChange *change = NULL;
    for (int i = 0; i < choices->iniCount; i++)
        if (strcmp(choices->ini[i].key, key) == 0)
            change = &choices->ini[i];
    if (!change && choices->iniCount < MaxIniChanges)
        change = &choices->ini[choices->iniCount++];
    if (change) {
        change->key = key;
        snprintf(change->value, IniValueSize, "%s", value);
    }
}

// A numeric record field within its range from the settings field table.
static int ParseField(const PageOption *option, const wchar_t *value, PageChoices *choices,
                      char *message, int size)
{
    const SettingsField *field = FindSettingsField(option->offset);
    int number = 0;
    if (!ParseInteger(value, &number) || number < field->minimum || number > field->maximum)
        return Refuse(message, size, option, value, "%s is a whole number from %d to %d",
                      field->name, field->minimum, field->maximum);
    SetChange(choices, option->offset, number);
    return 1;
}

static int ParseFlag(const PageOption *option, const wchar_t *value, PageChoices *choices,
                     char *message, int size)
{
    if (option->offset != NoField)
        SetChange(choices, option->offset, option->flagValue);
    else
        SetIni(choices, option->iniKey, option->flagValue ? "1" : "0");
    return 1;
}

static int FindWord(const PageOption *option, const wchar_t *value, int *found)
{
    for (const Word *word = option->words; word->text; word++)
        if (_wcsicmp(value, word->text) == 0)
            return *found = word->value, 1;
    return 0;
}

static int RefuseWord(const PageOption *option, const wchar_t *value, char *message, int size)
{
    char list[128] = "";
    for (const Word *word = option->words; word->text; word++) {
        size_t used = strlen(list);
        FormatText(list + used, sizeof list - used, "%s%ls", used ? ", " : "", word->text);
    }
    return Refuse(message, size, option, value, "give one of %s", list);
}

static int ParseWord(const PageOption *option, const wchar_t *value, PageChoices *choices,
                     char *message, int size)
{
    int found = 0;
    if (!FindWord(option, value, &found))
        return RefuseWord(option, value, message, size);
    SetChange(choices, option->offset, found);
    return 1;
}

enum { LinesAcross = 1, LinesDown = 2 };

static int ParseLines(const PageOption *option, const wchar_t *value, PageChoices *choices,
                      char *message, int size)
{
    int found = 0;
    if (!FindWord(option, value, &found))
        return RefuseWord(option, value, message, size);
    SetChange(choices, offsetof(CalendarSettings, horizontalLines), (found & LinesAcross) != 0);
    SetChange(choices, offsetof(CalendarSettings, verticalLines), (found & LinesDown) != 0);
    return 1;
}

// R,G,B into three consecutive record fields, or as text into an ini key.
static int ParseColour(const PageOption *option, const wchar_t *value, PageChoices *choices,
                       char *message, int size)
{
    int rgb[3];
    if (ParseNumbers(value, L',', rgb, 3) != 3 || rgb[0] < 0 || rgb[0] > 255 || rgb[1] < 0 ||
        rgb[1] > 255 || rgb[2] < 0 || rgb[2] > 255)
        return Refuse(message, size, option, value, "give R,G,B, each from 0 to 255");
    if (option->offset != NoField) {
        for (int i = 0; i < 3; i++)
            SetChange(choices, option->offset + i * sizeof(int), rgb[i]);
    } else {
        char text[IniValueSize];
        snprintf(text, sizeof text, "%d,%d,%d", rgb[0], rgb[1], rgb[2]);
        SetIni(choices, option->iniKey, text);
    }
    return 1;
}

static int ParseShadow(const PageOption *option, const wchar_t *value, PageChoices *choices,
                       char *message, int size)
{
    const SettingsField *offset = FindSettingsField(offsetof(CalendarSettings, shadowOffset));
    const SettingsField *blur = FindSettingsField(offsetof(CalendarSettings, shadowBlur));
    int numbers[2];
    int got = ParseNumbers(value, L',', numbers, 2);
    if (got < 1 || numbers[0] < offset->minimum || numbers[0] > offset->maximum ||
        (got == 2 && (numbers[1] < blur->minimum || numbers[1] > blur->maximum)))
        return Refuse(message, size, option, value,
                      "give OFFSET[,BLUR]: %s from %d to %d (0: no shadow), %s from %d to %d",
                      offset->name, offset->minimum, offset->maximum, blur->name, blur->minimum,
                      blur->maximum);
    SetChange(choices, offset->offset, numbers[0]);
    if (got == 2)
        SetChange(choices, blur->offset, numbers[1]);
    return 1;
}

// The face name as the record keeps it: ANSI, at most 31 bytes.
static int ParseFont(const PageOption *option, const wchar_t *value, PageChoices *choices,
                     char *message, int size)
{
    char face[64];
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, value, -1, face, sizeof face,
                                     NULL, &lossy);
    if (!*value || length <= 0 || lossy || length - 1 > 31)
        return Refuse(message, size, option, value,
                      "a face name of 1 to 31 bytes in the system's code page");
    memcpy(choices->faceName, face, length);
    return 1;
}

static int ParseFirstDay(const PageOption *option, const wchar_t *value, PageChoices *choices,
                         char *message, int size)
{
    int day = 0;
    if (!ParseInteger(value, &day) || day < 0 || day > 6)
        return Refuse(message, size, option, value, "the first column's weekday, 0 (Sunday) to 6");
    char text[8];
    snprintf(text, sizeof text, "%d", day);
    SetIni(choices, option->iniKey, text);
    return 1;
}

static int ParseHolidays(const PageOption *option, const wchar_t *value, PageChoices *choices,
                         char *message, int size)
{
    // Long values are judged when the lists are handed over under short
    // names; this bound only keeps the text within a command line's.
    if (!*value || wcslen(value) > 32767)
        return Refuse(message, size, option, value,
                      "give jp and/or list files, separated by commas");
    choices->holidays = value;
    return 1;
}

static int ParseNotes(const PageOption *option, const wchar_t *value, PageChoices *choices,
                      char *message, int size)
{
    if (!*value || wcslen(value) > 32767)
        return Refuse(message, size, option, value, "give note list files, separated by commas");
    choices->notes = value;
    return 1;
}

// Only names the system's locale data answers to are taken.
static int ParseLocale(const PageOption *option, const wchar_t *value, PageChoices *choices,
                       char *message, int size)
{
    char name[MaxLocaleNameLength + 1];
    size_t length = wcslen(value);
    int plain = length > 0 && length <= MaxLocaleNameLength;
    for (size_t i = 0; plain && i <= length; i++) {
        plain = value[i] < 0x80;
        name[i] = (char)value[i];
    }
    if (!plain || !LocaleIsKnown(name))
        return Refuse(message, size, option, value,
                      "not a locale the system knows; give a name such as fr-FR, de-DE or ko-KR");
    SetIni(choices, option->iniKey, name);
    return 1;
}

static int ParseFit(const PageOption *option, const wchar_t *value, PageChoices *choices,
                    char *message, int size)
{
    int side[2];
    int got = option->flagValue ? ParseNumbers(value, L'x', side, 2)
                                : ParseNumbers(value, L',', side, 1);
    if (got == 1 && !option->flagValue)
        side[1] = side[0];
    if (got != (option->flagValue ? 2 : 1) || side[0] < 1 || side[0] > MaxPictureSide ||
        side[1] < 1 || side[1] > MaxPictureSide)
        return Refuse(message, size, option, value, "%s, each from 1 to %d pixels",
                      option->flagValue ? "give WIDTHxHEIGHT" : "give the long side", MaxPictureSide);
    choices->fitWidth = side[0];
    choices->fitHeight = side[1];
    return 1;
}

static int ParsePaperOption(const PageOption *option, const wchar_t *value, PageChoices *choices,
                            char *message, int size)
{
    if (!ParsePaper(value, &choices->paperShort, &choices->paperLong))
        return Refuse(message, size, option, value, "give %s (each side 10-2000 mm)", paperNames);
    return 1;
}

static int ParseOrientation(const PageOption *option, const wchar_t *value, PageChoices *choices,
                            char *message, int size)
{
    choices->orientation = option->flagValue;
    return 1;
}

static int ParseDpi(const PageOption *option, const wchar_t *value, PageChoices *choices,
                    char *message, int size)
{
    int dpi = 0;
    if (!ParseInteger(value, &dpi) || dpi < MinDpi || dpi > MaxDpi)
        return Refuse(message, size, option, value, "a whole number from %d to %d", MinDpi,
                      MaxDpi);
    choices->dpi = dpi;
    return 1;
}

// A word into an ini key, spelt as the ini spells it.
static int ParseIniWord(const PageOption *option, const wchar_t *value, PageChoices *choices,
                        char *message, int size)
{
    int found = 0;
    if (!FindWord(option, value, &found))
        return RefuseWord(option, value, message, size);
    static const char *const photoAreas[] = {"Quarter", "TopHalf"};
    SetIni(choices, option->iniKey, photoAreas[found]);
    return 1;
}

void FinishPageChoices(PageChoices *choices)
{
    if (!choices->paperShort)
        return;
    for (int i = 0; i < choices->changeCount; i++)
        if (choices->changes[i].offset == offsetof(CalendarSettings, fontSize))
            return;
    for (int i = 0; i < choices->iniCount; i++)
        if (strcmp(choices->ini[i].key, "AutoSize") == 0)
            return;
    SetIni(choices, "AutoSize", "1");
}

#define FIELD(member) offsetof(CalendarSettings, member)

static const Word layoutWords[] = {{L"0", 0}, {L"1", 1}, {NULL, 0}};
static const Word languageWords[] = {{L"en", 0}, {L"kanji", 1}, {NULL, 0}};
static const Word numberWords[] = {{L"centred", 0}, {L"centered", 0}, {L"corner", 1}, {NULL, 0}};
static const Word lineWords[] = {{L"h", LinesAcross}, {L"v", LinesDown},
                                 {L"hv", LinesAcross | LinesDown}, {L"vh", LinesAcross | LinesDown},
                                 {L"none", 0}, {NULL, 0}};
static const Word photoAreaWords[] = {{L"quarter", 0}, {L"top-half", 1}, {NULL, 0}};

static const PageOption pageOptions[] = {
    {L"--year", "N", ParseField, FIELD(year), NULL, 0, NULL, 1, "the year"},
    {L"--month", "N", ParseField, FIELD(month), NULL, 0, NULL, 1, "the month"},
    {L"--layout", "0|1", ParseWord, FIELD(layout), NULL, 0, layoutWords, 0,
     "0 picture on top, 1 semi-transparent"},
    {L"--language", "en|kanji", ParseWord, FIELD(language), NULL, 0, languageWords, 0,
     "the names of the month and the weekdays"},
    {L"--font", "NAME", ParseFont, NoField, NULL, 0, NULL, 0, "the face of the lettering"},
    {L"--font-size", "N", ParseField, FIELD(fontSize), NULL, 0, NULL, 0,
     "the day numbers' size in pixels"},
    {L"--bold", NULL, ParseFlag, FIELD(bold), NULL, 1, NULL, 0, "bold lettering (--no-bold: not)"},
    {L"--no-bold", NULL, ParseFlag, FIELD(bold), NULL, 0, NULL, 0, NULL},
    {L"--italic", NULL, ParseFlag, FIELD(italic), NULL, 1, NULL, 0,
     "italic lettering (--no-italic: upright)"},
    {L"--no-italic", NULL, ParseFlag, FIELD(italic), NULL, 0, NULL, 0, NULL},
    {L"--shadow", "OFFSET[,BLUR]", ParseShadow, NoField, NULL, 0, NULL, 0,
     "the shadow's offset (0: none) and blur"},
    {L"--shadow-colour", "R,G,B", ParseColour, FIELD(shadowRed), NULL, 0, NULL, 0,
     "the shadow's colour"},
    {L"--lines", "h|v|hv|none", ParseLines, NoField, NULL, 0, lineWords, 0,
     "the grid's lines: across, down, both or none"},
    {L"--line-colour", "R,G,B", ParseColour, FIELD(lineRed), NULL, 0, NULL, 0, "the lines' colour"},
    {L"--margin", "N", ParseField, FIELD(margin), NULL, 0, NULL, 0,
     "the margin in pixels"},
    {L"--numbers", "centred|corner", ParseWord, FIELD(numberPosition), NULL, 0, numberWords, 0,
     "day numbers centred in their cells or in the corner"},
    {L"--first-day", "N", ParseFirstDay, NoField, "FirstDay", 0, NULL, 0,
     "the weekday of the first column, 0 Sunday to 6 Saturday"},
    {L"--holidays", "SOURCES", ParseHolidays, NoField, "Holidays", 0, NULL, 0,
     "jp and/or holiday list files (relative to the settings folder), by commas"},
    {L"--holiday-colour", "R,G,B", ParseColour, NoField, "HolidayColour", 0, NULL, 0,
     "the holidays' numbers"},
    {L"--saturday-colour", "R,G,B", ParseColour, NoField, "SaturdayColour", 0, NULL, 0,
     "Saturday's numbers and name"},
    {L"--sunday-colour", "R,G,B", ParseColour, NoField, "SundayColour", 0, NULL, 0,
     "Sunday's numbers and name"},
    {L"--title-year", NULL, ParseFlag, NoField, "TitleYear", 1, NULL, 0,
     "the year in the month's title (--no-title-year: not)"},
    {L"--no-title-year", NULL, ParseFlag, NoField, "TitleYear", 0, NULL, 0, NULL},
    {L"--auto-size", NULL, ParseFlag, NoField, "AutoSize", 1, NULL, 0,
     "lettering and margin fitted to the page, every text in its cell (--no-auto-size: stored)"},
    {L"--no-auto-size", NULL, ParseFlag, NoField, "AutoSize", 0, NULL, 0, NULL},
    {L"--locale", "NAME", ParseLocale, NoField, "Locale", 0, NULL, 0,
     "month and weekday names from the system's locale NAME, such as fr-FR"},
    {L"--notes", "FILES", ParseNotes, NoField, "Notes", 0, NULL, 0,
     "note list files (relative to the settings folder), by commas"},
    {L"--note-colour", "R,G,B", ParseColour, NoField, "NoteColour", 0, NULL, 0,
     "the notes' ink (without: each day's own)"},
    {L"--holiday-names", NULL, ParseFlag, NoField, "HolidayNames", 1, NULL, 0,
     "holidays' names in their cells (--no-holiday-names: not)"},
    {L"--no-holiday-names", NULL, ParseFlag, NoField, "HolidayNames", 0, NULL, 0, NULL},
    {L"--week-numbers", NULL, ParseFlag, NoField, "WeekNumbers", 1, NULL, 0,
     "each row's week number (--no-week-numbers: not)"},
    {L"--no-week-numbers", NULL, ParseFlag, NoField, "WeekNumbers", 0, NULL, 0, NULL},
    {L"--fit", "WxH", ParseFit, NoField, NULL, 1, NULL, 0,
     "scale the photo down to fit WxH pixels first"},
    {L"--long-side", "N", ParseFit, NoField, NULL, 0, NULL, 0,
     "scale the photo down to N pixels on its long side first"},
    {L"--photo-area", "quarter|top-half", ParseIniWord, NoField, "PhotoArea", 0, photoAreaWords, 0,
     "picture on top: the photo in the upper right quarter, or over the upper half (wall)"},
    {L"--paper", "SIZE", ParsePaperOption, NoField, NULL, 0, NULL, 0,
     "A5|A4|A3|Letter|Legal|Tabloid|WxHmm: the photo cut to cover the paper (implies --auto-size)"},
    {L"--portrait", NULL, ParseOrientation, NoField, NULL, PaperPortrait, NULL, 0,
     "the paper upright (default: as the photo)"},
    {L"--landscape", NULL, ParseOrientation, NoField, NULL, PaperLandscape, NULL, 0,
     "the paper on its side"},
    {L"--dpi", "N", ParseDpi, NoField, NULL, 0, NULL, 0, "the paper's pixels per inch (300)"},
};

#undef FIELD

static const PageOption *FindPageOption(const wchar_t *name)
{
    for (const PageOption &option : pageOptions)
        if (wcscmp(option.name, name) == 0)
            return &option;
    return NULL;
}

int PageOptionArity(const wchar_t *name)
{
    const PageOption *option = FindPageOption(name);
    return !option ? -1 : option->valueHelp ? 1 : 0;
}

int ParsePageOption(const wchar_t *name, const wchar_t *value, int forYear, PageChoices *choices,
                    char *message, int size)
{
    const PageOption *option = FindPageOption(name);
    if (!option)
        return -1;
    if (forYear && option->notForYear)
        return Refuse(message, size, option, NULL,
                      "not an option of year, which paints every month of its year");
    return option->parse(option, value, choices, message, size);
}

int HasSettingsChoices(const PageChoices *choices)
{
    return choices->changeCount > 0 || choices->faceName[0] || choices->iniCount > 0 ||
           choices->holidays || choices->notes;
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

void PrintPageOptionHelp()
{
    for (const PageOption &option : pageOptions) {
        if (!option.help)
            continue;
        char left[64];
        FormatText(left, sizeof left, "%ls%s%s", option.name, option.valueHelp ? " " : "",
                 option.valueHelp ? option.valueHelp : "");
        Say(stdout, "  %-30s %s", left, option.help);
        // Ranges come from the settings field table.
        if (option.parse == ParseField) {
            const SettingsField *field = FindSettingsField(option.offset);
            Say(stdout, ", %d-%d", field->minimum, field->maximum);
        } else if (option.parse == ParseShadow) {
            const SettingsField *offset = FindSettingsField(offsetof(CalendarSettings, shadowOffset));
            const SettingsField *blur = FindSettingsField(offsetof(CalendarSettings, shadowBlur));
            Say(stdout, ", %d-%d and %d-%d", offset->minimum, offset->maximum, blur->minimum, blur->maximum);
        }
        Say(stdout, "\n");
    }
}
