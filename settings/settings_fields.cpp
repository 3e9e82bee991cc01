// The table of numeric settings fields; see settings_fields.h.
#include "settings/settings_fields.h"
#include "dialog/dialog_ids.h"

#define FIELD(member) offsetof(CalendarSettings, member), #member

const SettingsField settingsFields[] = {
    {FIELD(year), IDC_YEAR, 0, 100, 2500, 2000},
    {FIELD(month), IDC_MONTH, 0, 1, 12, 7},
    {FIELD(fontSize), IDC_FONT_SIZE, IDC_FONT_SIZE_SPIN, 2, 100, 24},
    {FIELD(shadowOffset), IDC_SHADOW_OFFSET, IDC_SHADOW_OFFSET_SPIN, 0, 128, 1},
    {FIELD(shadowBlur), IDC_SHADOW_BLUR, IDC_SHADOW_BLUR_SPIN, 0, 10, 2},
    {FIELD(margin), IDC_MARGIN, IDC_MARGIN_SPIN, 0, 100, 12},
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

const SettingsField *FindSettingsFieldByEdit(int editId)
{
    for (int i = 0; i < settingsFieldCount; i++)
        if (settingsFields[i].editId == editId)
            return &settingsFields[i];
    return 0;
}

const SettingsField *FindSettingsFieldBySpin(int spinId)
{
    for (int i = 0; spinId && i < settingsFieldCount; i++)
        if (settingsFields[i].spinId == spinId)
            return &settingsFields[i];
    return 0;
}

int ClampToField(const SettingsField *field, int value)
{
    if (value < field->minimum)
        return field->minimum;
    if (value > field->maximum)
        return field->maximum;
    return value;
}
