// The reduction in one pass over the source, when both directions shrink.
// The source is only read, each row once: the rows of a target row's run
// are averaged along themselves into the working rows (a few KiB each, so
// they stay in the cache), and the working rows down into the destination
// row; a run of two rows (nearly every run when a picture is halved) goes
// straight from the two source rows into the destination row. Averaging
// along first and down second, each truncated, is what the in-place passes
// do; the order matters to the last bit, so it is kept.
#include "raster/resize_passes.h"
#include <stddef.h>

// Working rows start on 16 bytes, for the vector loads.
static DWORD RowPitch(const ResizeGeometry *g)
{
    return (3 * (DWORD)g->dstWidth + 15) & ~15u;
}

// The longest run down the columns: the whole height for one target row,
// else (srcHeight - 1) / (dstHeight - 1) rounded up (run_walk.h).
static DWORD LongestRun(const ResizeGeometry *g)
{
    if (g->dstHeight == 1)
        return (DWORD)g->srcHeight;
    DWORD span = (DWORD)g->srcHeight - 1, divisor = (DWORD)g->dstHeight - 1;
    return span / divisor + (span % divisor != 0);
}

int FitsOnePass(const ResizeGeometry *g, const ResizeWork *work)
{
    if (!(g->srcWidth > g->dstWidth && g->dstWidth >= 1 && g->srcHeight > g->dstHeight &&
          g->dstHeight >= 1))
        return 0;
    unsigned long long need = (unsigned long long)LongestRun(g) * RowPitch(g);
    return need <= work->rowSpace;
}

void ReduceRowsInOnePass(const PackedDib *src, const ResizeGeometry *g, const ResizeWork *work,
                         const TargetRows *rows)
{
    RowRuns runs;
    PrepareRowRuns(&runs, g->srcWidth, g->dstWidth, work->stretches, work->stretchCapacity,
                   work->kernels);
    RunWalk walk;
    StartRunWalk(&walk, g->srcHeight, g->dstHeight);
    DWORD pitch = RowPitch(g), bytes = 3 * (DWORD)g->dstWidth;
    for (int t = 0; t < g->dstHeight; t++) {
        DWORD first = 0;
        DWORD count = NextRun(&walk, &first);
        if (rows->arriving)
            rows->arriving(rows->arrivingContext, (int)(first + count));
        const BYTE *row = DibRowAt(src, g->srcHeight, g->srcStride, (int)first);
        BYTE *target = t < rows->deferredRows ? rows->deferred + (size_t)t * bytes
                                              : rows->first + (ptrdiff_t)t * rows->step;
        if (count == 1) {
            AverageRowInto(target, row, &runs);
        } else if (count == 2) {
            AverageRowPairInto(target, row, row - g->srcStride, &runs);
        } else {
            BYTE *along = work->rows;
            for (DWORD k = 0; k < count; k++, row -= g->srcStride, along += pitch)
                AverageRowInto(along, row, &runs);
            AverageRowsInto(target, work->rows, (int)pitch, count, bytes, work);
        }
        if (rows->consumed)
            rows->consumed(rows->context, (int)first, (int)count);
    }
}

void ReduceInOnePass(PackedDib *dst, const PackedDib *src, const ResizeGeometry *g,
                     const ResizeWork *work)
{
    TargetRows rows = {DibRowAt(dst, g->dstHeight, g->dstStride, 0), -g->dstStride, NULL, 0,
                       NULL, NULL};
    ReduceRowsInOnePass(src, g, work, &rows);
}
