// How many bytes a page takes in a format of the picture-format table,
// told before it is made (for the free-space check).
#pragma once
#include <windows.h>

// The bytes a page from a photo of that size takes at least in the format:
// fitted into fitWidth x fitHeight (0: as it is) whichever way its EXIF
// turns it; BMP exactly, PNG and JPEG a fraction that photos stay above.
ULONGLONG EstimatedBytes(int width, int height, int fitWidth, int fitHeight, int format);
