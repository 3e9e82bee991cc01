// The pairs are read from the environment at each message: messages are
// few, and nothing is kept between them.
#include "host/base/shown_paths.h"
#include <wchar.h>

enum { PairsSize = 32768 };

// path without its \\?\ prefix (the long form of the same name).
static const wchar_t *WithoutLongPrefix(const wchar_t *path)
{
    return wcsncmp(path, L"\\\\?\\", 4) == 0 && wcsncmp(path + 4, L"UNC\\", 4) != 0 ? path + 4 : path;
}

// The first length characters alike, exactly: a name spelt otherwise is
// another file's where the file system tells case apart, and a message
// names each file as the user typed it. Only a drive letter's case is
// no part of the spelling.
static int SameSpelling(const wchar_t *path, const wchar_t *windows, int length)
{
    int drive = length >= 2 && windows[1] == L':' && path[0] && path[1] == L':' &&
                (path[0] | 0x20) == (windows[0] | 0x20);
    return drive ? wcsncmp(path + 2, windows + 2, length - 2) == 0 : wcsncmp(path, windows, length) == 0;
}

// The length of the pair's Windows form when it is path or a folder above
// path, else 0.
static int CoveredLength(const wchar_t *path, const wchar_t *windows, int length)
{
    if (wcsncmp(windows, L"\\\\?\\", 4) == 0)
        windows += 4, length -= 4;
    while (length > 0 && (windows[length - 1] == L'\\' || windows[length - 1] == L'/'))
        length--;
    if (length == 0 || !SameSpelling(path, windows, length))
        return 0;
    wchar_t next = path[length];
    return next == 0 || next == L'\\' || next == L'/' ? length : 0;
}

int ShownPath(const wchar_t *path, wchar_t *shown, int size)
{
    wchar_t *pairs = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, PairsSize * sizeof(wchar_t));
    const wchar_t *user = NULL;
    int userLength = 0, best = 0, made = 0;
    DWORD got = pairs ? GetEnvironmentVariableW(L"KVHOST_SHOWN_PATHS", pairs, PairsSize) : 0;
    path = WithoutLongPrefix(path);
    if (got == 0 || got >= PairsSize)
        goto done;
    // The longest Windows form that covers path wins: a file's own pair over
    // its folder's, a folder's over its drive's.
    for (const wchar_t *line = pairs; *line;) {
        const wchar_t *end = wcschr(line, L'\n'), *tab = wcschr(line, L'\t');
        if (!end)
            end = line + wcslen(line);
        if (tab && tab < end) {
            int length = CoveredLength(path, line, (int)(tab - line));
            if (length > best) {
                best = length;
                user = tab + 1;
                userLength = (int)(end - user);
            }
        }
        line = *end ? end + 1 : end;
    }
    if (!user)
        goto done;
    // The user's part, then the rest of the path with slashes; a user's
    // spelling that ends in a slash (the root "/") takes none more.
    while (userLength > 0 && user[userLength - 1] == L'/' && path[best])
        userLength--;
    if (userLength + (int)wcslen(path + best) + 2 > size)
        goto done;
    wmemcpy(shown, user, userLength);
    made = userLength;
    for (const wchar_t *p = path + best; *p; p++)
        shown[made++] = *p == L'\\' ? L'/' : *p;
    if (made == 0)
        shown[made++] = L'/';
    shown[made] = 0;
    made = 1;
done:
    if (pairs)
        HeapFree(GetProcessHeap(), 0, pairs);
    return made;
}
