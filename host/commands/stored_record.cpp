/*
 * Clears the caller's record before ReadStoredSettings fills it, and passes its count on.
 */
#include "host/commands/stored_record.h"
#include "settings/settings.h"
#include <string.h>

DWORD ReadStoredRecord(const char *directory, CalendarSettings *record)
{
    memset(record, 0, sizeof *record);
    return ReadStoredSettings(directory, record);
}
