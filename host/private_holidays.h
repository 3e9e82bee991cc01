// The holiday lists of the private settings copy. The plug-in takes a
// Holidays value of at most 1,023 bytes and reads relative names from the
// folder it is handed, so each list is copied into the private folder under
// a short name there, whatever the length of the folder it came from.
#pragma once
#include "host/private_settings.h"

// The comma-separated sources ("jp" and list files, relative names taken
// from userDirectory) as the value for the copy's kv_calen.ini, each list
// copied into settings->folder. checkFiles: the names come from the command
// line, so a list that is not there is refused; otherwise (the user's own
// kv_calen.ini) it is left out, as the plug-in would read nothing from it.
// 0 with the reason in message.
int HandOverHolidays(const char *userDirectory, const wchar_t *sources, int checkFiles,
                     const PrivateSettings *settings, char *value, int valueSize, char *message,
                     int size);
