// The host's pictures: 24-bit packed DIBs in movable, zero-filled global
// memory, handed around unlocked (the editor's way of holding a picture).
#pragma once
#include <windows.h>

// The bytes of such a picture, header included, worked out in 64 bits; 0
// for a negative side. The plug-in addresses a picture's bytes with signed
// 32-bit offsets, so no picture is made past MaxHostDibBytes.
ULONGLONG HostDibBytes(int width, int height);
enum : ULONGLONG { MaxHostDibBytes = 0x7FFFFFFF };
// Width x height, bottom-up rows; null past MaxHostDibBytes or when memory
// runs out.
HGLOBAL AllocHostDib(int width, int height);
// A copy of a movable block (a picture), or null.
HGLOBAL CopyGlobal(HGLOBAL source);
