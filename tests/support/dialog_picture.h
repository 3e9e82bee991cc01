// A picture of an open window, frame and caption included, as a 24-bit
// packed DIB and as a PNG file (for the README's screenshots).
#pragma once
#include <windows.h>

// The window as it is shown now, in movable global memory; null on failure.
HGLOBAL CaptureWindowPicture(HWND window);
// Captures the window and writes it as a PNG; false on failure.
bool SaveWindowPicture(HWND window, const wchar_t *path);
