#include "host/plugin/plugin.h"
#include <shlwapi.h>
#include <wchar.h>

// The folder of the running executable, with its trailing backslash.
void HostFolder(wchar_t *folder, int size)
{
    DWORD length = GetModuleFileNameW(NULL, folder, size);
    if (length == 0 || length >= (DWORD)size) {
        folder[0] = 0;
        return;
    }
    PathRemoveFileSpecW(folder);
    PathAddBackslashW(folder);
}

int LoadPlugin(Plugin *plugin)
{
    wchar_t path[MAX_PATH + 32];
    HostFolder(path, MAX_PATH);
    wcscat(path, L"KV_CALEN.dll");
    plugin->module = LoadLibraryW(path);
    if (!plugin->module)
        return 0;
    plugin->getTitle = (FilterGetTitleFunction)(void *)GetProcAddress(plugin->module, "FilterGetTitle");
    plugin->proc = (FilterProcFunction)(void *)GetProcAddress(plugin->module, "FilterProc");
    plugin->option = (FilterOptionFunction)(void *)GetProcAddress(plugin->module, "FilterOption");
    return 1;
}

void UnloadPlugin(Plugin *plugin)
{
    if (plugin->module)
        FreeLibrary(plugin->module);
    plugin->module = NULL;
}

HWND CreateOwnerWindow()
{
    return CreateWindowExW(0, L"STATIC", L"kvhost", WS_OVERLAPPED, 0, 0, 100, 100,
                           NULL, NULL, GetModuleHandleW(NULL), NULL);
}
