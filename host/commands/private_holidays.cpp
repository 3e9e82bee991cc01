#include "host/commands/private_holidays.h"
#include "settings/calendar_extras.h"
#include "host/base/console_text.h"
#include "host/base/paths.h"
#include <shlwapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum { MaxCopyName = 48 };

static int IsFullPath(const wchar_t *name)
{
    return name[0] == L'\\' || name[0] == L'/' || (name[0] && name[1] == L':');
}

// The list's own file name when it is short, spelt in the code page and not
// taken yet (nor one of the settings files); else "holidays-N.txt".
static int CopyExists(const wchar_t *folder, const char *name)
{
    wchar_t path[HostPathSize + MaxCopyName];
    swprintf(path, HostPathSize + MaxCopyName, L"%ls\\%hs", folder, name);
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

static void ChooseCopyName(const wchar_t *full, const char *taken, int index, const char *stem,
                           const wchar_t *folder, char *name)
{
    const wchar_t *base = PathFindFileNameW(full);
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, base, -1, name, MaxCopyName,
                                     NULL, &lossy);
    char padded[MaxCopyName + 2];
    snprintf(padded, sizeof padded, ",%s,", length > 0 ? name : "");
    int usable = length > 1 && !lossy && !strchr(name, ',') && _strnicmp(name, "kv_calen.", 9) != 0;
    for (int n = index; !usable || strstr(taken, padded) || CopyExists(folder, name); n++) {
        snprintf(name, MaxCopyName, "%s-%d.txt", stem, n);
        snprintf(padded, sizeof padded, ",%s,", name);
        usable = 1;
    }
}

// One source as the copy names it: "jp" as it is, a list copied in. 0 when
// the list cannot be read (left out unless it must be there) or copied.
static int HandOverSource(const HandedList *kind, const wchar_t *userFolder, const wchar_t *name,
                          int checkFile, const PrivateSettings *settings, const char *taken,
                          int index, char *resolved, int *leftOut)
{
    *leftOut = 0;
    // auto: the country's list, the built-in Japanese holidays, or none
    // (the run's holidays line says why).
    const AutoHolidays *automatic = &settings->autoHolidays;
    if (kind->builtIn && automatic->wanted && _wcsicmp(name, L"auto") == 0) {
        if (!automatic->list[0]) {
            *leftOut = 1;
            return 0;
        }
        name = automatic->list;
    }
    if (kind->builtIn && _wcsicmp(name, L"jp") == 0)
        return snprintf(resolved, MaxCopyName, "jp"), 1;
    wchar_t joined[HostPathSize * 2], full[HostPathSize], copy[HostPathSize + MaxCopyName];
    swprintf(joined, HostPathSize * 2, L"%ls%ls", IsFullPath(name) ? L"" : userFolder, name);
    DWORD length = GetFullPathNameW(joined, HostPathSize, full, NULL);
    if (length == 0 || length >= HostPathSize || !IsFile(full)) {
        *leftOut = !checkFile;
        return 0;
    }
    ChooseCopyName(full, taken, index, kind->stem, settings->folder, resolved);
    swprintf(copy, HostPathSize + MaxCopyName, L"%ls\\%hs", settings->folder, resolved);
    return CopyFileW(full, copy, TRUE) != 0;
}

static void RememberHandedName(PrivateSettings *settings, const char *copy, const wchar_t *shown)
{
    if (settings->handedCount >= MaxHandedNames || strcmp(copy, "jp") == 0)
        return;
    HandedName *h = &settings->handed[settings->handedCount++];
    lstrcpynA(h->copy, copy, sizeof h->copy);
    lstrcpynW(h->shown, shown, HostPathSize);
}

const HandedList handedHolidays = {"Holidays", "--holidays", "holiday list", "holidays", 1};
const HandedList handedNotes = {"Notes", "--notes", "note list", "notes", 0};

int HandOverLists(const HandedList *kind, const char *userDirectory, const wchar_t *sources,
                  int checkFiles, PrivateSettings *settings, char *value, int valueSize,
                  char *message, int size)
{
    char flag[32];
    snprintf(flag, sizeof flag, "%s: ", kind->flag);
    wchar_t userFolder[HostPathSize], name[HostPathSize];
    char taken[HostPathSize * 4] = ",";   // the copies' names, each between commas
    MultiByteToWideChar(CP_ACP, 0, userDirectory, -1, userFolder, HostPathSize);
    value[0] = 0;
    int index = 1;
    for (const wchar_t *p = sources; *p; index++) {
        const wchar_t *end = wcschr(p, L',');
        size_t length = end ? (size_t)(end - p) : wcslen(p);
        while (length > 0 && *p == L' ')
            p++, length--;
        while (length > 0 && p[length - 1] == L' ')
            length--;
        if (length > 0) {
            char one[MaxCopyName];
            int leftOut = 0;
            if (length >= HostPathSize)
                length = HostPathSize - 1;
            wmemcpy(name, p, length);
            name[length] = 0;
            if (HandOverSource(kind, userFolder, name, checkFiles, settings, taken, index, one,
                               &leftOut)) {
                size_t used = strlen(value);
                snprintf(value + used, valueSize - used, "%s%s", used ? "," : "", one);
                size_t listed = strlen(taken);
                snprintf(taken + listed, sizeof taken - listed, "%s,", one);
                RememberHandedName(settings, one, name);
            } else if (!leftOut) {
                FormatText(message, size, "%sno %s %ls that the plug-in can open (names "
                           "are taken from the settings folder %ls)", checkFiles ? flag : "",
                           kind->what, name, userFolder);
                return 0;
            }
        }
        if (!end)
            break;
        p = end + 1;
    }
    if (strlen(value) >= MaxHolidaySourcesLength) {
        FormatText(message, size, "%sthe %ss are more than the plug-in takes: even "
                   "under short names their %s value is %d bytes, and it reads at most %d",
                   checkFiles ? flag : "", kind->what, kind->key, (int)strlen(value),
                   MaxHolidaySourcesLength - 1);
        return 0;
    }
    return 1;
}
