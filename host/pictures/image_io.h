// Pictures in and out of the host: any picture WIC decodes (BMP, PNG of
// every colour type, JPEG, GIF, TIFF), composited onto white and turned
// upright by its EXIF orientation, into a 24-bit packed DIB in movable global
// memory; and a packed DIB out as BMP, PNG or JPEG.
#pragma once
#include <windows.h>
#include "host/pictures/host_dib.h"
#include "host/pictures/picture_formats.h"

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

// format: a row of the picture-format table; quality 1-100 counts where the
// row takes it (JPEG).
int WriteImageFileAs(const wchar_t *path, const BYTE *dib, int format, int quality);
// By the path's extension, JPEG at quality 90.
int WriteImageFile(const wchar_t *path, const BYTE *dib);
// The system's JPEG encoder makes other files at other qualities (Wine's
// writes one fixed quality whatever it is asked for). Tried once a call.
int JpegQualityTaken();

// The built-in sample picture, at any size; kvhost's own is SampleWidth x
// SampleHeight.
enum { SampleWidth = 640, SampleHeight = 480 };
HGLOBAL MakeSamplePicture(int width, int height);
// The largest size within the box with the same proportions, never larger
// than the picture itself.
void FittedSize(int width, int height, int maxWidth, int maxHeight, int *outW, int *outH);
// area averaging, keeps aspect, never enlarges; new block
HGLOBAL ScaleDibDown(const BYTE *dib, int maxWidth, int maxHeight);
// The same averaging to exactly outW x outH, each at most the picture's side.
HGLOBAL ScaleDibTo(const BYTE *dib, int outW, int outH);
// The same averaging from the region of regionW x regionH pixels at x0, y0
// (top-down) with each of its pixels repeated `times` times both ways, as
// if that enlarged copy were the picture; the copy is never made.
HGLOBAL ScaleRegionTo(const BYTE *dib, int x0, int y0, int regionW, int regionH, int times,
                      int outW, int outH);
// The picture in image scaled down to fit maxWidth x maxHeight, taking the
// block over (it is freed); with maxWidth 0 the block itself. Null when there
// is no memory for the scaled one.
HGLOBAL FitImage(HGLOBAL image, int maxWidth, int maxHeight);
