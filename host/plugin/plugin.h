// Loading the plug-in the way an image editor does: LoadLibrary from the
// host's own folder, exports found by name.
#pragma once
#include <windows.h>

typedef int(WINAPI *FilterGetTitleFunction)(int, char *, int *, int *);
typedef int(WINAPI *FilterProcFunction)(HWND, BYTE *, int, const char *);
typedef int(WINAPI *FilterOptionFunction)(HWND, const char *);

struct Plugin {
    HMODULE module;
    FilterGetTitleFunction getTitle;
    FilterProcFunction proc;
    FilterOptionFunction option;
};

int LoadPlugin(Plugin *plugin);
void UnloadPlugin(Plugin *plugin);
void HostFolder(wchar_t *folder, int size);
// A hidden window of the host's own, the owner the exports are handed.
HWND CreateOwnerWindow();
