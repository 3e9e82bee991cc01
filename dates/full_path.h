// Whether a list source names its file by a full path (a leading slash or
// backslash, or a drive letter) rather than relative to the settings folder.
#pragma once

// name: length characters, not necessarily NUL-terminated.
int IsFullPath(const char *name, int length);
