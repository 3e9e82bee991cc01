// The settings file as a save leaves it, to tell whether the plug-in saved
// (its exports answer 1 either way). A save writes a new file in the old
// one's place (another file index), so a save within the write time's
// resolution shows too.
#pragma once
#include <windows.h>

struct SettingsStamp {
    FILETIME written;
    DWORD size, indexHigh, indexLow;
};

// kv_calen.dat in directory (ANSI, with its backslash) as it is now: 1, or
// 0 when there is none.
int TakeSettingsStamp(const char *directory, SettingsStamp *stamp);
// kv_calen.dat is there and is not the file of before (null: there was none).
int SettingsSaved(const char *directory, const SettingsStamp *before);
