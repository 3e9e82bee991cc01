// The scaling of the source into the destination. When both directions
// shrink, the one pass takes it where its rows fit; otherwise the passes
// run together in place: for each target row, the source rows of
// its run are averaged along themselves, then down into the target row,
// which is then copied out, while all of it is still in the cache. The
// source ends up exactly as after the two passes run one after the other:
// every row is averaged along before any column average reads it, and each
// target row is written only after its whole run was read.
#include "raster/resize_passes.h"
#include "raster/simd.h"

void ReadResizeGeometry(const PackedDib *dst, const PackedDib *src, ResizeGeometry *g)
{
    int bitCount = 0;
    g->dstWidth = g->dstHeight = g->srcWidth = g->srcHeight = 0;
    GetDibInfo(dst, &g->dstWidth, &g->dstHeight, &bitCount);
    GetDibInfo(src, &g->srcWidth, &g->srcHeight, &bitCount);
    g->dstStride = DibStride(24, g->dstWidth);
    g->srcStride = DibStride(24, g->srcWidth);
}

void SplitResizeWork(void *block, ResizeWork *work)
{
    work->sums = (unsigned long long *)block;
    work->stretches = (PairStretch *)(work->sums + ResizeSumCount);
    work->stretchCapacity = ResizeStretchCount;
    // The rows start on 16 bytes, wherever the block does.
    BYTE *rows = (BYTE *)(work->stretches + ResizeStretchCount);
    DWORD skip = (DWORD)(-(UINT_PTR)rows & 15);
    work->rows = rows + skip;
    work->rowSpace = ResizeRowSpaceBytes - skip;
    work->kernels = ProcessorKernels();
}

static void ReduceBothWays(PackedDib *dst, PackedDib *src, const ResizeGeometry *g,
                           const ResizeWork *work)
{
    RowRuns runs;
    PrepareRowRuns(&runs, g->srcWidth, g->dstWidth, work->stretches, work->stretchCapacity,
                   work->kernels);
    AverageColumnRuns(src, g, &runs, dst, work);
}

void ScaleIntoDestination(PackedDib *dst, PackedDib *src, const ResizeGeometry *g,
                          const ResizeWork *work)
{
    if (g->dstWidth <= 0 || g->dstHeight <= 0 || g->dstStride < 0)
        return;
    int pixels = g->srcWidth > 0 && g->srcHeight > 0 && g->srcStride >= 0;
    int alongRows = pixels && g->srcWidth > g->dstWidth;
    int downColumns = pixels && g->srcHeight > g->dstHeight;
    if (alongRows && downColumns && FitsOnePass(g, work)) {
        ReduceInOnePass(dst, src, g, work);
        return;
    }
    if (alongRows && downColumns) {
        ReduceBothWays(dst, src, g, work);
        return;
    }
    if (alongRows)
        AverageAlongRows(src, g, work);
    if (downColumns)
        AverageDownColumns(src, g, work);
    SampleInto(dst, src, g, alongRows ? g->dstWidth : g->srcWidth,
               downColumns ? g->dstHeight : g->srcHeight);
}
