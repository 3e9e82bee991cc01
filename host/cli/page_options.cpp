// The page options' parsers: each reads its value into the page's choices
// (a record field, a kv_calen.ini key, the photo's size or the paper).
// Numeric record fields take their ranges from the settings field table,
// the one the plug-in's loader and dialog use, and ini keys theirs from the
// ini key table.
#include "host/cli/option_parsers.h"
#include "host/base/console_text.h"
#include "dates/locale_names.h"
#include "host/cli/month_values.h"
#include "host/page/paper.h"
#include "raster/cut_focus.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum { MaxPictureSide = 60000 };

// The ini key's name, which its changes are written under.
static const char *IniName(const HostOption *option)
{
    const IniKey *key = IniKeyOfOption(option);
    return key ? key->name : "";
}

int Refuse(char *message, int size, const HostOption *option, const wchar_t *value,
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

int ParseInteger(const wchar_t *text, int *value)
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
int ParseField(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    const SettingsField *field = FindSettingsField(option->field);
    int number = 0;
    if (!ParseInteger(value, &number) || number < field->minimum || number > field->maximum)
        return Refuse(message, size, option, value, "%s is a whole number from %d to %d",
                      field->name, field->minimum, field->maximum);
    SetChange(choices, option->field, number);
    return 1;
}

int ParseFlag(const HostOption *option, const wchar_t *value, int negated,
              HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int on = negated ? !option->flagValue : option->flagValue;
    if (option->field != NoField)
        SetChange(choices, option->field, on);
    else
        SetIni(choices, IniName(option), on ? "1" : "0");
    return 1;
}

static int FindWord(const HostOption *option, const wchar_t *value, int *found)
{
    for (const Word *word = option->words; word->text; word++)
        if (_wcsicmp(value, word->text) == 0)
            return *found = word->value, 1;
    return 0;
}

static int RefuseWord(const HostOption *option, const wchar_t *value, char *message, int size)
{
    char list[128] = "";
    for (const Word *word = option->words; word->text; word++) {
        size_t used = strlen(list);
        FormatText(list + used, sizeof list - used, "%s%ls", used ? ", " : "", word->text);
    }
    return Refuse(message, size, option, value, "give one of %s", list);
}

int ParseWord(const HostOption *option, const wchar_t *value, int negated,
              HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int found = 0;
    if (!FindWord(option, value, &found))
        return RefuseWord(option, value, message, size);
    SetChange(choices, option->field, found);
    return 1;
}

enum { LinesAcross = 1, LinesDown = 2 };

int ParseLines(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int found = 0;
    if (!FindWord(option, value, &found))
        return RefuseWord(option, value, message, size);
    SetChange(choices, offsetof(CalendarSettings, horizontalLines), (found & LinesAcross) != 0);
    SetChange(choices, offsetof(CalendarSettings, verticalLines), (found & LinesDown) != 0);
    return 1;
}

// R,G,B into three consecutive record fields, or as text into an ini key.
int ParseColour(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int rgb[3];
    if (ParseNumbers(value, L',', rgb, 3) != 3 || rgb[0] < 0 || rgb[0] > 255 || rgb[1] < 0 ||
        rgb[1] > 255 || rgb[2] < 0 || rgb[2] > 255)
        return Refuse(message, size, option, value, "give R,G,B, each from 0 to 255");
    if (option->field != NoField) {
        for (int i = 0; i < 3; i++)
            SetChange(choices, option->field + i * sizeof(int), rgb[i]);
    } else {
        char text[IniValueSize];
        snprintf(text, sizeof text, "%d,%d,%d", rgb[0], rgb[1], rgb[2]);
        SetIni(choices, IniName(option), text);
    }
    return 1;
}

int ParseShadow(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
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
int ParseFont(const HostOption *option, const wchar_t *value, int negated,
              HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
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

int ParseFirstDay(const HostOption *option, const wchar_t *value, int negated,
                  HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    const IniKey *key = IniKeyOfOption(option);
    int day = 0;
    if (!ParseInteger(value, &day) || day < key->minimum || day > key->maximum)
        return Refuse(message, size, option, value, "the first column's weekday, %d (Sunday) to %d",
                      key->minimum, key->maximum);
    char text[8];
    snprintf(text, sizeof text, "%d", day);
    SetIni(choices, IniName(option), text);
    return 1;
}

int ParseHolidays(const HostOption *option, const wchar_t *value, int negated,
                  HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    // Long values are judged when the lists are handed over under short
    // names; this bound only keeps the text within a command line's.
    if (!*value || wcslen(value) > 32767)
        return Refuse(message, size, option, value,
                      "give jp and/or list files, separated by commas");
    choices->holidays = value;
    return 1;
}

int ParseNotes(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    if (!*value || wcslen(value) > 32767)
        return Refuse(message, size, option, value, "give note list files, separated by commas");
    choices->notes = value;
    return 1;
}

// A caption for every page, or with N= for the year's page N; repeated for
// several pages.
int ParseCaption(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int month = 0;
    const wchar_t *text = NULL;
    if (!*value || !ParseMonthPrefixed(value, &month, &text) || !*text ||
        wcslen(text) > MaxCaptionLength)
        return Refuse(message, size, option, value, "give TEXT or N=TEXT, N the page 1-12, "
                      "at most %d characters", MaxCaptionLength);
    choices->captions[month] = text;
    return 1;
}

// Only names the system's locale data answers to are taken.
int ParseLocale(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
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
    SetIni(choices, IniName(option), name);
    return 1;
}

int ParseFit(const HostOption *option, const wchar_t *value, int negated,
             HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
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

int ParsePaperOption(const HostOption *option, const wchar_t *value, int negated,
                     HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    if (!ParsePaper(value, &choices->paperShort, &choices->paperLong))
        return Refuse(message, size, option, value, "give %s (each side 10-2000 mm)", paperNames);
    return 1;
}

// [N=]centre|top|bottom|left|right|X%,Y%|auto: every page's focus, or the
// year's page N's.
int ParseFocusOption(const HostOption *option, const wchar_t *value, int negated,
                     HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int month = 0;
    const wchar_t *spelt = NULL;
    char text[sizeof choices->focus[0]];
    size_t length = 0;
    CutFocus focus;
    int prefixed = ParseMonthPrefixed(value, &month, &spelt);
    for (; prefixed && spelt[length] && spelt[length] < 128 && length + 1 < sizeof text; length++)
        text[length] = (char)spelt[length];
    text[length] = 0;
    if (!prefixed)
        return Refuse(message, size, option, value,
                      "a page's number before = is 1-12 and a focus follows it");
    if (spelt[length] || !ParseCutFocus(text, &focus))
        return Refuse(message, size, option, value,
                      "give centre, top, bottom, left, right, X%%,Y%% (whole percents 0-100) "
                      "or auto, for one page of a year N=FOCUS");
    memcpy(choices->focus[month], text, length + 1);
    return 1;
}

// Pixels into the record (its range), or millimetres worked out at the
// page's dpi once every option is read (FinishPageChoices).
int ParseMargin(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int tenths = 0;
    if (ParseMillimetres(value, &tenths)) {
        choices->marginInMm = 1;
        choices->marginTenths = tenths;
        return 1;
    }
    const SettingsField *field = FindSettingsField(option->field);
    int number = 0;
    if (!ParseInteger(value, &number) || number < field->minimum || number > field->maximum)
        return Refuse(message, size, option, value, "%s is a whole number from %d to %d",
                      field->name, field->minimum, field->maximum);
    choices->marginInMm = 0;
    SetChange(choices, option->field, number);
    return 1;
}

static const Word bindingSides[] = {{L"top", BindTop}, {L"bottom", BindBottom},
                                    {L"left", BindLeft}, {L"right", BindRight}, {NULL, 0}};

// Nmm[,top|bottom|left|right]: the strip's width and its side (top).
int ParseBinding(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    wchar_t length[32];
    const wchar_t *comma = wcschr(value, L',');
    size_t count = comma ? (size_t)(comma - value) : wcslen(value);
    int side = BindTop, tenths = 0;
    int ok = count < 32;
    if (ok) {
        wmemcpy(length, value, count);
        length[count] = 0;
        ok = ParseMillimetres(length, &tenths);
    }
    int found = 0;
    if (ok && comma) {
        ok = 0;
        for (const Word *word = bindingSides; word->text; word++)
            if (_wcsicmp(comma + 1, word->text) == 0)
                ok = 1, found = word->value;
        side = found;
    }
    if (!ok)
        return Refuse(message, size, option, value,
                      "give Nmm and a side: 15mm or 15mm,top|bottom|left|right");
    choices->bindingTenths = tenths;
    choices->bindingSide = side;
    return 1;
}

int ParseBleed(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int tenths = 0;
    if (!ParseMillimetres(value, &tenths) || tenths > 500)
        return Refuse(message, size, option, value, "give millimetres up to 50: 3mm");
    choices->bleedTenths = tenths;
    return 1;
}

int ParseOrientation(const HostOption *option, const wchar_t *value, int negated,
                     HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    choices->orientation = option->flagValue;
    return 1;
}

int ParseDpi(const HostOption *option, const wchar_t *value, int negated,
             HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int dpi = 0;
    if (!ParseInteger(value, &dpi) || dpi < MinDpi || dpi > MaxDpi)
        return Refuse(message, size, option, value, "a whole number from %d to %d", MinDpi,
                      MaxDpi);
    choices->dpi = dpi;
    return 1;
}

// A word into an ini key, spelt as the ini spells it.
int ParseIniWord(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size)
{
    PageChoices *choices = &arguments->page;
    int found = 0;
    if (!FindWord(option, value, &found))
        return RefuseWord(option, value, message, size);
    static const char *const photoAreas[] = {"Quarter", "TopHalf"};
    SetIni(choices, IniName(option), photoAreas[found]);
    return 1;
}

// An integer key of kv_calen.ini within the key table's range.
int ParseIniNumber(const HostOption *option, const wchar_t *value, int negated,
                   HostArguments *arguments, char *message, int size)
{
    const IniKey *key = IniKeyOfOption(option);
    int number = 0;
    if (!ParseInteger(value, &number) || number < key->minimum || number > key->maximum)
        return Refuse(message, size, option, value, "%s", key->refusal);
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    SetIni(&arguments->page, key->name, text);
    return 1;
}

// A text key of kv_calen.ini, as it is in the system's code page.
int ParseIniText(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size)
{
    char text[IniValueSize];
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, value, -1, text, sizeof text,
                                     NULL, &lossy);
    if (!*value || length <= 0 || lossy)
        return Refuse(message, size, option, value, "a text of 1 to %d bytes in the system's code page",
                      IniValueSize - 1);
    SetIni(&arguments->page, IniName(option), text);
    return 1;
}

void FieldRange(const HostOption *option, char *text, int size)
{
    const SettingsField *field = FindSettingsField(option->field);
    FormatText(text, size, ", %d-%d", field->minimum, field->maximum);
}

void ShadowRange(const HostOption *option, char *text, int size)
{
    const SettingsField *offset = FindSettingsField(offsetof(CalendarSettings, shadowOffset));
    const SettingsField *blur = FindSettingsField(offsetof(CalendarSettings, shadowBlur));
    FormatText(text, size, ", %d-%d and %d-%d", offset->minimum, offset->maximum, blur->minimum,
               blur->maximum);
}

void IniRange(const HostOption *option, char *text, int size)
{
    const IniKey *key = IniKeyOfOption(option);
    text[0] = 0;
    if (key && key->kind == IniInteger)
        FormatText(text, size, ", %d-%d", key->minimum, key->maximum);
}

static const char *IniValueOf(const PageChoices *choices, const char *key)
{
    for (int i = 0; i < choices->iniCount; i++)
        if (strcmp(choices->ini[i].key, key) == 0)
            return choices->ini[i].value;
    return NULL;
}

// Paper implies AutoSize unless a font size or AutoSize itself was chosen.
static void ImplyAutoSize(PageChoices *choices)
{
    if (!choices->paperShort)
        return;
    for (int i = 0; i < choices->changeCount; i++)
        if (choices->changes[i].offset == offsetof(CalendarSettings, fontSize))
            return;
    if (!IniValueOf(choices, "AutoSize"))
        SetIni(choices, "AutoSize", "1");
}

// The margin asked for as the page's pixels in Margin=, which AutoSize
// keeps: from millimetres always, from pixels when AutoSize is asked for.
static void KeepMargin(PageChoices *choices)
{
    char text[16];
    if (choices->marginInMm) {
        snprintf(text, sizeof text, "%d", MillimetrePixels(choices->marginTenths, PageDpi(choices)));
        SetIni(choices, "Margin", text);
        return;
    }
    const char *autoSize = IniValueOf(choices, "AutoSize");
    for (int i = 0; i < choices->changeCount; i++)
        if (choices->changes[i].offset == offsetof(CalendarSettings, margin) && autoSize &&
            strcmp(autoSize, "1") == 0) {
            snprintf(text, sizeof text, "%d", choices->changes[i].value);
            SetIni(choices, "Margin", text);
        }
}

int FinishPageChoices(PageChoices *choices, char *message, int size)
{
    if (choices->marginInMm && !PageDpi(choices))
        return FormatText(message, size,
                          "--margin in millimetres needs the page's dpi: give --paper or --dpi"), 0;
    if ((choices->bindingTenths || choices->bleedTenths) && !choices->paperShort)
        return FormatText(message, size, "%s needs --paper",
                          choices->bindingTenths ? "--binding" : "--bleed"), 0;
    // A page with a print size tells the plug-in its dpi, which keeps its
    // smallest texts readable on paper.
    if (choices->paperShort || choices->dpi) {
        char dpi[16];
        snprintf(dpi, sizeof dpi, "%d", choices->dpi ? choices->dpi : DefaultDpi);
        SetIni(choices, "Dpi", dpi);
    }
    ImplyAutoSize(choices);
    KeepMargin(choices);
    // The plug-in's own cut of the wall photo takes the same focus.
    const char *focus = FocusOfPage(choices, 0);
    if (focus)
        SetIni(choices, "Focus", focus);
    return 1;
}
