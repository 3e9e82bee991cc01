// What the host's picture files share among themselves.
#pragma once
#include <windows.h>
#include <wincodec.h>
#include "host/pictures/image_io.h"
#include "host/pictures/photo_details.h"

IWICImagingFactory *CreateImagingFactory();
// The EXIF orientation (1-8) of a decoded frame, 1 when it has none.
int ReadOrientation(IWICBitmapFrameDecode *frame, const wchar_t *path);
// The DIB turned upright for that orientation: the same block for 1, else a
// new one (the old freed); null when memory runs out.
HGLOBAL OrientDib(HGLOBAL dib, int orientation);

// PNG with the given row filter (a WICPngFilterOption); pages use
// PngPageFilter (host/pictures/image_write.h).
int WritePngFiltered(const wchar_t *path, const BYTE *dib, int filter);
// The picture through an open file handle (at its position, which ends
// past it), keeping the photo's details where there are any (details may
// be null): 1, or 0 with the system's error code in error (may be null).
int WriteImageToHandle(HANDLE file, const BYTE *dib, int format, int quality,
                       const PhotoDetails *details, DWORD *error);
