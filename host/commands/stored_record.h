// The user's stored record, read as the plug-in reads it.
#pragma once
#include "settings/settings_record.h"
#include <windows.h>

// The settings record as the plug-in reads it from directory: the defaults,
// then as many bytes as the file has (a face cut by the file's end is cut
// there). Answers the bytes read, 0 when there is no file.
DWORD ReadStoredRecord(const char *directory, CalendarSettings *record);
