#include "tests/support/host_settings_folder.h"
#include <windows.h>
#include "tests/support/support.h"

bool WriteSettingsFolder(const std::string &folder, const CalendarSettings &record)
{
    CreateDirectoryA(folder.c_str(), NULL);
    return WriteFileBytes(folder + "kv_calen.dat", &record, sizeof record);
}

bool MakeSettingsFolder(const char *tag, const CalendarSettings &record, std::string *root, std::string *user)
{
    *root = MakeTempFolder(tag);
    *user = *root + "user\\";
    return WriteSettingsFolder(*user, record);
}
