// Settings files a damaged disk, another program or an older version might
// leave behind: random bytes of any length, records with fields at their
// extremes, and records with odd face names.
#pragma once
#include <windows.h>
#include "settings/settings.h"
#include "tests/support/robust_random.h"
#include <string>
#include <vector>

enum SettingsKind {
    SettingsRandomBytes,
    SettingsExtremes,
    SettingsFaceNames,
    SettingsNoFile,
    SettingsKindCount
};

struct SettingsCase {
    int kind;
    std::string label;
    bool present;                // whether a file is written
    std::vector<BYTE> bytes;     // the file's contents
};

extern const char *const settingsKindNames[SettingsKindCount];

// A case of the kind. length is the file length for random bytes (0 - 400);
// faces are installed face names to build odd names from.
SettingsCase RandomSettings(Rng *rng, int kind, int length, const std::vector<std::string> &faces);

// The layout the plug-in works with after loading the case from a
// readable folder: the bytes of the field that the file holds, the
// default 0 for the rest.
int LoadedLayout(const SettingsCase &settings);

// The bytes of a record, for writing as a settings file.
std::vector<BYTE> RecordBytes(const CalendarSettings &record);
CalendarSettings DefaultRecord();

// TrueType faces of the screen, as the system names them ("@" faces left out).
std::vector<std::string> InstalledFaces();
