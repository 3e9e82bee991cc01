// Picture reduction. To get by without a second full-size image, the source
// is averaged IN PLACE (along its rows, then down its columns) and then
// sampled into the destination; its bytes are saved to a "pix" temporary
// file beforehand and read back at the end, so the caller gets it back as it
// was. Never touch the source before the backup is known to be complete.
#include "raster/reduce.h"
#include "raster/backup_file.h"
#include "raster/resize_passes.h"

// The temporary directory's buffer: a longer path leaves the picture
// without its reduced copy.
enum { TempDirectoryBytes = 200 };

// Everything taken is given back on the one way out. Once the backup is
// written in full the scaling runs, and its result stands whatever the
// read-back gives: the destination is complete by then.
int ResizeImage(PackedDib *dst, PackedDib *src)
{
    char directory[TempDirectoryBytes] = "";
    char backup[MAX_PATH] = "";
    int named = 0, scaled = 0;
    void *block = NULL;
    DWORD size = 0;
    HCURSOR previousCursor = NULL;
    ResizeGeometry g;
    ResizeWork work;
    DWORD directoryLength = GetTempPathA(sizeof directory, directory);
    if (!dst || !src)
        return 0;
    block = AllocLockedBlock(ResizeWorkBytes);
    if (!block)
        goto done;

    // A path that did not fit the buffer is not a usable directory.
    named = directoryLength != 0 && directoryLength < sizeof directory &&
            GetTempFileNameA(directory, "pix", 0, backup) != 0;
    if (!named)
        goto done;
    size = PackedDibSize(src);
    if (!WriteBackup(backup, src, size))
        goto done;

    // The wait cursor is a shared system cursor: set, never destroyed.
    previousCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    ShowCursor(TRUE);
    ReadResizeGeometry(dst, src, &g);
    SplitResizeWork(block, &work);
    ScaleIntoDestination(dst, src, &g, &work);
    scaled = 1;
    // A failed read-back may leave src (partly) averaged; the only caller
    // paints over all of it next.
    ReadBackup(backup, src, size);
    ShowCursor(FALSE);
    SetCursor(previousCursor);

done:
    if (named)
        DeleteFileA(backup);
    FreeLockedBlock(block);
    return scaled;
}

// A copy whose scaling did not start (no working memory, no temporary file,
// a backup not written in full) is dropped: a page shows no picture rather
// than a black rectangle.
PackedDib *MakeReducedCopy(PackedDib *src, int width, int height)
{
    PackedDib *copy = AllocPackedDib(width, height, 24);
    if (!copy)
        return NULL;
    if (!ResizeImage(copy, src)) {
        FreePackedDib(copy);
        return NULL;
    }
    return copy;
}
