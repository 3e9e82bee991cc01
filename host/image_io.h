// Pictures in and out of the host: any format WIC decodes (BMP, PNG, JPEG)
// into a 24-bit packed DIB in movable global memory, and a packed DIB out
// as BMP or PNG by the file's extension.
#pragma once
#include <windows.h>

HGLOBAL ReadImageFile(const wchar_t *path);
int WriteImageFile(const wchar_t *path, const BYTE *dib);
HGLOBAL AllocHostDib(int width, int height);
HGLOBAL MakeSamplePicture(int width, int height);
