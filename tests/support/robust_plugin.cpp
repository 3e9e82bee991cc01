#include "tests/support/robust_plugin.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_guard.h"
#include "tests/support/robust_settings.h"
#include <gtest/gtest.h>
#include "tests/support/support.h"
#include <string.h>

bool LoadRobustPlugin(Plugin *plugin)
{
    InstallRobustGuard();
    return LoadWholePlugin(plugin);
}

int GuardedFilterProc(const Plugin *plugin, HWND owner, BYTE *dib, int reserved,
                      const char *directory)
{
    BeginGuardedCall();
    int result = plugin->proc(owner, dib, reserved, directory);
    EndGuardedCall();
    return result;
}

int GuardedFilterOption(const Plugin *plugin, HWND owner, const char *directory)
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

std::vector<unsigned char> PaintedStripedPage(const Plugin *plugin, HWND owner, int width,
                                              int height, const std::string &folder)
{
    PackedDib *dib = NewDib(MakePicture(width, height, StripedPattern));
    EXPECT_EQ(1, GuardedFilterProc(plugin, owner, dib, 0, folder.c_str()));
    std::vector<unsigned char> bytes = DibBytes(dib);
    FreePackedDib(dib);
    return bytes;
}

unsigned long long Fnv1a(const std::vector<unsigned char> &bytes)
{
    unsigned long long hash = 0xCBF29CE484222325ULL;
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

bool WriteLetteringLook(const std::string &folder, const LetteringLook &look)
{
    CalendarSettings record = DefaultRecord();
    record.layout = look.layout;
    record.year = 2027;
    record.month = look.month;
    if (look.face)
        strcpy(record.faceName, look.face);
    record.fontSize = look.fontSize;
    record.bold = look.bold;
    record.italic = look.italic;
    record.shadowOffset = look.shadowOffset;
    record.shadowBlur = look.shadowBlur;
    record.numberPosition = look.numberPosition;
    record.language = look.language;
    std::vector<BYTE> bytes = RecordBytes(record);
    std::string ini = std::string("[Calendar]\n") + (look.ini ? look.ini : "");
    return WriteSettingsBytes(folder, bytes.data(), bytes.size()) &&
           WriteFileBytes(folder + "kv_calen.ini", ini.data(), ini.size());
}
