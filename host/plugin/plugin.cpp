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

void PluginPath(wchar_t *path)
{
    HostFolder(path, MAX_PATH);
    wcscat(path, L"KV_CALEN.dll");
}

int LoadPlugin(Plugin *plugin)
{
    wchar_t path[PluginPathSize];
    *plugin = Plugin();
    PluginPath(path);
    plugin->module = LoadLibraryW(path);
    if (!plugin->module)
        return 0;
    plugin->getTitle = (decltype(plugin->getTitle))(void *)GetProcAddress(plugin->module, "FilterGetTitle");
    plugin->proc = (decltype(plugin->proc))(void *)GetProcAddress(plugin->module, "FilterProc");
    plugin->option = (decltype(plugin->option))(void *)GetProcAddress(plugin->module, "FilterOption");
    return 1;
}

int LoadWholePlugin(Plugin *plugin)
{
    if (LoadPlugin(plugin) && plugin->getTitle && plugin->proc && plugin->option)
        return 1;
    UnloadPlugin(plugin);
    return 0;
}

void UnloadPlugin(Plugin *plugin)
{
    if (plugin->module)
        FreeLibrary(plugin->module);
    *plugin = Plugin();
}

HWND CreateOwnerWindow()
{
    return CreateWindowExW(0, L"STATIC", L"kvhost", WS_OVERLAPPED, 0, 0, 100, 100,
                           NULL, NULL, GetModuleHandleW(NULL), NULL);
}
