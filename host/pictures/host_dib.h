// The host's pictures: 24-bit packed DIBs in movable, zero-filled global
// memory, handed around unlocked (the editor's way of holding a picture).
#pragma once
#include <windows.h>

// Width x height, bottom-up rows; null when the size overflows or memory
// runs out.
HGLOBAL AllocHostDib(int width, int height);
// A copy of a movable block (a picture), or null.
HGLOBAL CopyGlobal(HGLOBAL source);
