// kvhost options: the plug-in's settings dialog, as an editor opens it, and
// whether it ended with OK and the settings were saved.
#include "host/pictures/image_io.h"
#include "host/commands/command_table.h"
#include "host/base/console_text.h"
#include "host/base/paths.h"
#include "host/commands/dialog_watch.h"
#include "host/commands/settings_folder.h"
#include "host/commands/settings_stamp.h"
#include "host/plugin/plugin.h"
#include "settings/settings_record.h"
#include <stdio.h>
#include <string.h>

// Why the plug-in could not have saved into directory, as far as the host
// can tell without writing there itself.
static void UnsavedReason(const char *directory, char *why, int size)
{
    char path[HostPathSize + 16], words[ReasonBytes];
    snprintf(path, sizeof path, "%skv_calen.dat", directory);
    DWORD attributes = GetFileAttributesA(path);
    ULARGE_INTEGER free = {};
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        FormatText(why, size, "kv_calen.dat there is a folder");
        return;
    }
    if (GetDiskFreeSpaceExA(directory, &free, NULL, NULL) && free.QuadPart < sizeof(CalendarSettings)) {
        FormatText(why, size, "the disk is full");
        return;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        FormatText(why, size, "kv_calen.dat is read-only");
        return;
    }
    HANDLE file = CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (attributes != INVALID_FILE_ATTRIBUTES && file == INVALID_HANDLE_VALUE) {
        SystemReason(GetLastError(), words, sizeof words);
        FormatText(why, size, "kv_calen.dat cannot be replaced: %s", words);
        return;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    FormatText(why, size, "no file could be written in the settings folder");
}

// FilterOption answers 1 either way: a watch on the dialog tells OK from
// Cancel, and the settings file tells whether OK's save took place.
int CommandOptions(Plugin *plugin, const HostArguments *arguments)
{
    char directory[HostPathSize];
    const char *why = NULL;
    if (!plugin->option) {
        Say(stderr, "kvhost options: the plug-in has no FilterOption export\n");
        return 3;
    }
    if (!SettingsDirectory(arguments->dir, directory, sizeof directory, &why)) {
        Say(stderr, "kvhost options: %s: %ls\n", why, arguments->dir ? arguments->dir : L"");
        return 2;
    }
    SettingsStamp before;
    int had = TakeSettingsStamp(directory, &before), shown = 0, ok = 0;
    int watched = StartDialogWatch();
    HWND owner = CreateOwnerWindow();
    int result = plugin->option(owner, directory);
    DestroyWindow(owner);
    StopDialogWatch(&shown, &ok);
    int changed = SettingsSaved(directory, had ? &before : NULL);
    Say(stdout, "result: %d\n", result);
    char folder[HostPathSize * 3], reason[ReasonBytes * 2];
    AnsiToText(directory, folder, sizeof folder, AnsiPath);
    if (watched && !shown) {
        Say(stdout, "dialog: the settings dialog could not be opened, nothing saved\n");
        return 2;
    }
    if (changed && (ok || !watched)) {
        Say(stdout, "dialog: OK, settings saved in %skv_calen.dat\n", folder);
        return 0;
    }
    if (ok) {
        UnsavedReason(directory, reason, sizeof reason);
        Say(stdout, "dialog: OK, but the settings could not be saved: %s\n", reason);
        return 2;
    }
    Say(stdout, "dialog: Cancel, nothing saved\n");
    return 0;
}
