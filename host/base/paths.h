// Paths as the user gives them, compared and spelt for the plug-in and for
// the file calls. Names may be long (up to 32,767 wide characters): a full
// path longer than the old limit reaches the file calls in its \\?\ form.
#pragma once
#include <windows.h>

enum { LongPathSize = 32768, HostPathSize = MAX_PATH + 64 };

// The path as the file calls take it: full ("." and ".." resolved, either
// slash), in the \\?\ form when it is longer than MAX_PATH allows, or as
// given when it already is one. A block of the caller's (FreePath); null
// when the path cannot be made full.
wchar_t *AllocFilePath(const wchar_t *path);
// A copy of text followed by tail (either may be empty), or null.
wchar_t *AllocJoined(const wchar_t *text, const wchar_t *tail);
void FreePath(wchar_t *path);
// folder\name with one backslash between them, or null.
wchar_t *AllocChildPath(const wchar_t *folder, const wchar_t *name);

int IsFolder(const wchar_t *path);
int IsFile(const wchar_t *path);
// The folder that would hold path exists (path itself need not).
int ParentIsFolder(const wchar_t *path);
// The folder that would hold path, in the file calls' form (FreePath).
wchar_t *AllocParentFolder(const wchar_t *path);
// Two spellings of one file: the same full path ignoring case (long names,
// either slash, "." and ".." resolved), or, where both exist, the same
// volume and file index; a photo handed over as a copy is also its original
// (photo_copies.h).
int SamePath(const wchar_t *a, const wchar_t *b);
// path in the ANSI code page without loss, or else its short name; 0 when
// neither spells it.
int AnsiPathOf(const wchar_t *path, char *ansi, int size);
// "size-writetime" of a file as it is now (to tell later whether it was
// changed since), or an empty text when there is none.
void FileStamp(const wchar_t *path, wchar_t *stamp, int size);
