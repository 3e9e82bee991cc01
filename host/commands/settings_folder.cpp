#include "host/commands/settings_folder.h"
#include "host/base/paths.h"
#include <string.h>
#include <wchar.h>

int SettingsDirectory(const wchar_t *given, char *directory, int size, const char **why)
{
    wchar_t path[HostPathSize];
    if (given) {
        if (wcslen(given) >= MAX_PATH)
            return *why = "the settings folder's name is too long", 0;
        wcscpy(path, given);
        if (!IsFolder(path))
            return *why = "no such settings folder", 0;
    } else {
        DWORD length = GetEnvironmentVariableW(L"APPDATA", path, MAX_PATH - 16);
        if (length == 0 || length >= MAX_PATH - 16)
            return *why = "no application data folder (APPDATA)", 0;
        wcscat(path, L"\\kvhost");
        CreateDirectoryW(path, NULL);
        if (!IsFolder(path))
            return *why = "cannot make the settings folder", 0;
    }
    size_t length = wcslen(path);
    if (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/')
        wcscat(path, L"\\");
    if (!AnsiPathOf(path, directory, size))
        return *why = "the settings folder's name has characters outside the system's code page "
                      "and no short name",
               0;
    // The plug-in joins the folder and "kv_calen.dat" in 256 bytes and
    // quietly takes the defaults when they do not fit.
    if (strlen(directory) > 243)
        return *why = "the settings folder's name is longer than the plug-in takes (243 bytes)", 0;
    return 1;
}
