// Pictures out of the host: a packed DIB as BMP, PNG or JPEG, chosen by a
// row of the picture-format table.
#pragma once
#include <windows.h>
#include "host/pictures/host_dib.h"
#include "host/pictures/photo_details.h"
#include "host/pictures/picture_formats.h"

// format: a row of the picture-format table; quality 1-100 counts where the
// row takes it (JPEG).
int WriteImageFileAs(const wchar_t *path, const BYTE *dib, int format, int quality);
// By the path's extension, JPEG at quality 90.
int WriteImageFile(const wchar_t *path, const BYTE *dib);
// The system's JPEG encoder makes other files at other qualities (Wine's
// writes one fixed quality whatever it is asked for). Tried once a call.
int JpegQualityTaken();

// PNG with the given row filter (a WICPngFilterOption); pages use
// PngPageFilter (host/pictures/image_write.h).
int WritePngFiltered(const wchar_t *path, const BYTE *dib, int filter);
// The picture through an open file handle (at its position, which ends
// past it), keeping the photo's details where there are any (details may
// be null): 1, or 0 with the system's error code in error (may be null).
int WriteImageToHandle(HANDLE file, const BYTE *dib, int format, int quality,
                       const PhotoDetails *details, DWORD *error);
