// Loading the plug-in the way an image editor does: LoadLibrary from the
// running program's own folder, exports found by name. The exports are typed
// from their own declarations, so that a changed signature breaks the build
// of every caller (kvhost, the tests, the benchmark) instead of a call at run
// time.
#pragma once
#include <windows.h>
#include "frame/module.h"

struct Plugin {
    HMODULE module;
    decltype(&FilterGetTitle) getTitle;
    decltype(&FilterProc) proc;
    decltype(&FilterOption) option;
};

// KV_CALEN.dll beside the running program (its name alone, which LoadLibrary
// searches for, when the program's folder cannot be had).
enum { PluginPathSize = MAX_PATH + 32 };
void PluginPath(wchar_t *path);
// 1 when the DLL loads; an export it lacks stays null (kvhost says which
// command cannot run without it). 0 and nothing held otherwise.
int LoadPlugin(Plugin *plugin);
// 1 only when the DLL and all three exports are there; 0 and nothing held
// otherwise.
int LoadWholePlugin(Plugin *plugin);
// Frees the DLL (if held) and empties the record.
void UnloadPlugin(Plugin *plugin);
void HostFolder(wchar_t *folder, int size);
// A hidden window of the host's own, the owner the exports are handed.
HWND CreateOwnerWindow();
