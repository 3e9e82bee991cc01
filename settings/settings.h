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

// The record from directory's kv_calen.dat, guarded, into calendarSettings;
// the defaults when there is no file to read. Always 1.
int LoadSettings(const char *directory);
// Writes calendarSettings to directory's kv_calen.dat through a new file
// beside it that replaces the old one only when all 332 bytes are written;
// 0 (the old file as it was, nothing left beside it) when that fails.
int SaveSettings(const char *directory);
void SetDefaultSettings(CalendarSettings *record);
// The record as stored in directory's kv_calen.dat, before the guard: the
// file's bytes over the defaults (a face name the file ends inside cut
// there); with no file (or no path to it) only the defaults are written,
// and the rest of record stays as it was. Answers the bytes read.
unsigned ReadStoredSettings(const char *directory, CalendarSettings *record);
// Clamps every value that indexes a table or sizes work into its range and
// cuts a face name that lacks a terminator to what a font description holds.
void GuardLoadedSettings(CalendarSettings *record);
