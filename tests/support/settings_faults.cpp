#include "tests/support/settings_faults.h"
#include "tests/support/support.h"

static void Hold(SettingsScene *s, DWORD access, DWORD share)
{
    s->holdAccess = access;
    s->holdShare = share;
}

const SettingsFault settingsFaults[] = {
    {"settings folder missing", [](SettingsScene *s) { s->directory = s->folder + "gone\\"; },
     false, false},
    {"settings folder read-only",
     [](SettingsScene *s) { SetFileAttributesA(s->folder.c_str(), FILE_ATTRIBUTE_READONLY); },
     true, true},
    {"settings file read-only",
     [](SettingsScene *s) { SetFileAttributesA(s->file.c_str(), FILE_ATTRIBUTE_READONLY); },
     true, true},
    {"settings file locked by a handle that denies reading",
     [](SettingsScene *s) { Hold(s, GENERIC_READ, 0); }, false, false},
    // The saved record replaces the file by a rename, which a handle
    // without delete sharing refuses: the file stays as the other program
    // has it.
    {"settings file open for writing elsewhere",
     [](SettingsScene *s) { Hold(s, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE); },
     false, false},
    {"settings file held by a reader that denies writing",
     [](SettingsScene *s) { Hold(s, GENERIC_READ, FILE_SHARE_READ); }, true, false},
    {"settings file is a folder",
     [](SettingsScene *s) {
         DeleteFileA(s->file.c_str());
         CreateDirectoryA(s->file.c_str(), NULL);
     },
     false, false},
    {"settings file empty", [](SettingsScene *s) { WriteFileBytes(s->file, "", 0); }, false, true},
    {"directory without its trailing separator",
     [](SettingsScene *s) { s->directory = s->folder.substr(0, s->folder.size() - 1); }, false,
     true},
    {"directory of 243 characters, the longest that takes the file name",
     [](SettingsScene *s) {
         s->directory = MakeFolderOfLength(s->folder + "x\\", 243);
         CopyFileA(s->file.c_str(), (s->directory + "kv_calen.dat").c_str(), FALSE);
     },
     true, true},
    {"directory of 244 characters",
     [](SettingsScene *s) {
         s->directory = MakeFolderOfLength(s->folder + "y\\", 244);
         CopyFileA(s->file.c_str(), (s->directory + "kv_calen.dat").c_str(), FALSE);
     },
     false, false},
};
const int settingsFaultCount = sizeof settingsFaults / sizeof settingsFaults[0];

void SetUpScene(SettingsScene *scene, const std::string &parent, const CalendarSettings &record,
                const SettingsFault &fault)
{
    scene->folder = parent + "scene\\";
    CreateDirectoryA(scene->folder.c_str(), NULL);
    scene->file = scene->folder + "kv_calen.dat";
    scene->directory = scene->folder;
    scene->holdAccess = 0;
    scene->holdShare = 0;
    WriteFileBytes(scene->file, &record, sizeof record);
    fault.arrange(scene);
}

HANDLE HoldSceneFile(const SettingsScene &scene)
{
    if (!scene.holdAccess)
        return INVALID_HANDLE_VALUE;
    return CreateFileA(scene.file.c_str(), scene.holdAccess, scene.holdShare, NULL, OPEN_EXISTING,
                       0, NULL);
}

void ClearScene(const SettingsScene &scene)
{
    ClearAttributesUnder(scene.folder);
    RemoveFolder(scene.folder);
    // A directory without its separator names a file beside the folder.
    std::string beside = scene.directory + "kv_calen.dat";
    if (beside.compare(0, scene.folder.size(), scene.folder) != 0) {
        SetFileAttributesA(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(beside.c_str());
    }
}

void Snapshot(const std::string &folder, FolderState *out)
{
    for (const std::string &name : ListFolder(folder)) {
        std::string path = folder + name;
        if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            out->push_back({path + "\\", std::vector<BYTE>()});
            Snapshot(path + "\\", out);
        } else {
            out->push_back({path, ReadFileBytes(path)});
        }
    }
}

void ClearAttributesUnder(const std::string &root)
{
    FolderState state;
    Snapshot(root, &state);
    for (const auto &entry : state)
        SetFileAttributesA(entry.first.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(root.c_str(), FILE_ATTRIBUTE_NORMAL);
}

std::string MakeFolderOfLength(const std::string &base, size_t length)
{
    std::string path = base;
    CreateDirectoryA(base.c_str(), NULL);
    while (path.size() < length) {
        size_t remaining = length - path.size();
        size_t segment = remaining > 101 ? 100 : remaining - 1;
        if (remaining > 101 && remaining - 101 < 2)
            segment = 98;   // leave room for a last folder of one letter
        path += std::string(segment, 'd') + "\\";
        CreateDirectoryA(path.c_str(), NULL);
    }
    return path;
}
