// Where the photo lies on the page FilterProc paints, for a host that
// frames the page (a bleed that carries the photo on past the paper's
// edge): worked out from directory's settings and the picture's size as
// the layouts place it, nothing painted.
#pragma once
#include <windows.h>

// The photo's rectangle on a page of dib's size: the upper right quarter
// within the margin, the upper half within the margin (the wall page) or
// the whole page (semi-transparent). 0 when the settings paint no layout
// or the picture cannot be painted (area then the whole picture).
int PagePhotoArea(const BYTE *dib, const char *directory, RECT *area);
