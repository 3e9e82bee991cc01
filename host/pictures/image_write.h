// The writers of the picture-format table: a whole 24-bit packed DIB
// through a file handle, as BMP or through a WIC encoder.
#pragma once
#include <windows.h>
#include <wincodec.h>
#include "host/pictures/photo_details.h"

struct IPropertyBag2;

// The encoded picture with the details put in: a block (FreeEmbedded), or
// null when its bytes are not what the encoder writes or memory runs out.
typedef BYTE *(*DetailsEmbedder)(const BYTE *encoded, DWORD size, const PhotoDetails *details,
                                 DWORD *madeSize);

// A WIC encoder and what goes with it; all null for a format the host
// writes itself.
struct PictureEncoder {
    const GUID *container;
    void (*options)(IPropertyBag2 *options, int quality);   // or null: the encoder's own
    DetailsEmbedder embed;                                  // null: the details are left out
};

// The picture (size bytes) through out, keeping the photo's details where
// there are any: 1, or 0 with the system's error code in error.
typedef int (*PictureWriter)(HANDLE out, const BYTE *dib, DWORD size, const PictureEncoder *encoder,
                             int quality, const PhotoDetails *details, DWORD *error);
int WriteBmpPicture(HANDLE out, const BYTE *dib, DWORD size, const PictureEncoder *encoder,
                    int quality, const PhotoDetails *details, DWORD *error);
int WriteEncodedPicture(HANDLE out, const BYTE *dib, DWORD size, const PictureEncoder *encoder,
                        int quality, const PhotoDetails *details, DWORD *error);

// An encoder's bytes out through the handle, with the photo's details put
// in where the format takes them (embed, when it has any).
int WriteWithDetails(HANDLE out, const BYTE *bytes, DWORD size, DetailsEmbedder embed,
                     const PhotoDetails *details, DWORD *error);

// Rows top .. top+rows-1 of the picture (counted from its top) encoded as a
// picture of their own into a block of the encoder's bytes (*bytes, the
// caller's to GlobalFree, *encodedSize of them), fed chunkRows at a time:
// 1, or 0 with the system's error code in error.
int EncodeRows(const BYTE *dib, int top, int rows, int chunkRows, const PictureEncoder *encoder,
               void (*setOptions)(IPropertyBag2 *, int), int value, HGLOBAL *bytes,
               DWORD *encodedSize, DWORD *error);
// The encoder's container with setOptions(value) on it; without a handle
// (INVALID_HANDLE_VALUE) only the encoded size goes to *encodedSize.
int EncodePicture(HANDLE out, const BYTE *dib, const PictureEncoder *encoder,
                  void (*setOptions)(IPropertyBag2 *, int), int value, const PhotoDetails *details,
                  DWORD *error, DWORD *encodedSize);
// The PNG encoder's row filter (a WICPngFilterOption); pages are written
// with the Sub filter on every row, not the encoder's adaptive choice.
void SetPngFilter(IPropertyBag2 *options, int filter);
enum { PngPageFilter = WICPngFilterSub };
