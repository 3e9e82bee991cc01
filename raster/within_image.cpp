// The reduction into a rectangle of the picture itself. Source row p
// belongs to the run of target row T(p) = ((dstHeight - 1) p) / (srcHeight - 1),
// and the one pass reads the runs in order, so image row y + t is free for
// target row t once T(y + t) < t: its run was read at an earlier step and no
// later step reads it. T grows by at most one a row, so T(y + t) - t never
// grows with t: once a row is free every later one is too, and only the
// first few target rows have to wait.
#include "raster/resize_passes.h"
#include "raster/simd.h"
#include <stddef.h>
#include <string.h>

int InImageDeferredRows(const ResizeGeometry *g, int y)
{
    long long scale = g->dstHeight - 1, span = g->srcHeight - 1;
    int t = 0;
    while (t < g->dstHeight && scale * (y + t) / span >= t)
        t++;
    return t;
}

// The rows that a run leaves behind, filled outside the rectangle.
struct FillAround {
    PackedDib *dib;
    const ResizeGeometry *g;
    int x, y;
    BYTE value;
    int sse2;
};

static void FillSpan(const FillAround *f, BYTE *bytes, size_t count)
{
    if (f->sse2)
        FillBytesPastCacheSse2(bytes, f->value, (DWORD)count);
    else
        memset(bytes, f->value, count);
}

static void FillConsumedRows(void *context, int first, int count)
{
    const FillAround *f = (const FillAround *)context;
    const ResizeGeometry *g = f->g;
    size_t left = 3 * (size_t)f->x, right = left + 3 * (size_t)g->dstWidth;
    size_t whole = 3 * (size_t)g->srcWidth;
    for (int p = first; p < first + count; p++) {
        BYTE *row = DibRowAt(f->dib, g->srcHeight, g->srcStride, p);
        if (p < f->y || p >= f->y + g->dstHeight) {
            FillSpan(f, row, whole);
        } else {
            FillSpan(f, row, left);
            FillSpan(f, row + right, whole - right);
        }
    }
}

void ReduceWithinImage(PackedDib *dib, const ResizeGeometry *g, int x, int y,
                       const ResizeWork *work, BYTE *deferred, const BYTE *fill,
                       const ArrivingRows *arriving)
{
    FillAround around = {dib, g, x, y, fill ? *fill : (BYTE)0, work->kernels != PlainKernels};
    // A target row goes only into a row that its source rows lie below, and
    // the white only into rows just read: both were asked for already.
    TargetRows rows = {DibRowAt(dib, g->srcHeight, g->srcStride, y) + 3 * (size_t)x,
                       -g->srcStride, deferred, InImageDeferredRows(g, y),
                       fill ? FillConsumedRows : NULL, &around,
                       arriving ? arriving->arrive : NULL, arriving ? arriving->context : NULL};
    ReduceRowsInOnePass(dib, g, work, &rows);
    size_t bytes = 3 * (size_t)g->dstWidth;
    for (int t = 0; t < rows.deferredRows; t++)
        memcpy(rows.first + (ptrdiff_t)t * rows.step, deferred + t * bytes, bytes);
}
