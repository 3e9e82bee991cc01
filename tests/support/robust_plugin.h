// The plug-in as a host sees it: KV_CALEN.dll loaded from the build folder,
// the exports found by name and called under the fault and hang guard, and
// the surroundings a host controls: the owner window and the settings
// folder (the temporary folder's redirection is in support.h).
#pragma once
#include <windows.h>
#include "host/plugin/plugin.h"
#include <string>
#include <vector>

// The DLL loaded with the guard installed; false when anything is missing.
bool LoadRobustPlugin(Plugin *plugin);

// The export called inside BeginGuardedCall / EndGuardedCall.
int GuardedFilterProc(const Plugin *plugin, HWND owner, BYTE *dib, int reserved,
                      const char *directory);
int GuardedFilterOption(const Plugin *plugin, HWND owner, const char *directory);
// The bytes of the page FilterProc paints (answering 1) on a striped picture
// of that size with the settings of folder, header included.
std::vector<unsigned char> PaintedStripedPage(const Plugin *plugin, HWND owner, int width,
                                              int height, const std::string &folder);
// FNV-1a of a page's bytes, as the recorded page hashes are taken.
unsigned long long Fnv1a(const std::vector<unsigned char> &bytes);

// The look of a lettering test's page: the record's fields such tests vary
// (the rest the defaults, the year 2027) and its [Calendar] lines.
struct LetteringLook {
    int layout, month;
    const char *face;   // null: the default face
    int fontSize, bold, italic, shadowOffset, shadowBlur, numberPosition, language;
    const char *ini;    // null: none
};
// The look's kv_calen.dat and kv_calen.ini written into folder.
bool WriteLetteringLook(const std::string &folder, const LetteringLook &look);

// A plain hidden top-level window to stand for the host's.
HWND CreateHostWindow();

// Owners a host might hand over in place of its own window.
enum OwnerKind { OwnerHost, OwnerNone, OwnerInvalid, OwnerDestroyed, OwnerDesktop, OwnerKindCount };
extern const char *const ownerNames[OwnerKindCount];
// The owner of that kind: host itself, none, a handle that no window has,
// destroyed (a window the caller made and destroyed), or the desktop.
HWND OwnerOfKind(int kind, HWND host, HWND destroyed);
// A window made and destroyed at once, for OwnerDestroyed.
HWND DestroyedWindow();

// The settings file kv_calen.dat of folder, written whole.
bool WriteSettingsBytes(const std::string &folder, const void *bytes, size_t size);
