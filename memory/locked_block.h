// Scratch and image memory: movable, zero-filled global memory locked for
// its whole life. The pointer is what gets passed around and what
// FreeLockedBlock takes back (null is ignored).
#pragma once
#include <windows.h>

void *AllocLockedBlock(DWORD bytes);
// The same without the zero fill, for records that keep their own counts
// of what they hold and are read only that far.
void *AllocUnsetLockedBlock(DWORD bytes);
void FreeLockedBlock(void *block);
