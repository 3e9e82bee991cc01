// The table of numeric settings fields; see settings_fields.h.
#include "settings/settings_fields.h"

#define FIELD(member) offsetof(CalendarSettings, member), #member

const SettingsField settingsFields[] = {
    {FIELD(year), 100, 2500},
    {FIELD(month), 1, 12},
    {FIELD(fontSize), 2, 100},
    {FIELD(shadowOffset), 0, 128},
    {FIELD(shadowBlur), 0, 10},
    {FIELD(margin), 0, 100},
};
const int settingsFieldCount = sizeof settingsFields / sizeof settingsFields[0];

#undef FIELD
#define FIELD(member) offsetof(CalendarSettings, member)

// In the record's order: the design's blue-grey shadow and lines, italic
// lettering, horizontal lines, English names.
const SettingsDefault settingsDefaults[] = {
    {FIELD(year), 2000},
    {FIELD(month), 7},
    {FIELD(fontSize), 24},
    {FIELD(layout), 0},
    {FIELD(horizontalLines), 1},
    {FIELD(verticalLines), 0},
    {FIELD(shadowOffset), 1},
    {FIELD(shadowBlur), 2},
    {FIELD(numberPosition), 0},
    {FIELD(margin), 12},
    {FIELD(shadowRed), 0},
    {FIELD(shadowGreen), 32},
    {FIELD(shadowBlue), 96},
    {FIELD(lineRed), 0},
    {FIELD(lineGreen), 96},
    {FIELD(lineBlue), 128},
    {FIELD(italic), 1},
    {FIELD(bold), 0},
    {FIELD(language), 0},
};
const int settingsDefaultCount = sizeof settingsDefaults / sizeof settingsDefaults[0];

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
