// The backup file moves the whole image in one call each way. The file that
// the temporary name created is opened as it stands, empty, rather than
// created afresh: truncating a file and then rewriting it makes some file
// systems force all of it to disk when it is closed, which costs more than
// the write itself, and the file is deleted moments later.
#include "raster/backup_file.h"

int WriteBackup(const char *name, const PackedDib *src, DWORD size)
{
    HFILE file = _lopen(name, OF_WRITE);
    if (file == HFILE_ERROR)
        file = _lcreat(name, 0);
    if (file == HFILE_ERROR)
        return 0;
    UINT written = _lwrite(file, (LPCCH)src, size);
    _lclose(file);
    return written == size;
}

int OpenBackupReadBack(const char *name, PackedDib *dib, DWORD size, int height, int stride,
                       BackupReadBack *back)
{
    back->file = _lopen(name, OF_READ | OF_SHARE_DENY_WRITE);
    back->dib = dib;
    back->size = size;
    back->stride = (DWORD)stride;
    back->height = height;
    // A piece stays in a core's second-level cache until the reduction has
    // read it, and the pieces of a 24 MP picture are some 140 calls.
    back->pieceBytes = ReadBackPieceBytes;
    back->rowsStart = size - (DWORD)height * (DWORD)stride;
    back->rowsIn = 0;
    back->readFrom = size;
    back->complete = back->file != HFILE_ERROR;
    return back->complete;
}

// Bytes [from, back->readFrom) of the file into the block.
static void ReadBackFrom(BackupReadBack *back, DWORD from)
{
    if (!back->complete || from >= back->readFrom)
        return;
    DWORD count = back->readFrom - from;
    back->complete = _llseek(back->file, (LONG)from, FILE_BEGIN) == (LONG)from &&
                     _lread(back->file, back->dib + from, count) == count;
    back->readFrom = from;
}

void ReadBackRows(void *context, int rows)
{
    BackupReadBack *back = (BackupReadBack *)context;
    if (rows <= back->rowsIn)
        return;
    int piece = (int)(back->pieceBytes / back->stride);
    if (piece < 1)
        piece = 1;
    int want = rows > back->rowsIn + piece ? rows : back->rowsIn + piece;
    if (want > back->height)
        want = back->height;
    ReadBackFrom(back, back->rowsStart + (DWORD)(back->height - want) * back->stride);
    back->rowsIn = want;
}

int FinishBackupReadBack(BackupReadBack *back)
{
    if (back->file == HFILE_ERROR)
        return 0;
    ReadBackFrom(back, 0);
    _lclose(back->file);
    back->file = HFILE_ERROR;
    return back->complete;
}

int ReadBackup(const char *name, PackedDib *src, DWORD size)
{
    HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR)
        return 0;
    UINT got = _lread(file, src, size);
    _lclose(file);
    return got == size;
}
