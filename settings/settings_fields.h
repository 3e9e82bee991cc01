// The numeric fields of the settings record in two tables: the ranged ones
// (where each lives in the record and its range), and every integer's
// default, the ranged and those the loader takes as read. The loader's
// guards, the
// dialog's typed-value clamps and arrow steps (its controls are in
// dialog/dialog_fields.h, keyed by the same offsets) and the test host's
// command-line checks all read their ranges from here, so a range is
// written once.
#pragma once
#include <stddef.h>
#include "settings/settings_record.h"

struct SettingsField {
    size_t offset;        // offsetof(CalendarSettings, member)
    const char *name;     // the member's name, for messages and listings
    int minimum, maximum;
};

extern const SettingsField settingsFields[];
extern const int settingsFieldCount;

// An integer field's default; the face name's is text/default_face.h's.
struct SettingsDefault {
    size_t offset;        // offsetof(CalendarSettings, member)
    int value;
};

extern const SettingsDefault settingsDefaults[];
extern const int settingsDefaultCount;

// The field's integer inside record.
int *SettingsFieldValue(CalendarSettings *record, const SettingsField *field);
int SettingsFieldGet(const CalendarSettings *record, const SettingsField *field);

// The row for a member offset; null if none.
const SettingsField *FindSettingsField(size_t offset);

// value forced into minimum..maximum, and into the field's range.
int ClampInt(int value, int minimum, int maximum);
int ClampToField(const SettingsField *field, int value);
