// Whether the page's notes and holiday names found room in their cells, for
// a host that wants to tell its user: the page FilterProc paints into dib
// through directory's settings, worked out again without drawing.
#pragma once
#include <windows.h>

// How many of the month's notes and holiday names the page has no room
// for; 0 when none are asked for or the picture cannot be painted.
int CellTextsWithoutRoom(HWND owner, const BYTE *dib, const char *directory);
