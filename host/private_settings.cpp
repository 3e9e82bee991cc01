#include "host/console_text.h"
#include "host/private_settings.h"
#include "host/paths.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const char recordName[] = "kv_calen.dat";
static const char iniName[] = "kv_calen.ini";
static const char section[] = "Calendar";
enum { HolidaysSize = 4096 };

DWORD ReadStoredRecord(const char *directory, CalendarSettings *record)
{
    char path[HostPathSize + 16];
    snprintf(path, sizeof path, "%s%s", directory, recordName);
    memset(record, 0, sizeof *record);
    SetDefaultSettings(record);
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CalendarSettings stored;
    DWORD got = 0;
    if (!ReadFile(file, &stored, sizeof stored, &got, NULL))
        got = 0;
    CloseHandle(file);
    memcpy(record, &stored, got);
    size_t face = offsetof(CalendarSettings, faceName);
    if (got > face && got < face + sizeof record->faceName)
        memset(record->faceName + (got - face), 0, sizeof record->faceName - (got - face));
    return got;
}

int WritePrivateRecord(const PrivateSettings *settings)
{
    char path[HostPathSize + 16];
    snprintf(path, sizeof path, "%s%s", settings->directory, recordName);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD put = 0;
    WriteFile(file, &settings->record, settings->recordSize, &put, NULL);
    CloseHandle(file);
    return put == settings->recordSize;
}

static int IsFullPath(const wchar_t *name)
{
    return name[0] == L'\\' || name[0] == L'/' || (name[0] && name[1] == L':');
}

// One holiday source as the plug-in will find it from the private folder:
// "jp" as it is, a list file as its full ANSI path, relative names taken
// from the user's settings folder. checkFile: the name comes from the
// command line, so a list that is not there is refused.
static int ResolveHolidaySource(const wchar_t *userFolder, const wchar_t *name, int checkFile,
                                char *resolved, int size)
{
    if (_wcsicmp(name, L"jp") == 0)
        return snprintf(resolved, size, "jp") < size;
    wchar_t joined[HostPathSize * 2], full[HostPathSize];
    swprintf(joined, HostPathSize * 2, L"%ls%ls", IsFullPath(name) ? L"" : userFolder, name);
    DWORD length = GetFullPathNameW(joined, HostPathSize, full, NULL);
    if (length == 0 || length >= HostPathSize || (checkFile && !IsFile(full)))
        return 0;
    return AnsiPathOf(full, resolved, size);
}

// The comma-separated sources, each resolved; 0 with the failing name in
// message.
static int ResolveHolidays(const char *userDirectory, const wchar_t *sources, int checkFiles,
                           char *resolved, char *message, int size)
{
    wchar_t userFolder[HostPathSize], name[HostPathSize];
    MultiByteToWideChar(CP_ACP, 0, userDirectory, -1, userFolder, HostPathSize);
    resolved[0] = 0;
    for (const wchar_t *p = sources; *p;) {
        const wchar_t *end = wcschr(p, L',');
        size_t length = end ? (size_t)(end - p) : wcslen(p);
        while (length > 0 && *p == L' ')
            p++, length--;
        while (length > 0 && p[length - 1] == L' ')
            length--;
        if (length > 0) {
            char one[HostPathSize];
            if (length >= HostPathSize)
                length = HostPathSize - 1;
            wmemcpy(name, p, length);
            name[length] = 0;
            size_t used = strlen(resolved);
            if (!ResolveHolidaySource(userFolder, name, checkFiles, one, sizeof one) ||
                used + strlen(one) + 2 >= HolidaysSize) {
                FormatText(message, size, "%sno holiday list %ls that the plug-in can open (names "
                           "are taken from the settings folder %ls)", checkFiles ? "--holidays: " : "",
                           name, userFolder);
                return 0;
            }
            snprintf(resolved + used, HolidaysSize - used, "%s%s", used ? "," : "", one);
        }
        if (!end)
            break;
        p = end + 1;
    }
    return 1;
}

// kv_calen.ini of the copy: the user's own file, its holiday lists made
// full paths, and the choices' keys.
static int WritePrivateIni(const char *userDirectory, const PageChoices *choices,
                           PrivateSettings *settings, char *message, int size)
{
    char userIni[HostPathSize + 16], ini[HostPathSize + 16];
    snprintf(userIni, sizeof userIni, "%s%s", userDirectory, iniName);
    snprintf(ini, sizeof ini, "%s%s", settings->directory, iniName);
    int copied = CopyFileA(userIni, ini, FALSE);
    if (!copied && !choices->holidays && choices->iniCount == 0)
        return 1;
    char holidays[HolidaysSize] = "";
    if (choices->holidays) {
        if (!ResolveHolidays(userDirectory, choices->holidays, 1, holidays, message, size))
            return 0;
    } else if (copied) {
        char stored[HolidaysSize];
        wchar_t wide[HolidaysSize];
        GetPrivateProfileStringA(section, "Holidays", "", stored, sizeof stored, ini);
        MultiByteToWideChar(CP_ACP, 0, stored, -1, wide, HolidaysSize);
        if (stored[0] && !ResolveHolidays(userDirectory, wide, 0, holidays, message, size))
            return 0;
    }
    int ok = 1;
    if (holidays[0])
        ok &= WritePrivateProfileStringA(section, "Holidays", holidays, ini) != 0;
    for (int i = 0; i < choices->iniCount; i++)
        ok &= WritePrivateProfileStringA(section, choices->ini[i].key, choices->ini[i].value, ini) != 0;
    WritePrivateProfileStringA(NULL, NULL, NULL, ini);   // flush the profile cache
    if (!ok)
        FormatText(message, size, "cannot write the private %s", iniName);
    return ok;
}

static int MakePrivateFolder(PrivateSettings *settings)
{
    wchar_t base[HostPathSize], name[HostPathSize];
    if (!GetTempPathW(MAX_PATH, base) || !GetTempFileNameW(base, L"kvh", 0, name))
        return 0;
    // The unique name is taken as a file; the folder replaces it.
    DeleteFileW(name);
    if (!HoldCleanup())
        return 0;
    int ok = Remember(name, CleanupFolder) && CreateDirectoryW(name, NULL);
    ReleaseCleanup();
    if (!ok)
        return 0;
    wcscpy(settings->folder, name);
    wcscat(name, L"\\");
    return AnsiPathOf(name, settings->directory, HostPathSize) &&
           strlen(settings->directory) <= 243;
}

int MakePrivateSettings(const char *userDirectory, const PageChoices *choices,
                        PrivateSettings *settings, char *message, int size)
{
    memset(settings, 0, sizeof *settings);
    if (!MakePrivateFolder(settings)) {
        FormatText(message, size, "cannot make a private settings folder in the temporary folder");
        RemovePrivateSettings(settings);
        return 0;
    }
    settings->recordSize = ReadStoredRecord(userDirectory, &settings->record);
    DWORD end = (DWORD)ApplyRecordChanges(choices, &settings->record);
    if (end > settings->recordSize)
        settings->recordSize = end;
    if (!WritePrivateIni(userDirectory, choices, settings, message, size)) {
        RemovePrivateSettings(settings);
        return 0;
    }
    if (settings->recordSize > 0 && !WritePrivateRecord(settings)) {
        FormatText(message, size, "cannot write the private settings copy");
        RemovePrivateSettings(settings);
        return 0;
    }
    DWORD length = GetEnvironmentVariableW(L"TMP", settings->savedTmp, HostPathSize);
    settings->hadTmp = length > 0 && length < HostPathSize;
    settings->tmpRedirected = SetEnvironmentVariableW(L"TMP", settings->folder);
    return 1;
}

void RemovePrivateSettings(PrivateSettings *settings)
{
    if (!settings->folder[0])
        return;
    if (settings->tmpRedirected)
        SetEnvironmentVariableW(L"TMP", settings->hadTmp ? settings->savedTmp : NULL);
    RemoveRemembered(settings->folder);
    settings->folder[0] = 0;
}
