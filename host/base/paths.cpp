#include "host/base/paths.h"
#include "host/base/photo_copies.h"
#include <shlwapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const wchar_t longPrefix[] = L"\\\\?\\";

static wchar_t *AllocWide(size_t count)
{
    return (wchar_t *)HeapAlloc(GetProcessHeap(), 0, count * sizeof(wchar_t));
}

void FreePath(wchar_t *path)
{
    if (path)
        HeapFree(GetProcessHeap(), 0, path);
}

wchar_t *AllocJoined(const wchar_t *text, const wchar_t *tail)
{
    size_t a = text ? wcslen(text) : 0, b = tail ? wcslen(tail) : 0;
    wchar_t *joined = AllocWide(a + b + 1);
    if (!joined)
        return NULL;
    wmemcpy(joined, text ? text : L"", a);
    wmemcpy(joined + a, tail ? tail : L"", b);
    joined[a + b] = 0;
    return joined;
}

wchar_t *AllocChildPath(const wchar_t *folder, const wchar_t *name)
{
    size_t length = wcslen(folder);
    int slash = length > 0 && (folder[length - 1] == L'\\' || folder[length - 1] == L'/');
    wchar_t *base = AllocJoined(folder, slash ? L"" : L"\\");
    wchar_t *child = base ? AllocJoined(base, name) : NULL;
    FreePath(base);
    return child;
}

// A \\?\ name is taken as the system's own: GetFullPathNameW would keep
// it as it is, and the user meant every character of it.
wchar_t *AllocFilePath(const wchar_t *path)
{
    if (!path || !*path)
        return NULL;
    if (wcsncmp(path, longPrefix, 4) == 0)
        return AllocJoined(path, NULL);
    wchar_t *full = AllocWide(LongPathSize);
    if (!full)
        return NULL;
    DWORD length = GetFullPathNameW(path, LongPathSize, full, NULL);
    wchar_t *result = NULL;
    // The file calls of plain names stop short of MAX_PATH; a folder's name
    // must leave room for a file's 8.3 name inside it.
    if (length == 0 || length >= LongPathSize - 8)
        result = NULL;
    else if (length < MAX_PATH - 12)
        result = AllocJoined(full, NULL);
    else if (full[0] == L'\\' && full[1] == L'\\')
        result = AllocJoined(L"\\\\?\\UNC", full + 1);   // \\server\share
    else
        result = AllocJoined(longPrefix, full);
    FreePath(full);
    return result;
}

void FileStamp(const wchar_t *path, wchar_t *stamp, int size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    stamp[0] = 0;
    if (GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        swprintf(stamp, size, L"%08lx%08lx-%08lx%08lx", data.nFileSizeHigh, data.nFileSizeLow,
                 data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
}

static DWORD AttributesOf(const wchar_t *path)
{
    wchar_t *file = AllocFilePath(path);
    DWORD attributes = file ? GetFileAttributesW(file) : INVALID_FILE_ATTRIBUTES;
    FreePath(file);
    return attributes;
}

int IsFolder(const wchar_t *path)
{
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int IsFile(const wchar_t *path)
{
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// shlwapi keeps a root's backslash ("C:\name" gives "C:\", "\\?\C:\name"
// "\\?\C:\") and takes names of any length (Wine's does as well).
wchar_t *AllocParentFolder(const wchar_t *path)
{
    wchar_t *file = AllocFilePath(path);
    size_t length = file ? wcslen(file) : 0;
    // A name ending in a backslash names a folder, not a file in one.
    if (!file || length == 0 || file[length - 1] == L'\\' || !PathRemoveFileSpecW(file) ||
        !file[0]) {
        FreePath(file);
        return NULL;
    }
    return file;
}

int ParentIsFolder(const wchar_t *path)
{
    wchar_t *parent = AllocParentFolder(path);
    int ok = parent && IsFolder(parent);
    FreePath(parent);
    return ok;
}

// The full path with long names where the file exists, without the long
// prefix (\\?\), so that a short name and its long name meet.
static wchar_t *AllocCanonicalPath(const wchar_t *path)
{
    wchar_t *file = AllocFilePath(path), *canonical = AllocWide(LongPathSize);
    if (!file || !canonical) {
        FreePath(file);
        FreePath(canonical);
        return NULL;
    }
    DWORD length = GetLongPathNameW(file, canonical, LongPathSize);
    if (length == 0 || length >= LongPathSize)
        wcscpy(canonical, file);
    FreePath(file);
    if (wcsncmp(canonical, longPrefix, 4) == 0)
        memmove(canonical, canonical + 4, (wcslen(canonical) - 3) * sizeof(wchar_t));
    for (wchar_t *p = canonical; *p; p++)
        if (*p == L'/')
            *p = L'\\';
    return canonical;
}

static int FileIdentity(const wchar_t *path, BY_HANDLE_FILE_INFORMATION *info)
{
    wchar_t *name = AllocFilePath(path);
    HANDLE file = name ? CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL)
                       : INVALID_HANDLE_VALUE;
    FreePath(name);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    int ok = GetFileInformationByHandle(file, info);
    CloseHandle(file);
    return ok;
}

static int SameFile(const wchar_t *a, const wchar_t *b)
{
    wchar_t *fullA = AllocCanonicalPath(a), *fullB = AllocCanonicalPath(b);
    int same = fullA && fullB && _wcsicmp(fullA, fullB) == 0;
    FreePath(fullA);
    FreePath(fullB);
    if (same)
        return 1;
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    return FileIdentity(a, &infoA) && FileIdentity(b, &infoB) &&
           infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

// Lossless means no default character was used and no best-fit mapping
// (which would turn "é" into "e", another file's name).
static int ToAnsi(const wchar_t *text, char *ansi, int size)
{
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, ansi, size, NULL, &lossy);
    return length > 0 && !lossy;
}

int AnsiPathOf(const wchar_t *path, char *ansi, int size)
{
    if (ToAnsi(path, ansi, size))
        return 1;
    wchar_t shortPath[HostPathSize];
    DWORD length = GetShortPathNameW(path, shortPath, HostPathSize);
    return length > 0 && length < HostPathSize && ToAnsi(shortPath, ansi, size);
}

int SamePath(const wchar_t *a, const wchar_t *b)
{
    if (SameFile(a, b))
        return 1;
    // A photo handed over as a copy stands for its original too.
    wchar_t *originalA = AllocPhotoOriginal(a, SameFile), *originalB = AllocPhotoOriginal(b, SameFile);
    int same = (originalA && SameFile(originalA, b)) || (originalB && SameFile(a, originalB));
    FreePath(originalA);
    FreePath(originalB);
    return same;
}
