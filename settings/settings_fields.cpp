// The table of numeric settings fields; see settings_fields.h.
#include "settings/settings_fields.h"

#define FIELD(member) offsetof(CalendarSettings, member), #member

const SettingsField settingsFields[] = {
    {FIELD(year), 100, 2500, 2000},
    {FIELD(month), 1, 12, 7},
    {FIELD(fontSize), 2, 100, 24},
    {FIELD(shadowOffset), 0, 128, 1},
    {FIELD(shadowBlur), 0, 10, 2},
    {FIELD(margin), 0, 100, 12},
};
const int settingsFieldCount = sizeof settingsFields / sizeof settingsFields[0];

#undef FIELD

int *SettingsFieldValue(CalendarSettings *record, const SettingsField *field)
{
    return (int *)((char *)record + field->offset);
}

int SettingsFieldGet(const CalendarSettings *record, const SettingsField *field)
{
    return *(const int *)((const char *)record + field->offset);
}

const SettingsField *FindSettingsField(size_t offset)
{
    for (int i = 0; i < settingsFieldCount; i++)
        if (settingsFields[i].offset == offset)
            return &settingsFields[i];
    return 0;
}

int ClampInt(int value, int minimum, int maximum)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

int ClampToField(const SettingsField *field, int value)
{
    return ClampInt(value, field->minimum, field->maximum);
}
