// Picture reduction. To get by without a second full-size image, the source
// is averaged IN PLACE (first along each row, then down each column) and then
// sampled into the destination; its bytes are saved to a "pix" temporary
// file beforehand and read back at the end, so the caller gets it back as it
// was. Never touch the source before the backup is known to be complete.
#include "raster/reduce.h"

// Each working row holds at least this many bytes (33,333 pixels); wider
// pictures get rows as wide as they are.
static const long long MinimumWorkRow = 100000;

struct ResizeGeometry {
    int dstWidth, dstHeight, dstStride;
    int srcWidth, srcHeight, srcStride;
};

// Channel sums of the run of source pixels that map onto one target.
struct PixelRun {
    int red, green, blue;
    int count;
    int target;             // -1 before the first pixel of a line
};

// Target index of source index j: ((targetSize - 1) * j) / max(sourceSize - 1, 1),
// in 64 bits so that panorama widths cannot overflow the product.
static int MapIndex(int targetSize, int sourceSize, int j)
{
    long long divisor = sourceSize - 1 > 1 ? sourceSize - 1 : 1;
    return (int)(((long long)(targetSize - 1) * j) / divisor);
}

static long long WorkRowBytes(int width)
{
    long long bytes = 3LL * width;
    return bytes < MinimumWorkRow ? MinimumWorkRow : bytes;
}

static void StartLine(PixelRun *run)
{
    run->red = run->green = run->blue = 0;
    run->count = 1;
    run->target = -1;
}

static void BeginRun(PixelRun *run, int target, int red, int green, int blue)
{
    run->red = red;
    run->green = green;
    run->blue = blue;
    run->count = 1;
    run->target = target;
}

static void PutRunAverage(PackedDib *src, const ResizeGeometry *g, int x, int y,
                          const PixelRun *run)
{
    int count = run->count < 1 ? 1 : run->count;
    PutPixelRgbEx(src, g->srcWidth, g->srcHeight, g->srcStride, x, y,
                  run->red / count, run->green / count, run->blue / count);
}

// Adds one pixel to the current run, or closes the run into its target pixel
// (column x of row y, or row y of column x) and starts a new one.
static void FeedRun(PackedDib *src, const ResizeGeometry *g, PixelRun *run, int target,
                    int red, int green, int blue, int vertical, int line)
{
    if (target == run->target) {
        run->red += red;
        run->green += green;
        run->blue += blue;
        run->count++;
        return;
    }
    if (run->target != -1) {
        if (vertical)
            PutRunAverage(src, g, line, run->target, run);
        else
            PutRunAverage(src, g, run->target, line, run);
    }
    BeginRun(run, target, red, green, blue);
}

// Columns 0 .. dstWidth - 1 of every source row receive the average of the
// source columns that map onto them.
static void AverageAlongRows(PackedDib *src, const ResizeGeometry *g, BYTE *srcRow)
{
    for (int i = 0; i < g->srcHeight; i++) {
        ReadRowEx(src, g->srcWidth, g->srcHeight, g->srcStride, i, 0, g->srcWidth - 1, srcRow);
        PixelRun run;
        StartLine(&run);
        for (int j = 0; j < g->srcWidth; j++) {
            const BYTE *pixel = srcRow + 3 * j;
            FeedRun(src, g, &run, MapIndex(g->dstWidth, g->srcWidth, j),
                    pixel[2], pixel[1], pixel[0], 0, i);
        }
        PutRunAverage(src, g, g->dstWidth - 1, i, &run);
    }
}

// Rows 0 .. dstHeight - 1 of every source column receive the average of the
// source rows that map onto them. A run is written only after all its pixels
// were read, into a row already read, so nothing is overwritten unread.
static void AverageDownColumns(PackedDib *src, const ResizeGeometry *g)
{
    for (int i = 0; i < g->srcWidth; i++) {
        PixelRun run;
        StartLine(&run);
        for (int j = 0; j < g->srcHeight; j++) {
            int red = 0, green = 0, blue = 0;
            GetPixelRgbEx(src, g->srcWidth, g->srcHeight, g->srcStride, i, j,
                          &red, &green, &blue);
            FeedRun(src, g, &run, MapIndex(g->dstHeight, g->srcHeight, j),
                    red, green, blue, 1, i);
        }
        PutRunAverage(src, g, i, g->dstHeight - 1, &run);
    }
}

// Samples the (averaged) source into every destination pixel; the identity
// in a direction that was averaged, nearest lower pixel in one that was not.
static void SampleInto(PackedDib *dst, const PackedDib *src, const ResizeGeometry *g,
                       int effWidth, int effHeight, BYTE *srcRow, BYTE *dstRow)
{
    for (int y = 0; y < g->dstHeight; y++) {
        int sy = MapIndex(effHeight, g->dstHeight, y);
        ReadRowEx(src, g->srcWidth, g->srcHeight, g->srcStride, sy, 0, g->srcWidth - 1, srcRow);
        for (int x = 0; x < g->dstWidth; x++) {
            int sx = MapIndex(effWidth, g->dstWidth, x);
            if (sx < 0)
                sx = 0;     // a source without columns: keep inside the row
            dstRow[3 * x] = srcRow[3 * sx];
            dstRow[3 * x + 1] = srcRow[3 * sx + 1];
            dstRow[3 * x + 2] = srcRow[3 * sx + 2];
        }
        WriteRowEx(dst, g->dstWidth, g->dstHeight, g->dstStride, y, 0, g->dstWidth - 1, dstRow);
    }
}

// Creates the backup and writes all of src to it; 0 unless every byte went.
static int WriteBackup(const char *name, const PackedDib *src, DWORD size)
{
    HFILE file = _lcreat(name, 0);
    if (file == HFILE_ERROR)
        return 0;
    UINT written = _lwrite(file, (LPCCH)src, size);
    _lclose(file);
    return written == size;
}

// Reads the backup over src; 0 unless every byte came back.
static int ReadBackup(const char *name, PackedDib *src, DWORD size)
{
    HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR)
        return 0;
    UINT got = _lread(file, src, size);
    _lclose(file);
    return got == size;
}

static void ReadGeometry(const PackedDib *dst, const PackedDib *src, ResizeGeometry *g)
{
    int bitCount = 0;
    g->dstWidth = g->dstHeight = g->srcWidth = g->srcHeight = 0;
    GetDibInfo(dst, &g->dstWidth, &g->dstHeight, &bitCount);
    GetDibInfo(src, &g->srcWidth, &g->srcHeight, &bitCount);
    g->dstStride = DibStride(24, g->dstWidth);
    g->srcStride = DibStride(24, g->srcWidth);
}

int ResizeImage(PackedDib *dst, PackedDib *src)
{
    char directory[200] = "";
    DWORD directoryLength = GetTempPathA(sizeof directory, directory);
    if (!dst || !src)
        return 0;

    ResizeGeometry g;
    ReadGeometry(dst, src, &g);
    long long srcRowBytes = WorkRowBytes(g.srcWidth);
    long long workBytes = srcRowBytes + WorkRowBytes(g.dstWidth);
    if (workBytes > 0x7FFFFFFF)
        return 0;
    BYTE *work = (BYTE *)AllocLockedBlock((DWORD)workBytes);
    if (!work)
        return 0;
    BYTE *srcRow = work;
    BYTE *dstRow = work + srcRowBytes;

    // A path that did not fit the buffer is not a usable directory.
    char backup[MAX_PATH];
    if (directoryLength == 0 || directoryLength >= sizeof directory ||
        GetTempFileNameA(directory, "pix", 0, backup) == 0) {
        FreeLockedBlock(work);
        return 0;
    }
    DWORD size = PackedDibSize(src);
    if (!WriteBackup(backup, src, size)) {
        DeleteFileA(backup);
        FreeLockedBlock(work);
        return 0;
    }

    // The wait cursor is a shared system cursor: set, never destroyed.
    HCURSOR previousCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    ShowCursor(TRUE);

    int effWidth = g.srcWidth, effHeight = g.srcHeight;
    if (g.srcWidth > g.dstWidth) {
        AverageAlongRows(src, &g, srcRow);
        effWidth = g.dstWidth;
    }
    if (g.srcHeight > g.dstHeight) {
        AverageDownColumns(src, &g);
        effHeight = g.dstHeight;
    }
    SampleInto(dst, src, &g, effWidth, effHeight, srcRow, dstRow);

    int restored = ReadBackup(backup, src, size);
    DeleteFileA(backup);

    ShowCursor(FALSE);
    SetCursor(previousCursor);
    FreeLockedBlock(work);
    return restored;
}

// A copy whose scaling did not run (or whose source did not come back) is
// dropped: a page shows no picture rather than a black rectangle.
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
