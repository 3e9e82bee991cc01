// The commands of kvhost and what they share.
#pragma once
#include "host/plugin.h"

struct HostArguments {
    const wchar_t *positional[16];
    int count;
    const wchar_t *dir;      // --dir: the settings folder
    const wchar_t *out;      // --out: the output folder of `year`
    const wchar_t *format;   // --format: png or bmp
};

int SettingsDirectory(const wchar_t *given, char *directory, int size);
HWND CreateOwnerWindow();
int CommandView(Plugin *plugin, const wchar_t *in, const char *directory);
int CommandYear(Plugin *plugin, const HostArguments *arguments);
