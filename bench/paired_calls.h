// Two settings folders timed against each other: one page through
// FilterProc from each, in alternating pairs (which goes first changes
// pair by pair, so that a slow drift of the machine falls on both alike),
// and a bench folder's files written in one call each.
#pragma once
#include <windows.h>
#include "bench/extras_case.h"

struct PairedTimes {
    double withoutMs, withMs;   // medians of the whole call
    double extraMs;             // median of (with - without) over the pairs
};

// 0 (times zero) when the photo or the scratch cannot be had.
int TimePairedCalls(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                    const char *without, const char *with, PairedTimes *times);
// The two folders tempBase + withoutName and tempBase + withName (each
// MAX_PATH + 32 bytes) made and filled by fill, then timed as above.
typedef void (*FillBenchFolders)(const char *without, const char *with);
int TimeFolderPair(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                   const char *tempBase, const char *withoutName, const char *withName,
                   FillBenchFolders fill, char *without, char *with, PairedTimes *times);
void WriteBenchFile(const char *folder, const char *name, const void *bytes, size_t size);
