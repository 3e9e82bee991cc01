// A decoded photo turned upright by its EXIF orientation.
#pragma once
#include <windows.h>

struct IWICBitmapFrameDecode;

// The EXIF orientation (1-8) of a decoded frame, 1 when it has none.
int ReadOrientation(IWICBitmapFrameDecode *frame, const wchar_t *path);
// The DIB turned upright for that orientation: the same block for 1, else a
// new one (the old freed); null when memory runs out.
HGLOBAL OrientDib(HGLOBAL dib, int orientation);
