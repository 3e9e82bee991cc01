// Taking back one thing a run made or moved: the same steps for the run's
// own clean-up and for the sweep of a run that was killed, so that both
// undo alike. Each step is journalled before it is taken, so an undo may
// meet a step that never happened (no partial made yet, no earlier file
// moved aside yet, no output placed yet) and then changes nothing; undoing
// twice is undoing once.
#include "host/base/paths.h"
#include "host/commit/undo.h"
#include <wchar.h>

// A folder whose last file was deleted while another handle still held it
// is not empty until that handle goes: a little patience, then it stays
// (a folder that holds another's file is never emptied here).
static void RemoveFolder(const wchar_t *folder)
{
    for (int attempt = 0; !RemoveDirectoryW(folder) && attempt < 20; attempt++) {
        DWORD error = GetLastError();
        if (error != ERROR_DIR_NOT_EMPTY && error != ERROR_SHARING_VIOLATION &&
            error != ERROR_ACCESS_DENIED)
            break;
        Sleep(10);
    }
}

static void RemoveFolderAndFiles(const wchar_t *folder)
{
    wchar_t *pattern = AllocJoined(folder, L"\\*");
    WIN32_FIND_DATAW found;
    HANDLE search = pattern ? FindFirstFileW(pattern, &found) : INVALID_HANDLE_VALUE;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            pattern[wcslen(folder) + 1] = 0;
            wchar_t *file = AllocJoined(pattern, found.cFileName);
            if (file)
                DeleteFileW(file);
            FreePath(file);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    FreePath(pattern);
    RemoveFolder(folder);
}

void UndoPath(int kind, const wchar_t *path, const wchar_t *other)
{
    wchar_t stamp[64];
    switch (kind) {
    case CleanupFile: DeleteFileW(path); break;
    case CleanupFolder: RemoveFolderAndFiles(path); break;
    case CleanupEmptyFolder: RemoveFolder(path); break;
    case CleanupPlaced:
        // Changed since it was placed: no longer the run's to take back.
        FileStamp(path, stamp, 64);
        if (other && wcscmp(stamp, other) == 0)
            DeleteFileW(path);
        break;
    case CleanupRestore:
        if (other)
            MoveFileExW(path, other, 0);   // never over a file that took the name since
        break;
    }
}

int UndoPassOf(int kind)
{
    return kind == CleanupRestore ? 1 : kind == CleanupFolder || kind == CleanupEmptyFolder ? 2 : 0;
}
