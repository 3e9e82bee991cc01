// The private copy of the settings that `apply` and `year` paint through: a
// fresh folder under the temporary folder holding the user's kv_calen.dat
// and kv_calen.ini with the command line's choices written in. The user's
// own files are only read.
#pragma once
#include "host/commands/stored_record.h"
#include "settings/settings.h"
#include "host/page/page_choices.h"
#include "host/base/paths.h"
#include "host/commit/cleanup.h"
#include "host/commands/auto_holidays.h"

// A list copied into the private folder: its name there and as the user
// gave it, for messages.
enum { MaxHandedNames = 64 };
struct HandedName {
    char copy[48];
    wchar_t shown[HostPathSize];
};

struct PrivateSettings {
    wchar_t folder[HostPathSize];   // without a trailing backslash
    char directory[HostPathSize];   // ANSI, with its backslash, for the plug-in
    CalendarSettings record;
    DWORD recordSize;               // the bytes of the record that the copy holds
    wchar_t savedTmp[HostPathSize]; // TMP as it was, restored on removal
    int hadTmp, tmpRedirected;
    int handedCount;
    HandedName handed[MaxHandedNames];
    AutoHolidays autoHolidays;      // what `auto` among the holidays stands for
};

// The name the user gave the list copied in as copy (copy itself when it
// was not copied in).
void ShownListName(const PrivateSettings *settings, const char *copy, char *shown, int size);

// Makes the private folder (remembered for clean-up) with the user's
// settings from userDirectory and the choices. The plug-in's own temporary
// files go there too, so that nothing of an interrupted run is left
// elsewhere. 0, with the reason in message, when it cannot.
int MakePrivateSettings(const char *userDirectory, const PageChoices *choices,
                        PrivateSettings *settings, char *message, int size);
// Writes the record (as far as recordSize) into the copy's kv_calen.dat
// and reads it back: 0 when the file does not hold what was meant, with
// the system's reason in message (may be null).
int WritePrivateRecord(const PrivateSettings *settings, char *message = NULL, int size = 0);
// One key of the copy's kv_calen.ini set to value (removed for null) and
// read back: 0 when the file does not hold it, with the reason in message.
int WritePrivateIniKey(const PrivateSettings *settings, const char *key, const char *value,
                       char *message, int size);
void RemovePrivateSettings(PrivateSettings *settings);
// Writes caption as the copy's Caption key (null: removes it); 1 done.
int WritePrivateCaption(const PrivateSettings *settings, const wchar_t *caption);
