// Taking back one thing a run made or moved, the same for the run's own
// clean-up and for the sweep of a run that was killed.
#pragma once
#include "host/commit/cleanup_kinds.h"
#include <wchar.h>

// Deletes or renames as the clean-up does, for the sweep too: a placed
// output only while it is as the run left it (size and write time).
void UndoPath(int kind, const wchar_t *path, const wchar_t *other);
// The order of an undo, in passes of kinds: files first (a placed output
// frees the name its earlier file takes back), then the earlier files, then
// the folders. Each pass goes newest first (a folder may hold folders).
enum { UndoPasses = 3 };
int UndoPassOf(int kind);
