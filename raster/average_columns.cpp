// Averaging down the columns, a whole row of targets at a time: the run of
// source rows that maps onto target row t is read side by side, so every
// fetched cache line serves all the columns it holds, and the averages go
// into row t, which lies at or above the run and was read already.
// Runs of two rows are averaged four bytes at a time; longer runs sum into
// a fixed block of sums, a stretch of the row at a time.
#include "raster/resize_passes.h"
#include "raster/byte_words.h"
#include "raster/simd.h"
#include <string.h>

static void AveragePairInto(BYTE *target, const BYTE *a, const BYTE *b, DWORD bytes)
{
    DWORD i = 0;
    for (; i + 4 <= bytes; i += 4)
        StoreWord(target + i, MeanOfBytes(LoadWord(a + i), LoadWord(b + i)));
    for (; i < bytes; i++)
        target[i] = (BYTE)((a[i] + b[i]) >> 1);
}

static void AverageRunInto(BYTE *target, const BYTE *first, int step, DWORD count,
                           DWORD bytes, unsigned long long *sums)
{
    RunQuotient quotient;
    MakeRunQuotient(&quotient, count);
    DWORD *shortSums = (DWORD *)sums;
    for (DWORD done = 0; done < bytes; done += ResizeSumCount) {
        DWORD stretch = bytes - done;
        if (stretch > (DWORD)ResizeSumCount)
            stretch = ResizeSumCount;
        const BYTE *row = first + done;
        BYTE *out = target + done;
        if (count <= MaxShortSumRun) {
            for (DWORD i = 0; i < stretch; i++)
                shortSums[i] = row[i];
            for (DWORD k = 1; k < count; k++) {
                row += step;
                for (DWORD i = 0; i < stretch; i++)
                    shortSums[i] += row[i];
            }
            for (DWORD i = 0; i < stretch; i++)
                out[i] = (BYTE)DivideRunSum(shortSums[i], &quotient);
        } else {
            for (DWORD i = 0; i < stretch; i++)
                sums[i] = row[i];
            for (DWORD k = 1; k < count; k++) {
                row += step;
                for (DWORD i = 0; i < stretch; i++)
                    sums[i] += row[i];
            }
            for (DWORD i = 0; i < stretch; i++)
                out[i] = (BYTE)(sums[i] / count);
        }
    }
}

void AverageRowsInto(BYTE *target, const BYTE *first, int step, DWORD count, DWORD bytes,
                     const ResizeWork *work)
{
    if (count == 1) {
        if (target != first)
            memmove(target, first, bytes);
    } else if (count == 2 && work->kernels) {
        MeanOfSpansSse2(target, first, first + step, bytes);
    } else if (count == 2) {
        AveragePairInto(target, first, first + step, bytes);
    } else if (count == 3 && work->kernels) {
        // Runs of three rows: about one in seventy when a picture is halved.
        MeanOfThreeSpansSse2(target, first, first + step, first + 2 * step, bytes);
    } else {
        AverageRunInto(target, first, step, count, bytes, work->sums);
    }
}

void AverageColumnRuns(PackedDib *src, const ResizeGeometry *g, RowRuns *alongRows,
                       PackedDib *dst, const ResizeWork *work)
{
    RunWalk walk;
    StartRunWalk(&walk, g->srcHeight, g->dstHeight);
    DWORD bytes = 3 * (DWORD)g->srcWidth;
    for (int t = 0; t < g->dstHeight; t++) {
        DWORD first = 0;
        DWORD count = NextRun(&walk, &first);
        BYTE *firstRow = DibRowAt(src, g->srcHeight, g->srcStride, (int)first);
        if (alongRows) {
            BYTE *row = firstRow;
            for (DWORD k = 0; k < count; k++, row -= g->srcStride)
                AverageRowInPlace(row, alongRows);
        }
        BYTE *target = DibRowAt(src, g->srcHeight, g->srcStride, t);
        AverageRowsInto(target, firstRow, -g->srcStride, count, bytes, work);
        if (dst)
            memcpy(DibRowAt(dst, g->dstHeight, g->dstStride, t), target,
                   3 * (size_t)g->dstWidth);
    }
}

void AverageDownColumns(PackedDib *src, const ResizeGeometry *g, const ResizeWork *work)
{
    if (!(g->srcHeight > g->dstHeight && g->dstHeight >= 1) || g->srcWidth <= 0)
        return;
    AverageColumnRuns(src, g, NULL, NULL, work);
}
