// The commands of kvhost and what they share.
#pragma once
#include "host/plugin.h"

struct HostArguments {
    const wchar_t *positional[16];
    int count;
    const wchar_t *dir;      // --dir: the settings folder
    const wchar_t *out;      // --out: the output folder of `year`
    const wchar_t *format;   // --format: png or bmp
    const wchar_t *sheet;    // --sheet: a contact sheet of the year's pages
};

int SettingsDirectory(const wchar_t *given, char *directory, int size);
HWND CreateOwnerWindow();
// A contact sheet: twelve pages as thumbnails, four across, three down.
HGLOBAL CreateContactSheet();
void PlaceOnSheet(HGLOBAL sheet, int index, const BYTE *page);
int CommandView(Plugin *plugin, const wchar_t *in, const char *directory);
int CommandYear(Plugin *plugin, const HostArguments *arguments);
