#include "host/pictures/image_io.h"
#include "host/base/console_text.h"
#include "host/commands/private_settings.h"
#include "settings/calendar_ini.h"
#include "host/commands/face_check.h"
#include "host/base/paths.h"
#include "host/commands/private_holidays.h"
#include "settings/ini_keys.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const char recordName[] = "kv_calen.dat";
static const char iniName[] = "kv_calen.ini";
static const char section[] = "Calendar";
enum { HolidaysSize = 4096 };

// Why the private folder does not hold what was written: a small file
// written there tells the system's reason (a full volume); otherwise the
// read-back itself.
static void CopyFailure(const PrivateSettings *settings, const char *name, DWORD error,
                        char *message, int size)
{
    if (!message)
        return;
    char reason[ReasonBytes] = "";
    if (error == 0) {
        wchar_t probe[HostPathSize + 16];
        swprintf(probe, HostPathSize + 16, L"%ls\\kvh-probe", settings->folder);
        HANDLE file = CreateFileW(probe, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                  FILE_FLAG_DELETE_ON_CLOSE, NULL);
        static const char bytes[4096] = {};
        DWORD put = 0;
        if (file == INVALID_HANDLE_VALUE || !WriteFile(file, bytes, sizeof bytes, &put, NULL) ||
            put != sizeof bytes)
            error = GetLastError();
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    if (error)
        SystemReason(error, reason, sizeof reason);
    else
        lstrcpynA(reason, "what was read back differs from what was written", sizeof reason);
    FormatText(message, size, "cannot write the private %s in the temporary folder %ls: %s", name,
               settings->folder, reason);
}

// The record's bytes as the copy's kv_calen.dat holds them, compared.
static int RecordReadsBack(const char *path, const PrivateSettings *settings)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CalendarSettings back;
    DWORD got = 0, size = GetFileSize(file, NULL);
    int read = ReadFile(file, &back, sizeof back, &got, NULL);
    CloseHandle(file);
    return read && size == settings->recordSize && got == settings->recordSize &&
           memcmp(&back, &settings->record, got) == 0;
}

int WritePrivateRecord(const PrivateSettings *settings, char *message, int size)
{
    char path[HostPathSize + 16];
    snprintf(path, sizeof path, "%s%s", settings->directory, recordName);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        CopyFailure(settings, recordName, GetLastError(), message, size);
        return 0;
    }
    DWORD put = 0, error = 0;
    if (!WriteFile(file, &settings->record, settings->recordSize, &put, NULL) ||
        put != settings->recordSize)
        error = GetLastError();
    if (!CloseHandle(file) && !error)
        error = GetLastError();
    if (!error && RecordReadsBack(path, settings))
        return 1;
    CopyFailure(settings, recordName, error, message, size);
    return 0;
}

int WritePrivateIniKey(const PrivateSettings *settings, const char *key, const char *value,
                       char *message, int size)
{
    char path[HostPathSize + 16], back[IniValueSize] = "";
    snprintf(path, sizeof path, "%s%s", settings->directory, iniName);
    int ok = WritePrivateProfileStringA(section, key, value, path) != 0;
    WritePrivateProfileStringA(NULL, NULL, NULL, path);   // flush the profile cache
    GetPrivateProfileStringA(section, key, "", back, sizeof back, path);
    if (ok && strcmp(back, value ? value : "") == 0)
        return 1;
    CopyFailure(settings, iniName, ok ? 0 : GetLastError(), message, size);
    return 0;
}

void ShownListName(const PrivateSettings *settings, const char *copy, char *shown, int size)
{
    for (int i = 0; settings && i < settings->handedCount; i++)
        if (strcmp(settings->handed[i].copy, copy) == 0) {
            FormatText(shown, size, "%ls", settings->handed[i].shown);
            return;
        }
    AnsiToText(copy, shown, size, AnsiPath);
}

// What the copy's keys are meant to hold: the user's own values, then each
// value written over them.
struct MeantKey {
    const char *key;
    const char *value;
};
enum { MaxMeantKeys = MaxIniChanges + 2 };
struct MeantKeys {
    MeantKey keys[MaxMeantKeys];
    int count;
    char lists[2][HolidaysSize];
};

static void MeanKey(MeantKeys *meant, const char *key, const char *value)
{
    for (int i = 0; i < meant->count; i++)
        if (lstrcmpiA(meant->keys[i].key, key) == 0) {
            meant->keys[i].value = value;
            return;
        }
    if (meant->count < MaxMeantKeys)
        meant->keys[meant->count++] = {key, value};
}

// Every key the plug-in reads, read back from the copy: the value written,
// or the user's own (absent stays absent).
static int IniReadsBack(const char *userIni, const char *ini, const MeantKeys *meant)
{
    static char want[MaxHolidaySourcesLength * 4], got[MaxHolidaySourcesLength * 4];
    for (int i = 0; i < iniKeyCount; i++) {
        const char *key = iniKeys[i].name;
        const char *written = NULL;
        for (int k = 0; k < meant->count; k++)
            if (lstrcmpiA(meant->keys[k].key, key) == 0)
                written = meant->keys[k].value;
        if (written)
            lstrcpynA(want, written, sizeof want);
        else if (!userIni)
            lstrcpynA(want, "\x01", sizeof want);
        else
            GetPrivateProfileStringA(section, key, "\x01", want, sizeof want, userIni);
        GetPrivateProfileStringA(section, key, "\x01", got, sizeof got, ini);
        if (strcmp(want, got) != 0)
            return 0;
    }
    return 1;
}

// One list-valued key of the copy (Holidays, Notes): the lists given on the
// command line, or those of the user's own kv_calen.ini, copied in under
// short names. A stored value that the plug-in ignores stays as it is.
static int HandOverListKey(const char *userDirectory, const HandedList *kind, const wchar_t *given,
                           int copied, PrivateSettings *settings, const char *ini, int *ok,
                           char *lists, MeantKeys *meant, char *message, int size)
{
    const char *key = kind->key;
    lists[0] = 0;
    const char *ignored = NULL;
    int handed = 0;   // the copy's value is ours
    if (given) {
        if (!HandOverLists(kind, userDirectory, given, 1, settings, lists, HolidaysSize, message,
                           size))
            return 0;
        handed = lists[0] != 0;
    } else if (copied) {
        char stored[HolidaysSize];
        wchar_t wide[HolidaysSize];
        GetPrivateProfileStringA(section, key, "", stored, sizeof stored, ini);
        MultiByteToWideChar(CP_ACP, 0, stored, -1, wide, HolidaysSize);
        handed = CheckCalendarIniValue(key, stored, &ignored);
        if (handed && !HandOverLists(kind, userDirectory, wide, 0, settings, lists, HolidaysSize,
                                     message, size))
            return 0;
    }
    if (handed) {
        *ok &= WritePrivateProfileStringA(section, key, lists, ini) != 0;
        // Written empty, the key reads back as empty.
        MeanKey(meant, key, lists);
    }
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
    DWORD attributes = GetFileAttributesA(userIni);
    int userHas = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    int copied = userHas && CopyFileA(userIni, ini, FALSE);
    if (userHas && !copied) {
        CopyFailure(settings, iniName, GetLastError(), message, size);
        return 0;
    }
    if (!copied && !choices->holidays && !choices->notes && choices->iniCount == 0)
        return 1;
    int ok = 1;
    static MeantKeys meant;
    meant.count = 0;
    // --locale alone brings its country's holidays.
    const wchar_t *holidays = choices->holidays;
    if (!holidays && settings->autoHolidays.wanted)
        holidays = L"auto";
    if (!HandOverListKey(userDirectory, &handedHolidays, holidays, copied, settings, ini,
                         &ok, meant.lists[0], &meant, message, size) ||
        !HandOverListKey(userDirectory, &handedNotes, choices->notes, copied, settings, ini, &ok,
                         meant.lists[1], &meant, message, size))
        return 0;
    for (int i = 0; i < choices->iniCount; i++) {
        ok &= WritePrivateProfileStringA(section, choices->ini[i].key, choices->ini[i].value, ini) != 0;
        MeanKey(&meant, choices->ini[i].key, choices->ini[i].value);
    }
    WritePrivateProfileStringA(NULL, NULL, NULL, ini);   // flush the profile cache
    // The profile calls can answer success when nothing reached the file
    // (a full volume under Wine): every key is read back.
    if (!ok || !IniReadsBack(copied ? userIni : NULL, ini, &meant)) {
        CopyFailure(settings, iniName, 0, message, size);
        return 0;
    }
    return 1;
}

// The folder itself made under a name of the run's own ("kvhPID-N.tmp" in
// the temporary folder), and remembered only once this run has made it: a
// name that is taken is another's, and so is its clean-up. 0 with the
// system's reason in *error.
static int MakePrivateFolder(PrivateSettings *settings, DWORD *error)
{
    static volatile LONG counter;
    wchar_t base[HostPathSize], name[HostPathSize];
    DWORD length = GetTempPathW(MAX_PATH, base);
    *error = ERROR_BUFFER_OVERFLOW;
    if (length == 0 || length >= MAX_PATH)
        return 0;
    int made = 0;
    for (int attempt = 0; !made && attempt < 1000; attempt++) {
        swprintf(name, HostPathSize, L"%lskvh%lx-%lx.tmp", base, GetCurrentProcessId(),
                 (unsigned long)InterlockedIncrement(&counter));
        if (!HoldCleanup())
            return *error = ERROR_OPERATION_ABORTED, 0;
        made = CreateDirectoryW(name, NULL);
        *error = made ? 0 : GetLastError();
        if (made && !Remember(name, CleanupFolder)) {
            *error = GetLastError();
            RemoveDirectoryW(name);
            ReleaseCleanup();
            return 0;
        }
        ReleaseCleanup();
        if (!made && *error != ERROR_ALREADY_EXISTS)
            return 0;
    }
    if (!made)
        return 0;
    *error = ERROR_BUFFER_OVERFLOW;   // a folder name the plug-in cannot take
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
    AnsiToText(face, faceText, sizeof faceText, AnsiWords);
    AnsiToText(used, usedText, sizeof usedText, AnsiWords);
    Say(stderr, "kvhost: warning: --font %s: no such TrueType face here; the lettering is in "
        "%s instead\n", faceText, usedText);
}

// The caption as the plug-in reads it whatever the system's code page:
// printable ASCII as it is, every other character (and '&') as "&#N;".
static void EncodeCaption(const wchar_t *caption, char *out, int size)
{
    int at = 0;
    for (const wchar_t *c = caption; *c && at < size - 12; c++) {
        unsigned code = *c;
        if (code >= 0xD800 && code <= 0xDBFF && c[1] >= 0xDC00 && c[1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (c[1] - 0xDC00);
            c++;
        }
        if (code >= 0x20 && code < 0x7F && code != '&')
            out[at++] = (char)code;
        else
            at += snprintf(out + at, size - at, "&#%u;", code);
    }
    out[at] = 0;
}

int WritePrivateCaption(const PrivateSettings *settings, const wchar_t *caption)
{
    char ini[HostPathSize + 16];
    static char encoded[MaxCaptionLength * 12 + 1];
    snprintf(ini, sizeof ini, "%s%s", settings->directory, iniName);
    if (caption)
        EncodeCaption(caption, encoded, sizeof encoded);
    int ok = WritePrivateProfileStringA(section, "Caption", caption ? encoded : NULL, ini) != 0;
    WritePrivateProfileStringA(NULL, NULL, NULL, ini);
    return ok;
}

int MakePrivateSettings(const char *userDirectory, const PageChoices *choices,
                        PrivateSettings *settings, char *message, int size)
{
    memset(settings, 0, sizeof *settings);
    DWORD error = 0;
    if (!MakePrivateFolder(settings, &error)) {
        char reason[256];
        SystemReason(error, reason, sizeof reason);
        FormatText(message, size, "cannot make a private settings folder in the temporary "
                   "folder: %s", reason);
        RemovePrivateSettings(settings);
        return 0;
    }
    if (choices->faceName[0])
        WarnOfMissingFace(choices->faceName);
    ResolveAutoHolidays(choices, userDirectory, &settings->autoHolidays);
    settings->recordSize = ReadStoredRecord(userDirectory, &settings->record);
    DWORD end = (DWORD)ApplyRecordChanges(choices, &settings->record);
    if (end > settings->recordSize)
        settings->recordSize = end;
    if (!WritePrivateIni(userDirectory, choices, settings, message, size)) {
        RemovePrivateSettings(settings);
        return 0;
    }
    if (PageCaption(choices, 0) && !WritePrivateCaption(settings, PageCaption(choices, 0))) {
        CopyFailure(settings, iniName, GetLastError(), message, size);
        RemovePrivateSettings(settings);
        return 0;
    }
    if (settings->recordSize > 0 && !WritePrivateRecord(settings, message, size)) {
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
