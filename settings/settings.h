// The module-wide settings record and its file kv_calen.dat. Only the
// exports and the settings dialog reach for the record itself; everything
// below them is handed a pointer to it.
#pragma once
#include "settings/settings_record.h"

// The settings folder's longest name, 243 bytes: a 256-byte path holds it,
// a 12-byte file name (kv_calen.dat, and kv_calen.ini alike) and the
// terminator.
enum {
    SettingsPathBytes = 256,
    SettingsFileNameLength = 12,
    MaxSettingsDirectoryLength = SettingsPathBytes - SettingsFileNameLength - 1
};

// The one module-wide record, zero-filled at load.
extern CalendarSettings calendarSettings;

// Loads the record from directory's kv_calen.dat: 1 when the file gave (some
// of) its bytes, 0 when the defaults were taken instead (no folder, one too
// long, no file or one that cannot be read or is empty).
int LoadSettings(const char *directory);
int SaveSettings(const char *directory);
void SetDefaultSettings(CalendarSettings *record);
