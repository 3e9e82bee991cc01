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

// The backup stage both reductions begin with: a new "pix" file in the
// temporary directory (directoryLength as GetTempPathA answered), its path
// in backup, and the picture's size bytes written to it. 1 only when every
// byte went; *named says a file was made, which the caller deletes whatever
// the answer.
static int BackUpPicture(const char *directory, DWORD directoryLength, char *backup,
                         const PackedDib *dib, DWORD *size, int *named)
{
    // A path that did not fit the buffer is not a usable directory.
    *named = directoryLength != 0 && directoryLength < TempDirectoryBytes &&
             GetTempFileNameA(directory, "pix", 0, backup) != 0;
    if (!*named)
        return 0;
    *size = PackedDibSize(dib);
    return WriteBackup(backup, dib, *size);
}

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
    if (!BackUpPicture(directory, directoryLength, backup, src, &size, &named))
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

// The geometry of a reduction of dib into its own width x height rectangle.
static void InImageGeometry(const PackedDib *dib, int width, int height, ResizeGeometry *g)
{
    int bitCount = 0;
    g->srcWidth = g->srcHeight = 0;
    GetDibInfo(dib, &g->srcWidth, &g->srcHeight, &bitCount);
    g->srcStride = DibStride(24, g->srcWidth);
    g->dstWidth = width;
    g->dstHeight = height;
    g->dstStride = DibStride(24, width);
}

// Judged by the least row space any block gives (its rows realigned to 16).
int FitsReductionInImage(const PackedDib *dib, int width, int height, int x, int y)
{
    if (!dib)
        return 0;
    ResizeGeometry g;
    InImageGeometry(dib, width, height, &g);
    ResizeWork least = {};
    least.rowSpace = ResizeRowSpaceBytes - 15;
    return x >= 0 && y >= 0 && (long long)x + width <= g.srcWidth &&
           (long long)y + height <= g.srcHeight && FitsOnePass(&g, &least);
}

// The file goes as in ResizeImage: named, written whole, read back, deleted;
// the source is only read, so the reduction can write into the image
// itself. The read-back goes down the picture with the reduction, a piece
// ahead of it, each piece read while it is still in the cache: until a row
// is read back it holds what was written to the file, since nothing writes
// to a row before the reduction has asked for it.
int ReduceIntoImage(PackedDib *dib, int width, int height, int x, int y, const BYTE *fill)
{
    char directory[TempDirectoryBytes] = "";
    char backup[MAX_PATH] = "";
    int named = 0, placed = 0;
    void *block = NULL;
    BYTE *deferred = NULL;
    DWORD size = 0;
    HCURSOR previousCursor = NULL;
    ResizeGeometry g;
    ResizeWork work;
    DWORD directoryLength = GetTempPathA(sizeof directory, directory);
    if (!FitsReductionInImage(dib, width, height, x, y))
        return 0;
    InImageGeometry(dib, width, height, &g);
    block = AllocLockedBlock(ResizeWorkBytes);
    deferred = (BYTE *)AllocLockedBlock((DWORD)InImageDeferredRows(&g, y) * 3 * (DWORD)width);
    if (!block || !deferred)
        goto done;
    if (!BackUpPicture(directory, directoryLength, backup, dib, &size, &named))
        goto done;

    previousCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    ShowCursor(TRUE);
    // Whatever the read-back gives, the image holds the picture: nothing
    // has written to a row before it was read back.
    {
        BackupReadBack back;
        ArrivingRows arriving = {ReadBackRows, &back};
        int opened = OpenBackupReadBack(backup, dib, size, g.srcHeight, g.srcStride, &back);
        SplitResizeWork(block, &work);
        ReduceWithinImage(dib, &g, x, y, &work, deferred, fill, opened ? &arriving : NULL);
        FinishBackupReadBack(&back);
    }
    DeleteFileA(backup);
    named = 0;
    placed = 1;
    ShowCursor(FALSE);
    SetCursor(previousCursor);

done:
    if (named)
        DeleteFileA(backup);
    FreeLockedBlock(deferred);
    FreeLockedBlock(block);
    return placed;
}
