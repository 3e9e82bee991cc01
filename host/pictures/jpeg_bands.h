// A large picture's JPEG made in bands of rows at once, each band by an
// encoder of its own on a worker of its own, and the bands joined into one
// baseline JPEG with a restart marker between each two. A band starts on a
// block row, so its blocks hold the very coefficients the whole picture's
// encode gives them, and a restart starts the colour differences afresh as
// each band's own encode did: the joined file decodes to the same pixels as
// the picture encoded whole, in a fraction of the time on several cores.
#pragma once
#include "host/pictures/image_write.h"

// The JPEG row's writer of the picture-format table: a large picture
// encoded in bands at once, a small one (or one whose bands could not be
// joined) whole.
int WriteJpegPicture(HANDLE out, const BYTE *dib, DWORD size, const PictureEncoder *encoder,
                     int quality, const PhotoDetails *details, DWORD *error);
// How many bands a width x height picture is best made in on the
// processors this process may use: 1 for a picture made whole (small, or a
// single processor).
int JpegBandsFor(int width, int height);
// The picture as a JPEG in `bands` bands (or more when a band would hold
// more blocks than one restart interval counts), with the JPEG row's
// quality; null when the bands came out unlike each other (another
// encoder's way), when the picture is too narrow or short for them, or when
// memory ran out: the caller then encodes it whole. *size gets its bytes;
// free them with FreeJpegBands.
BYTE *EncodeJpegInBands(const BYTE *dib, const PictureEncoder *encoder, int quality, int bands,
                        DWORD *size);
void FreeJpegBands(BYTE *bytes);
