// Paths in messages as the user spelt them. A wrapper that hands kvhost
// other spellings of its arguments (Unix paths turned into Windows ones)
// lists the pairs in the environment variable KVHOST_SHOWN_PATHS, one
// "WINDOWS<tab>USER" a line; a path in a message that is one of those, or
// lies under one, is shown in the user's spelling with slashes. Without
// the variable every path is shown as it is.
#pragma once
#include <windows.h>

// The user's spelling of path into shown (size characters): 1, or 0 when
// no pair covers it (shown untouched).
int ShownPath(const wchar_t *path, wchar_t *shown, int size);
