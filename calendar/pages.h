// The two page renderers: 1 when the page was drawn, 0 when the image was
// refused and left untouched.
#pragma once
#include <windows.h>
#include "raster/dib.h"

int RenderPictureOnTop(HWND owner, PackedDib *dib);
int RenderSemiTransparent(HWND owner, PackedDib *dib);
