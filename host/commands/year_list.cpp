// One line a file: "STAMP<tab>PATH" (the path as the file calls take it),
// UTF-8 without a byte-order mark, after a first line that names the list.
// Lists written before were UTF-16: they are still read, so that an earlier
// year's folder keeps its pages as the year's own.
#include "host/commands/year_list.h"
#include "host/base/paths.h"
#include <string.h>
#include <wchar.h>

static const wchar_t listName[] = L".kvhost-year";
static const wchar_t header[] = L"kvhost year: the files written here\r\n";

wchar_t *AllocYearListPath(const wchar_t *folder)
{
    return AllocChildPath(folder, listName);
}

// The file's bytes as wide text: UTF-16 when they start as an earlier
// list's header does ("k", then a zero byte), else UTF-8. Null without
// memory; raw (got bytes and 4 more of room) is taken over.
static wchar_t *AllocWideText(char *raw, DWORD got)
{
    raw[got] = raw[got + 1] = 0;
    if (got >= 2 && raw[0] == 'k' && raw[1] == 0)
        return (wchar_t *)raw;
    int length = MultiByteToWideChar(CP_UTF8, 0, raw, (int)got, NULL, 0);
    wchar_t *text = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(wchar_t));
    if (text) {
        MultiByteToWideChar(CP_UTF8, 0, raw, (int)got, text, length);
        text[length] = 0;
    }
    HeapFree(GetProcessHeap(), 0, raw);
    return text;
}

// The list's text, or null when there is none or it is not a list.
static wchar_t *AllocListText(const wchar_t *listPath, int *missing)
{
    *missing = 0;
    HANDLE file = CreateFileW(listPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        *missing = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
        return NULL;
    }
    LARGE_INTEGER size = {};
    char *raw = NULL;
    wchar_t *text = NULL;
    DWORD got = 0;
    if (GetFileSizeEx(file, &size) && size.QuadPart < 16 * 1024 * 1024 &&
        (raw = (char *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)size.QuadPart + 4)) &&
        ReadFile(file, raw, (DWORD)size.QuadPart, &got, NULL)) {
        text = AllocWideText(raw, got);
    } else if (raw) {
        HeapFree(GetProcessHeap(), 0, raw);
    }
    CloseHandle(file);
    if (text && wcsncmp(text, header, wcslen(header)) != 0) {
        HeapFree(GetProcessHeap(), 0, text);
        text = NULL;
    }
    return text;
}

int IsYearList(const wchar_t *listPath)
{
    int missing = 0;
    wchar_t *text = AllocListText(listPath, &missing);
    if (text)
        HeapFree(GetProcessHeap(), 0, text);
    return text || missing;
}

// The entries after the header cut in place into "STAMP\0PATH\0" pairs,
// ended by an empty stamp: walk them with NextEntry.
static wchar_t *SplitEntries(wchar_t *text)
{
    wchar_t *first = text + wcslen(header), *to = first;
    for (wchar_t *line = first; *line;) {
        wchar_t *end = wcsstr(line, L"\r\n");
        wchar_t *tab = wcschr(line, L'\t');
        if (!end)
            break;   // a line cut off is no entry
        if (tab && tab < end && tab > line) {
            size_t length = (size_t)(end - line);
            memmove(to, line, length * sizeof(wchar_t));
            to[tab - line] = 0;
            to[length] = 0;
            to += length + 1;
        }
        line = end + 2;
    }
    *to = 0;
    return first;
}

static wchar_t *NextEntry(wchar_t *stamp)
{
    wchar_t *path = stamp + wcslen(stamp) + 1;
    return path + wcslen(path) + 1;
}

static wchar_t *EntryPath(wchar_t *stamp) { return stamp + wcslen(stamp) + 1; }

// One file whether or not either spelling has the \\?\ prefix.
static int SameListed(const wchar_t *a, const wchar_t *b)
{
    a += wcsncmp(a, L"\\\\?\\", 4) == 0 ? 4 : 0;
    b += wcsncmp(b, L"\\\\?\\", 4) == 0 ? 4 : 0;
    return _wcsicmp(a, b) == 0;
}

int IsListedUnchanged(const wchar_t *listPath, const wchar_t *file)
{
    int missing = 0, listed = 0;
    wchar_t *text = AllocListText(listPath, &missing);
    if (!text)
        return 0;
    wchar_t now[64];
    FileStamp(file, now, 64);
    for (wchar_t *entry = SplitEntries(text); *entry && !listed; entry = NextEntry(entry))
        listed = now[0] && SameListed(EntryPath(entry), file) && wcscmp(entry, now) == 0;
    HeapFree(GetProcessHeap(), 0, text);
    return listed;
}

// Appends stamp, a tab, path and a line break at *at (room counted first).
static void PutEntry(wchar_t *list, size_t *at, const wchar_t *stamp, const wchar_t *path)
{
    size_t a = wcslen(stamp), b = wcslen(path);
    wmemcpy(list + *at, stamp, a);
    list[*at + a] = L'\t';
    wmemcpy(list + *at + a + 1, path, b);
    wmemcpy(list + *at + a + 1 + b, L"\r\n", 2);
    *at += a + b + 3;
}

void *AllocYearList(const wchar_t *listPath, const OutputFile *outputs, int count, DWORD *bytes)
{
    int missing = 0;
    wchar_t *old = AllocListText(listPath, &missing);
    size_t room = wcslen(header) + (old ? wcslen(old) : 0) + 1;
    for (int i = 0; i < count; i++)
        room += wcslen(outputs[i].path) + 64 + 3;
    wchar_t *list = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, room * sizeof(wchar_t));
    if (!list) {
        if (old)
            HeapFree(GetProcessHeap(), 0, old);
        return NULL;
    }
    size_t at = wcslen(header);
    wmemcpy(list, header, at);
    for (wchar_t *entry = old ? SplitEntries(old) : NULL; entry && *entry; entry = NextEntry(entry)) {
        const wchar_t *path = EntryPath(entry);
        wchar_t now[64];
        FileStamp(path, now, 64);
        int replaced = 0;
        for (int i = 0; i < count; i++)
            replaced |= SameListed(outputs[i].path, path);
        if (!replaced && now[0] && wcscmp(now, entry) == 0)
            PutEntry(list, &at, entry, path);
    }
    for (int i = 0; i < count; i++) {
        wchar_t stamp[64];
        FileStamp(outputs[i].partial, stamp, 64);
        PutEntry(list, &at, stamp, outputs[i].path);
    }
    if (old)
        HeapFree(GetProcessHeap(), 0, old);
    int length = WideCharToMultiByte(CP_UTF8, 0, list, (int)at, NULL, 0, NULL, NULL);
    char *utf8 = (char *)HeapAlloc(GetProcessHeap(), 0, length > 0 ? length : 1);
    if (utf8)
        WideCharToMultiByte(CP_UTF8, 0, list, (int)at, utf8, length, NULL, NULL);
    HeapFree(GetProcessHeap(), 0, list);
    *bytes = (DWORD)length;
    return utf8;
}
