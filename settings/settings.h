// The module-wide settings record and its file kv_calen.dat. Only the
// exports and the settings dialog reach for the record itself; everything
// below them is handed a pointer to it.
#pragma once
#include "settings/settings_record.h"

// The one module-wide record, zero-filled at load.
extern CalendarSettings calendarSettings;

int LoadSettings(const char *directory);
int SaveSettings(const char *directory);
void SetDefaultSettings(CalendarSettings *record);
