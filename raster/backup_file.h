// The reduction's backup: the source's bytes in a temporary file, written
// in one piece before the source is touched and read back in one piece, or
// in pieces while a reduction that only reads the picture goes down it.
#pragma once
#include "raster/dib.h"

// Writes the first `size` bytes of src into the (empty) file `name`; 1 only
// when every byte went.
int WriteBackup(const char *name, const PackedDib *src, DWORD size);

// Reads `size` bytes of the file `name` over src; 1 only when every byte
// came back.
int ReadBackup(const char *name, PackedDib *src, DWORD size);

// The read-back in pieces: the rows from the picture's top (the end of a
// bottom-up block, and of the file) downward, each piece as the reduction
// reaches its rows, so that the reduction reads them while they are still
// in the cache. The file stays open between the pieces.
struct BackupReadBack {
    HFILE file;
    PackedDib *dib;
    DWORD size;           // the bytes of the file and of the picture's block
    DWORD rowsStart;      // where the pixel rows start in both
    DWORD stride;
    int height;
    DWORD pieceBytes;     // a piece's rows: as many as fit, at least one
    int rowsIn;           // the top rows read back so far
    DWORD readFrom;       // every byte from here to size is read back
    int complete;         // 0 once a piece did not come back whole
};

static const DWORD ReadBackPieceBytes = 512 * 1024;

// Opens the file `name` holding the `size` bytes of dib (height rows of
// `stride` bytes at its end), with pieces of ReadBackPieceBytes; 0 when it
// does not open.
int OpenBackupReadBack(const char *name, PackedDib *dib, DWORD size, int height, int stride,
                       BackupReadBack *back);

// Has the top `rows` rows read back, and some more with them while it
// reads; takes a BackupReadBack, so that it can serve as a reduction's
// ArrivingRows. Once a piece fails it reads nothing more.
void ReadBackRows(void *back, int rows);

// Reads whatever is left (the rows not asked for and the header) and
// closes the file; 1 only when every byte came back.
int FinishBackupReadBack(BackupReadBack *back);
