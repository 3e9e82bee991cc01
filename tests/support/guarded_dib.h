// Host images fenced by inaccessible pages: the block of `size` bytes ends
// exactly where a PAGE_NOACCESS page begins, and another such page lies
// right before the page that holds its first byte, so any read or write
// outside the image faults at once.
#pragma once
#include <windows.h>

struct GuardedBlock {
    BYTE *base;        // the whole reservation
    SIZE_T reserved;
    BYTE *data;        // first byte of the image
    SIZE_T size;
};

bool AllocGuarded(GuardedBlock *block, SIZE_T size);
void FreeGuarded(GuardedBlock *block);
// A 24-bit (or any bit count) packed DIB in a guarded block; the header is
// written as given, the pixel rows are filled with `fill`.
bool AllocGuardedDib(GuardedBlock *block, int width, int height, int bitCount, BYTE fill);
