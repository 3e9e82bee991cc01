// Reading kv_calen.ini. The profile calls look in the Windows folder for a
// name without a folder, so the path is made full first; the directory is
// held to the settings file's limit (a 256-byte path) and the full path to
// MAX_PATH. Values are parsed here, strictly: the profile's own integer
// reader takes "3x" for 3 and a key that is not a number must keep its
// default. The section comes in one call (each profile call opens and
// checks the file again, and one a key costs more than the page's ink
// changes); only a section too large for the block is read key by key.
#include "settings/calendar_ini.h"
#include "settings/ini_keys.h"
#include "settings/settings.h"
#include "memory/locked_block.h"
#include "raster/cut_focus.h"
#include <windows.h>
#include <stddef.h>
#include <string.h>

static const char iniFileName[] = "kv_calen.ini";
static const char sectionName[] = "Calendar";
static_assert(sizeof iniFileName - 1 == SettingsFileNameLength, "the .dat's limit holds");
enum { SectionBytes = 32768 };

static int IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Parses one integer from *cursor up to a comma or the end, moving past it.
static int ParseNumberAt(const char **cursor, int minimum, int maximum, int *value)
{
    const char *p = *cursor;
    while (IsBlank(*p))
        p++;
    // A minus only where the range has numbers below 0.
    int negative = minimum < 0 && *p == '-';
    if (negative)
        p++;
    int digits = 0, number = 0;
    while (*p >= '0' && *p <= '9') {
        if (++digits > 9)
            return 0;
        number = number * 10 + (*p - '0');
        p++;
    }
    if (negative)
        number = -number;
    while (IsBlank(*p))
        p++;
    if (digits == 0 || (*p != 0 && *p != ',') || number < minimum || number > maximum)
        return 0;
    *cursor = p;
    *value = number;
    return 1;
}

int ParseIniInteger(const char *text, int minimum, int maximum, int *value)
{
    int number;
    if (!ParseNumberAt(&text, minimum, maximum, &number) || *text != 0)
        return 0;
    *value = number;
    return 1;
}

int ParseIniColour(const char *text, InkColour *ink)
{
    int channel[3];
    for (int i = 0; i < 3; i++) {
        if (!ParseNumberAt(&text, 0, 255, &channel[i]))
            return 0;
        if (*text != (i < 2 ? ',' : 0))
            return 0;
        if (i < 2)
            text++;
    }
    ink->red = channel[0];
    ink->green = channel[1];
    ink->blue = channel[2];
    return 1;
}

// The ini's full path into path (MAX_PATH bytes); 0 when it is too long.
static int BuildIniPath(const char *directory, char *path)
{
    char joined[SettingsPathBytes];
    size_t length = strlen(directory);
    if (length > MaxSettingsDirectoryLength)
        return 0;
    memcpy(joined, directory, length);
    memcpy(joined + length, iniFileName, sizeof iniFileName);
    DWORD full = GetFullPathNameA(joined, MAX_PATH, path, NULL);
    return full > 0 && full < MAX_PATH;
}

// A value of length bytes into its key's field when it is well-formed.
static void TakeIniValue(const IniKey *key, const char *value, size_t length,
                         CalendarExtras *extras)
{
    if (length == 0 || length >= MaxHolidaySourcesLength)
        return;  // empty, or longer than any field holds
    char *field = (char *)extras + key->offset;
    switch (key->kind) {
    case IniInteger:
        if (FindIniWord(key, value, (int *)field) ||
            ParseIniInteger(value, key->minimum, key->maximum, (int *)field))
            extras->firstDayGiven |= key->offset == offsetof(CalendarExtras, firstDay);
        break;
    case IniColour:
        ParseIniColour(value, (InkColour *)field);
        break;
    case IniText:
        memcpy(field, value, length + 1);
        break;
    }
}

// One key by its own profile call.
static void ReadIniKey(const char *path, const IniKey *key, CalendarExtras *extras)
{
    char value[MaxHolidaySourcesLength + 1];
    DWORD got = GetPrivateProfileStringA(sectionName, key->name, "", value, sizeof value, path);
    TakeIniValue(key, value, got, extras);
}

static int SameKeyName(const char *a, size_t length, const char *b)
{
    for (size_t i = 0; i < length; i++) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? (char)(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? (char)(b[i] - 32) : b[i];
        if (!b[i] || x != y)
            return 0;
    }
    return b[length] == 0;
}

// One "name=value" entry of the section, read as the profile reads a key:
// blanks around both cut, a value in matching quotes taken without them,
// only a key's first entry counting.
static void TakeSectionEntry(char *entry, int *seen, CalendarExtras *extras)
{
    char *equals = strchr(entry, '=');
    if (!equals)
        return;
    char *name = entry, *nameEnd = equals, *value = equals + 1;
    while (IsBlank(*name))
        name++;
    while (nameEnd > name && IsBlank(nameEnd[-1]))
        nameEnd--;
    while (IsBlank(*value))
        value++;
    size_t length = strlen(value);
    while (length > 0 && IsBlank(value[length - 1]))
        length--;
    if (length >= 2 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0]) {
        value++;
        length -= 2;
    }
    value[length] = 0;
    for (int i = 0; i < iniKeyCount; i++)
        if (!(*seen & (1 << i)) && SameKeyName(name, nameEnd - name, iniKeys[i].name)) {
            *seen |= 1 << i;
            TakeIniValue(&iniKeys[i], value, length, extras);
        }
}

// The whole section in one call; 0 when it does not fit the block (or
// there is no block), and then nothing has been taken.
static int ReadIniSection(const char *path, CalendarExtras *extras)
{
    char *section = (char *)AllocLockedBlock(SectionBytes);
    if (!section)
        return 0;
    DWORD got = GetPrivateProfileSectionA(sectionName, section, SectionBytes, path);
    int whole = got < SectionBytes - 2;
    int seen = 0;
    char *entry = section;
    while (whole && entry < section + got && *entry) {
        char *next = entry + strlen(entry) + 1;  // before the entry is cut in place
        TakeSectionEntry(entry, &seen, extras);
        entry = next;
    }
    FreeLockedBlock(section);
    return whole;
}

// The same rules as TakeIniValue, on a scratch record.
int CheckCalendarIniValue(const char *key, const char *value, const char **why)
{
    const IniKey *found = FindIniKey(key);
    size_t length = value ? strlen(value) : 0;
    CalendarExtras scratch;
    CutFocus focus;
    int taken = 0;
    *why = !found ? "not a key of the calendar" : length == 0 ? "empty"
         : length >= MaxHolidaySourcesLength ? "1,024 bytes or more" : found->refusal;
    if (!found || length == 0 || length >= MaxHolidaySourcesLength)
        return 0;
    switch (found->kind) {
    case IniInteger:
        taken = FindIniWord(found, value, &scratch.firstDay) ||
                ParseIniInteger(value, found->minimum, found->maximum, &scratch.firstDay);
        break;
    case IniColour:
        taken = ParseIniColour(value, &scratch.holidayInk);
        break;
    case IniText:
        // The focus is the one text with a spelling of its own.
        taken = found->offset != offsetof(CalendarExtras, focus) || ParseCutFocus(value, &focus);
        break;
    }
    if (taken)
        *why = "";
    return taken;
}

int LoadCalendarExtras(const char *directory, CalendarExtras *extras)
{
    char path[MAX_PATH];
    SetDefaultExtras(extras);
    if (!directory || !BuildIniPath(directory, path))
        return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    if (!ReadIniSection(path, extras))
        for (int i = 0; i < iniKeyCount; i++)
            ReadIniKey(path, &iniKeys[i], extras);
    return 1;
}
