#include "host/base/console_text.h"
#include "host/commands/private_settings.h"
#include "settings/calendar_ini.h"
#include "host/commands/face_check.h"
#include "host/base/paths.h"
#include "host/commands/private_holidays.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const char recordName[] = "kv_calen.dat";
static const char iniName[] = "kv_calen.ini";
static const char section[] = "Calendar";
enum { HolidaysSize = 4096 };

DWORD ReadStoredRecord(const char *directory, CalendarSettings *record)
{
    memset(record, 0, sizeof *record);
    return ReadStoredSettings(directory, record);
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

// One list-valued key of the copy (Holidays, Notes): the lists given on the
// command line, or those of the user's own kv_calen.ini, copied in under
// short names. A stored value that the plug-in ignores stays as it is.
static int HandOverListKey(const char *userDirectory, const HandedList *kind, const wchar_t *given,
                           int copied, PrivateSettings *settings, const char *ini, int *ok,
                           char *message, int size)
{
    const char *key = kind->key;
    char lists[HolidaysSize] = "";
    const char *ignored = NULL;
    int handed = 0;   // the copy's value is ours
    if (given) {
        if (!HandOverLists(kind, userDirectory, given, 1, settings, lists, sizeof lists, message,
                           size))
            return 0;
        handed = lists[0] != 0;
    } else if (copied) {
        char stored[HolidaysSize];
        wchar_t wide[HolidaysSize];
        GetPrivateProfileStringA(section, key, "", stored, sizeof stored, ini);
        MultiByteToWideChar(CP_ACP, 0, stored, -1, wide, HolidaysSize);
        handed = CheckCalendarIniValue(key, stored, &ignored);
        if (handed && !HandOverLists(kind, userDirectory, wide, 0, settings, lists, sizeof lists,
                                     message, size))
            return 0;
    }
    if (handed)
        *ok &= WritePrivateProfileStringA(section, key, lists, ini) != 0;
    return 1;
}

// kv_calen.ini of the copy: the user's own file, its lists copied in under
// short names, and the choices' keys.
static int WritePrivateIni(const char *userDirectory, const PageChoices *choices,
                           PrivateSettings *settings, char *message, int size)
{
    char userIni[HostPathSize + 16], ini[HostPathSize + 16];
    snprintf(userIni, sizeof userIni, "%s%s", userDirectory, iniName);
    snprintf(ini, sizeof ini, "%s%s", settings->directory, iniName);
    int copied = CopyFileA(userIni, ini, FALSE);
    if (!copied && !choices->holidays && !choices->notes && choices->iniCount == 0)
        return 1;
    int ok = 1;
    if (!HandOverListKey(userDirectory, &handedHolidays, choices->holidays, copied, settings, ini,
                         &ok, message, size) ||
        !HandOverListKey(userDirectory, &handedNotes, choices->notes, copied, settings, ini, &ok,
                         message, size))
        return 0;
    for (int i = 0; i < choices->iniCount; i++)
        ok &= WritePrivateProfileStringA(section, choices->ini[i].key, choices->ini[i].value, ini) != 0;
    WritePrivateProfileStringA(NULL, NULL, NULL, ini);   // flush the profile cache
    if (!ok)
        FormatText(message, size, "cannot write the private %s", iniName);
    return ok;
}

// The folder itself made under a name of the run's own ("kvhPID-N.tmp" in
// the temporary folder), and remembered only once this run has made it: a
// name that is taken is another's, and so is its clean-up.
static int MakePrivateFolder(PrivateSettings *settings)
{
    static volatile LONG counter;
    wchar_t base[HostPathSize], name[HostPathSize];
    DWORD length = GetTempPathW(MAX_PATH, base);
    if (length == 0 || length >= MAX_PATH)
        return 0;
    int made = 0;
    for (int attempt = 0; !made && attempt < 1000; attempt++) {
        swprintf(name, HostPathSize, L"%lskvh%lx-%lx.tmp", base, GetCurrentProcessId(),
                 (unsigned long)InterlockedIncrement(&counter));
        if (!HoldCleanup())
            return 0;
        made = CreateDirectoryW(name, NULL);
        DWORD error = made ? 0 : GetLastError();
        if (made && !Remember(name, CleanupFolder)) {
            RemoveDirectoryW(name);
            ReleaseCleanup();
            return 0;
        }
        ReleaseCleanup();
        if (!made && error != ERROR_ALREADY_EXISTS)
            return 0;
    }
    if (!made)
        return 0;
    wcscpy(settings->folder, name);
    wcscat(name, L"\\");
    return AnsiPathOf(name, settings->directory, HostPathSize) &&
           strlen(settings->directory) <= 243;
}

// The run goes on in the face the system gives; the user learns which.
static void WarnOfMissingFace(const char *face)
{
    char used[LF_FACESIZE], faceText[LF_FACESIZE * 3], usedText[LF_FACESIZE * 3];
    if (FaceIsInstalled(face, used))
        return;
    AnsiToText(face, faceText, sizeof faceText);
    AnsiToText(used, usedText, sizeof usedText);
    Say(stderr, "kvhost: warning: --font %s: no such TrueType face here; the lettering is in "
        "%s instead\n", faceText, usedText);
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
    if (choices->faceName[0])
        WarnOfMissingFace(choices->faceName);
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
