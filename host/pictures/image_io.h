// Pictures into the host: any picture WIC decodes (BMP, PNG of every
// colour type, JPEG, GIF, TIFF), composited onto white and turned upright by
// its EXIF orientation, into a 24-bit packed DIB in movable global memory.
#pragma once
#include <windows.h>
#include "host/pictures/host_dib.h"

struct IWICImagingFactory;

// WIC's imaging factory, or null.
IWICImagingFactory *CreateImagingFactory();

enum { ReasonBytes = 256 };
// why (UTF-8, size bytes, may be null) says what stopped it when null is
// returned: "cannot open", "empty file", "not a picture", "truncated" (a
// picture cut off), "too large: ..." (a side or the pixels past kvhost's
// limits), "no memory for its ..." (within them, but not now), "unsupported: JPEG-
// compressed TIFF" and the like, "WebP picture: this system has no decoder
// for it" (HEIC, AVIF likewise), "unsupported".
HGLOBAL ReadImageFileWhy(const wchar_t *path, char *why, int size);
// The picture's size as its file states it, without decoding its pixels:
// 1, or 0 with the reason in why as ReadImageFileWhy gives it.
int ProbeImageFile(const wchar_t *path, int *width, int *height, char *why, int size);
HGLOBAL ReadImageFile(const wchar_t *path);
