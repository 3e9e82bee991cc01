// The settings folder as the plug-in wants it: an ANSI string with its
// trailing backslash, within the plug-in's 243 bytes.
#pragma once
#include <windows.h>

// The folder given (it must exist), or by default a folder of the host's
// own under the user's application data. A name the ANSI code page cannot
// spell is handed over as its short name. 0, with a message in why, when
// there is no such folder or no spelling the plug-in can open.
int SettingsDirectory(const wchar_t *given, char *directory, int size, const char **why);
