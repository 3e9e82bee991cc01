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

int ReadBackup(const char *name, PackedDib *src, DWORD size)
{
    HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR)
        return 0;
    UINT got = _lread(file, src, size);
    _lclose(file);
    return got == size;
}
