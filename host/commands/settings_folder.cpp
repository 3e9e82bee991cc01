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
    AwaitInterrupt();   // the failure is the interrupt's: it reports and ends the run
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
