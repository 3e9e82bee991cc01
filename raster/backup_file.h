// The reduction's backup: the source's bytes in a temporary file, written
// in one piece before the source is touched and read back in one piece.
#pragma once
#include "raster/dib.h"

// Writes the first `size` bytes of src into the (empty) file `name`; 1 only
// when every byte went.
int WriteBackup(const char *name, const PackedDib *src, DWORD size);

// Reads `size` bytes of the file `name` over src; 1 only when every byte
// came back.
int ReadBackup(const char *name, PackedDib *src, DWORD size);
