// kvhost settings: the stored settings as text, one field a line, as the
// plug-in will use them: a short file filled with the defaults, values out
// of range shown with the value the plug-in's loader makes of them. With
// page options it shows the private copy that `apply` would paint through
// (made, printed and removed), so a choice can be seen before it is used.
#include "settings/settings_fields.h"
#include "host/host.h"
#include "host/private_settings.h"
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

static const char *const iniKeys[] = {"FirstDay", "Holidays", "HolidayColour", "SaturdayColour",
                                      "SundayColour", "TitleYear", "AutoSize"};

static void PrintSettings(const char *directory)
{
    CalendarSettings record;
    DWORD got = ReadStoredRecord(directory, &record);
    if (got == 0)
        printf("file: none, the defaults\n");
    else
        printf("file: kv_calen.dat, %lu bytes%s\n", (unsigned long)got,
               got < sizeof record ? " (the defaults fill the rest)" : "");
    for (const ListedField &listed : listedFields) {
        if (listed.offset == offsetof(CalendarSettings, faceName)) {
            printf("%s: %s\n", listed.name, record.faceName);
            continue;
        }
        int value = 0;
        memcpy(&value, (const char *)&record + listed.offset, sizeof value);
        printf("%s: %d", listed.name, value);
        const SettingsField *field = FindSettingsField(listed.offset);
        if (field && ClampToField(field, value) != value)
            printf(" (out of %d-%d: used as %d)", field->minimum, field->maximum,
                   ClampToField(field, value));
        else if (listed.meaning)
            printf(" (%s)", listed.meaning);
        printf("\n");
    }
    char ini[HostPathSize + 16], value[1024];
    snprintf(ini, sizeof ini, "%skv_calen.ini", directory);
    for (const char *key : iniKeys)
        if (GetPrivateProfileStringA("Calendar", key, "\x01", value, sizeof value, ini) &&
            value[0] != '\x01')
            printf("kv_calen.ini %s: %s\n", key, value);
}

int CommandSettings(Plugin *plugin, const HostArguments *arguments)
{
    char directory[HostPathSize], message[512];
    const char *why = NULL;
    if (!SettingsDirectory(arguments->dir, directory, sizeof directory, &why)) {
        fprintf(stderr, "kvhost settings: %s: %ls\n", why, arguments->dir ? arguments->dir : L"");
        return 2;
    }
    printf("folder: %s\n", directory);
    if (!HasSettingsChoices(&arguments->page)) {
        PrintSettings(directory);
        return 0;
    }
    PrivateSettings settings;
    if (!MakePrivateSettings(directory, &arguments->page, &settings, message, sizeof message)) {
        fprintf(stderr, "kvhost settings: %s\n", message);
        return 2;
    }
    printf("with the options, as apply paints (a private copy, now removed)\n");
    PrintSettings(settings.directory);
    RemovePrivateSettings(&settings);
    return 0;
}
