// What a process holds, measured from inside with calls that Wine answers.
// Wine gives 0 for GetGuiResources, GetProcessHandleCount and the
// PrivateUsage of GetProcessMemoryInfo, so:
// - GDI objects are counted by what is left: the table's free slots,
//   found by creating brushes until the next one fails (and deleting them);
// - kernel handles by probing every handle value with GetHandleInformation;
// - memory as the busy bytes of every heap (HeapWalk), the committed private
//   pages (VirtualQuery) and the page-file usage;
// - windows by enumerating those of this process, children included.
#pragma once
#include <windows.h>
#include <string>

struct ResourceCounts {
    long gdiFree;
    long handles;
    long long heapBytes;
    long long privateBytes;
    long long pagefileBytes;
    long windows;
};

ResourceCounts CountResources();
std::string DescribeCounts(const ResourceCounts &c);

// Prints both counts and fails for every GDI object, handle or window kept,
// for more than 16 KiB of heap, 1 MiB of private pages or 2 MiB of page file
// grown between them: one block of the smallest size a call allocates, kept
// on one path, is well over those bounds after a few hundred calls. what
// names the repeated calls ("2000 calls").
void ExpectNothingHeldBack(const ResourceCounts &before, const ResourceCounts &after,
                           const std::string &what);
