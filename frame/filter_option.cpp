// FilterOption: the settings dialog on the host's window. The record is
// loaded from the directory first and written back only when the dialog
// ends with OK; the font catalogue lives for this call only.
#include "frame/module.h"
#include "settings/settings.h"
#include "dialog/settings_dialog.h"
#include "text/font_catalogue.h"

extern "C" int WINAPI FilterOption(HWND owner, const char *directory)
{
    LoadSettings(directory);
    EnumerateFonts(owner);
    // OK ends the dialog with 1; -1 means it could not be made at all. The
    // dialog lists the faces of the catalogue it is handed.
    if (DialogBoxParamA(moduleInstance, "kv_zarovozo", owner, CalendarDialogProc,
                        (LPARAM)&fontCatalogue) == 1)
        SaveSettings(directory);
    FreeFontCatalogue();
    return 1;
}
