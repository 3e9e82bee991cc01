#include "host/commands/settings_stamp.h"
#include "host/base/paths.h"
#include <stdio.h>
#include <string.h>

int TakeSettingsStamp(const char *directory, SettingsStamp *stamp)
{
    char path[HostPathSize + 16];
    snprintf(path, sizeof path, "%skv_calen.dat", directory);
    memset(stamp, 0, sizeof *stamp);
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info;
    int known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known)
        return 0;
    stamp->written = info.ftLastWriteTime;
    stamp->size = info.nFileSizeLow;
    stamp->indexHigh = info.nFileIndexHigh;
    stamp->indexLow = info.nFileIndexLow;
    return 1;
}

int SettingsSaved(const char *directory, const SettingsStamp *before)
{
    SettingsStamp after;
    return TakeSettingsStamp(directory, &after) &&
           (!before || memcmp(before, &after, sizeof after) != 0);
}
