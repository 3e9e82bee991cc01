// The settings folder and file as a host's user can leave them: missing,
// read-only, locked, held by another program, replaced by a folder, empty,
// or named through odd directory strings. One table serves the page export
// (does it still find the record?) and the settings dialog (can OK still
// write it?).
#pragma once
#include <windows.h>
#include "settings/settings.h"
#include <string>
#include <utility>
#include <vector>

// A place where the settings might be: the folder, its kv_calen.dat, the
// directory string handed to the export, and another handle on the file
// for the length of the call when holdAccess is not 0.
struct SettingsScene {
    std::string folder, file, directory;
    DWORD holdAccess, holdShare;
};

struct SettingsFault {
    const char *label;
    void (*arrange)(SettingsScene *scene);
    bool readsRecord;   // the export sees the file's record, else the defaults
    bool okSaves;       // OK writes the record shown to directory + kv_calen.dat
                        // (as root under Wine a read-only attribute does not
                        // stop a write)
};

extern const SettingsFault settingsFaults[];
extern const int settingsFaultCount;

// A fresh scene folder under parent, the record in its file, the fault arranged.
void SetUpScene(SettingsScene *scene, const std::string &parent, const CalendarSettings &record,
                const SettingsFault &fault);
// The other program's handle on the file, if the scene wants one.
HANDLE HoldSceneFile(const SettingsScene &scene);
// Everything the scene made, gone (a file beside the folder included).
void ClearScene(const SettingsScene &scene);

// Every file and folder under folder, with the bytes of each file.
typedef std::vector<std::pair<std::string, std::vector<BYTE>>> FolderState;
void Snapshot(const std::string &folder, FolderState *out);
// Plain attributes again for root and everything under it.
void ClearAttributesUnder(const std::string &root);

// A folder path of exactly `length` characters, trailing backslash
// included, made of nested folders under base.
std::string MakeFolderOfLength(const std::string &base, size_t length);
