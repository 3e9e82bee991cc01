#include "host/console_text.h"
#include "host/shared.h"
#include "host/paths.h"
#include <stdarg.h>
#include <stdio.h>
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

HWND CreateOwnerWindow()
{
    return CreateWindowExW(0, L"STATIC", L"kvhost", WS_OVERLAPPED, 0, 0, 100, 100,
                           NULL, NULL, GetModuleHandleW(NULL), NULL);
}

HGLOBAL CopyGlobal(HGLOBAL source)
{
    SIZE_T size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return NULL;
    memcpy(GlobalLock(copy), GlobalLock(source), size);
    GlobalUnlock(copy);
    GlobalUnlock(source);
    return copy;
}

int CommandFail(const char *command, const char *message, const wchar_t *what)
{
    if (what)
        Say(stderr, "kvhost %s: %s: %ls\n", command, message, what);
    else
        Say(stderr, "kvhost %s: %s\n", command, message);
    return 2;
}

void PrintLine(const char *format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    FormatTextV(line, sizeof line, format, arguments);
    va_end(arguments);
    Say(stdout, "%s\n", line);
}

// The remembered paths. The console handler runs on a thread of its own,
// and the page writers may too: every access is under the lock.
enum { MaxRemembered = 64 };
struct RememberedPath {
    wchar_t path[HostPathSize];
    int kind;
};
static CRITICAL_SECTION cleanupLock;
// Made before main, so that every user (the tests' too) finds it ready.
static const int cleanupLockMade = (InitializeCriticalSection(&cleanupLock), 1);
static RememberedPath remembered[MaxRemembered];
static int rememberedCount;
static volatile LONG holders;
static volatile LONG interrupted;

int Interrupted() { return interrupted != 0; }

int Remember(const wchar_t *path, int kind)
{
    int ok = 0;
    EnterCriticalSection(&cleanupLock);
    if (rememberedCount < MaxRemembered && wcslen(path) < HostPathSize) {
        wcscpy(remembered[rememberedCount].path, path);
        remembered[rememberedCount].kind = kind;
        rememberedCount++;
        ok = 1;
    }
    LeaveCriticalSection(&cleanupLock);
    return ok;
}

void Forget(const wchar_t *path)
{
    EnterCriticalSection(&cleanupLock);
    for (int i = rememberedCount - 1; i >= 0; i--)
        if (wcscmp(remembered[i].path, path) == 0) {
            remembered[i] = remembered[--rememberedCount];
            break;
        }
    LeaveCriticalSection(&cleanupLock);
}

int HoldCleanup()
{
    EnterCriticalSection(&cleanupLock);
    int ok = !interrupted;
    if (ok)
        InterlockedIncrement(&holders);
    LeaveCriticalSection(&cleanupLock);
    return ok;
}

void ReleaseCleanup() { InterlockedDecrement(&holders); }

static void RemoveFolderAndFiles(const wchar_t *folder)
{
    wchar_t pattern[HostPathSize + 4], file[HostPathSize + MAX_PATH];
    swprintf(pattern, HostPathSize + 4, L"%ls\\*", folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            swprintf(file, HostPathSize + MAX_PATH, L"%ls\\%ls", folder, found.cFileName);
            DeleteFileW(file);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder);
}

static void RemovePath(const RememberedPath *entry)
{
    if (entry->kind == CleanupFile)
        DeleteFileW(entry->path);
    else
        RemoveFolderAndFiles(entry->path);
}

void RemoveRemembered(const wchar_t *path)
{
    EnterCriticalSection(&cleanupLock);
    for (int i = rememberedCount - 1; i >= 0; i--)
        if (wcscmp(remembered[i].path, path) == 0) {
            RemovePath(&remembered[i]);
            remembered[i] = remembered[--rememberedCount];
            break;
        }
    LeaveCriticalSection(&cleanupLock);
}

void CleanUpRemembered()
{
    EnterCriticalSection(&cleanupLock);
    // Files first, then folders, newest first: a folder may hold files.
    for (int pass = CleanupFile; pass <= CleanupFolder; pass++)
        for (int i = rememberedCount - 1; i >= 0; i--)
            if (remembered[i].kind == pass)
                RemovePath(&remembered[i]);
    rememberedCount = 0;
    LeaveCriticalSection(&cleanupLock);
}

void ForgetRemembered()
{
    EnterCriticalSection(&cleanupLock);
    rememberedCount = 0;
    LeaveCriticalSection(&cleanupLock);
}

// Stops new holds, waits (a while) for the holders to close their files,
// removes what is remembered and ends the process: the page loop may be deep
// inside the plug-in, so it is not asked to come back.
static BOOL WINAPI OnConsoleEvent(DWORD event)
{
    EnterCriticalSection(&cleanupLock);
    InterlockedExchange(&interrupted, 1);
    LeaveCriticalSection(&cleanupLock);
    // A closing console gives the process about five seconds in all.
    DWORD patience = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 30000 : 3000;
    for (DWORD start = GetTickCount(); holders > 0 && GetTickCount() - start < patience;)
        Sleep(10);
    CleanUpRemembered();
    Say(stderr, "kvhost: interrupted; the files of this run are removed\n");
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), InterruptedExit);
    return TRUE;
}

void InstallInterruptHandler()
{
    // A process started in a group of its own begins with Ctrl+C ignored;
    // kvhost takes it in any case.
    SetConsoleCtrlHandler(NULL, FALSE);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}
