// The holiday and note lists of the private settings copy. The plug-in takes a
// Holidays or Notes value of at most 1,023 bytes and reads relative names from the
// folder it is handed, so each list is copied into the private folder under
// a short name there, whatever the length of the folder it came from.
#pragma once
#include "host/commands/private_settings.h"

// The comma-separated sources ("jp" and list files, relative names taken
// from userDirectory) as the value for the copy's kv_calen.ini, each list
// copied into settings->folder. checkFiles: the names come from the command
// line, so a list that is not there is refused; otherwise (the user's own
// kv_calen.ini) it is left out, as the plug-in would read nothing from it.
// 0 with the reason in message.
// kind: the lists of a Holidays value, or the note lists of a Notes value
// (where "jp" is a file name like any other).
struct HandedList {
    const char *key;        // of kv_calen.ini
    const char *flag;       // kvhost's
    const char *what;       // "holiday list"
    const char *stem;       // of copies' names that must be made up
    int builtIn;            // "jp" names the built-in holidays
};
extern const HandedList handedHolidays, handedNotes;
int HandOverLists(const HandedList *kind, const char *userDirectory, const wchar_t *sources,
                  int checkFiles, PrivateSettings *settings, char *value, int valueSize,
                  char *message, int size);
