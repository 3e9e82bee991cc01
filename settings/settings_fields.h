// The numeric fields of the settings record in one table: where each lives
// in the record, the settings dialog's edit and arrow controls for it, its
// range and its default. The loader's guards, the dialog's initial values
// (filled in the table's order), typed-value clamps and arrow steps, and the
// test host's command-line checks all read their ranges from here, so a
// range is written once.
#pragma once
#include <stddef.h>
#include "settings/settings_record.h"

struct SettingsField {
    size_t offset;        // offsetof(CalendarSettings, member)
    const char *name;     // the member's name, for messages and listings
    int editId;           // the dialog's edit control
    int spinId;           // its arrows; 0 where the edit has none
    int minimum, maximum;
    int defaultValue;
};

extern const SettingsField settingsFields[];
extern const int settingsFieldCount;

// The field's integer inside record.
int *SettingsFieldValue(CalendarSettings *record, const SettingsField *field);
int SettingsFieldGet(const CalendarSettings *record, const SettingsField *field);

// The row for a member offset, an edit id or an arrow id; null if none.
const SettingsField *FindSettingsField(size_t offset);
const SettingsField *FindSettingsFieldByEdit(int editId);
const SettingsField *FindSettingsFieldBySpin(int spinId);

// value forced into the field's range.
int ClampToField(const SettingsField *field, int value);
