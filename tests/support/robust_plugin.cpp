#include "tests/support/robust_plugin.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_guard.h"
#include <gtest/gtest.h>
#include "tests/support/support.h"

bool LoadRobustPlugin(PluginDll *plugin)
{
    InstallRobustGuard();
    return LoadPluginDll(plugin);
}

int GuardedFilterProc(const PluginDll *plugin, HWND owner, BYTE *dib, int reserved,
                      const char *directory)
{
    BeginGuardedCall();
    int result = plugin->proc(owner, dib, reserved, directory);
    EndGuardedCall();
    return result;
}

int GuardedFilterOption(const PluginDll *plugin, HWND owner, const char *directory)
{
    BeginGuardedCall();
    int result = plugin->option(owner, directory);
    EndGuardedCall();
    return result;
}

HWND CreateHostWindow()
{
    return CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

const char *const ownerNames[OwnerKindCount] = {"host window", "no owner", "invalid handle",
                                                 "destroyed window", "the desktop window"};

HWND OwnerOfKind(int kind, HWND host, HWND destroyed)
{
    switch (kind) {
    case OwnerHost: return host;
    case OwnerNone: return NULL;
    case OwnerInvalid: return (HWND)(ULONG_PTR)0x7FFF1234;
    case OwnerDestroyed: return destroyed;
    default: return GetDesktopWindow();
    }
}

HWND DestroyedWindow()
{
    HWND gone = CreateHostWindow();
    DestroyWindow(gone);
    return gone;
}

bool WriteSettingsBytes(const std::string &folder, const void *bytes, size_t size)
{
    return WriteFileBytes(folder + "kv_calen.dat", bytes, size);
}

std::vector<unsigned char> PaintedStripedPage(const PluginDll *plugin, HWND owner, int width,
                                              int height, const std::string &folder)
{
    PackedDib *dib = NewDib(MakePicture(width, height, StripedPattern));
    EXPECT_EQ(1, GuardedFilterProc(plugin, owner, dib, 0, folder.c_str()));
    std::vector<unsigned char> bytes = DibBytes(dib);
    FreePackedDib(dib);
    return bytes;
}
