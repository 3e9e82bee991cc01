// Averaging along a row, in place. Runs of two pixels (nearly all of them
// when a picture is halved) are averaged all three channels at once: four
// bytes taken from each pixel, the byte-wise floor of their mean, four bytes
// put back; the fourth byte lands on the next target pixel, which is
// written after it, so such a run is never the row's last. Other runs sum
// their channels and divide exactly.
#include "raster/resize_passes.h"
#include "raster/byte_words.h"
#include "raster/simd.h"
#include <string.h>

// Stretches of the walk's next runs, until the walk ends or `capacity`
// stretches are full.
static int FillStretches(RunWalk *walk, PairStretch *stretches, int capacity)
{
    int count = 0;
    DWORD pairs = 0;
    while (count < capacity) {
        DWORD first;
        DWORD length = NextRun(walk, &first);
        if (length == 0) {
            if (pairs) {
                stretches[count].pairs = pairs;
                stretches[count].other = 0;
                count++;
            }
            break;
        }
        if (length == 2 && walk->target < walk->targetSize) {
            pairs++;
            continue;
        }
        stretches[count].pairs = pairs;
        stretches[count].other = length;
        count++;
        pairs = 0;
    }
    return count;
}

static void AverageRun(BYTE *out, const BYTE *in, DWORD length, const RunQuotient *quotient)
{
    if (length == 1) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    } else if (length <= MaxShortSumRun) {
        DWORD blue = 0, green = 0, red = 0;
        for (DWORD k = 0; k < length; k++, in += 3) {
            blue += in[0];
            green += in[1];
            red += in[2];
        }
        out[0] = (BYTE)DivideRunSum(blue, quotient);
        out[1] = (BYTE)DivideRunSum(green, quotient);
        out[2] = (BYTE)DivideRunSum(red, quotient);
    } else {
        unsigned long long blue = 0, green = 0, red = 0;
        for (DWORD k = 0; k < length; k++, in += 3) {
            blue += in[0];
            green += in[1];
            red += in[2];
        }
        out[0] = (BYTE)(blue / length);
        out[1] = (BYTE)(green / length);
        out[2] = (BYTE)(red / length);
    }
}

// A short run in both rows at once, each row's average of its run and the
// two averages then halved, truncating; inlined, as it comes once a
// stretch: some 2 % of a halved row's pixels, but about a tenth of the
// reduction's time.
static inline __attribute__((always_inline)) void AverageShortRunOfTwo(BYTE *to, const BYTE *a,
                                                                      const BYTE *b, DWORD length,
                                                                      const RunQuotient *quotient)
{
    DWORD sums[6] = {};
    for (DWORD k = 0; k < length; k++, a += 3, b += 3)
        for (int c = 0; c < 3; c++) {
            sums[c] += a[c];
            sums[3 + c] += b[c];
        }
    for (int c = 0; c < 3; c++)
        to[c] = (BYTE)((DivideRunSum(sums[c], quotient) + DivideRunSum(sums[3 + c], quotient)) >> 1);
}

// Averages the runs of `count` stretches, from *in into *out onward.
static void AverageStretches(const BYTE **in, BYTE **out, const PairStretch *stretches, int count,
                             const RunWalk *walk, int kernels)
{
    const BYTE *from = *in;
    BYTE *to = *out;
    RunQuotient spare;
    for (int s = 0; s < count; s++) {
        DWORD pairs = stretches[s].pairs, i = 0;
        if (kernels && pairs >= 5) {
            i = AveragePairsSse2(to, from, pairs);
            from += 6 * i;
            to += 3 * i;
        }
        for (; i + 2 <= pairs; i += 2, from += 12, to += 6) {
            DWORD a = LoadWord(from), b = LoadWord(from + 3);
            DWORD c = LoadWord(from + 6), d = LoadWord(from + 9);
            StoreWord(to, MeanOfBytes(a, b));
            StoreWord(to + 3, MeanOfBytes(c, d));
        }
        if (i < pairs) {
            StoreWord(to, MeanOfBytes(LoadWord(from), LoadWord(from + 3)));
            from += 6;
            to += 3;
        }
        DWORD length = stretches[s].other;
        if (length) {
            AverageRun(to, from, length, QuotientForRun(walk, length, &spare));
            from += 3 * length;
            to += 3;
        }
    }
    *in = from;
    *out = to;
}

// Two rows' runs at once, each averaged along its row and the two averages
// then halved, truncating, as AverageRowsInto does for a run of two rows.
// The target row ends at `end`: the SSSE3 kernel's stores reach three
// pixels past its pairs, which may be the pixels of the stretches after.
static void AverageStretchesOfTwo(const BYTE **a, const BYTE **b, BYTE **out, const BYTE *end,
                                  const PairStretch *stretches, int count,
                                  const RunWalk *walk, int kernels)
{
    const BYTE *fromA = *a, *fromB = *b;
    BYTE *to = *out;
    RunQuotient spare;
    for (int s = 0; s < count; s++) {
        DWORD pairs = stretches[s].pairs, i = 0;
        DWORD after = (DWORD)(end - to) / 3 - pairs;   // target pixels after the pairs
        DWORD reach = after >= 3 ? pairs : pairs + after >= 3 ? pairs + after - 3 : 0;
        if (kernels == Ssse3Kernels && reach >= 3)
            i = AverageBlocksSsse3(to, fromA, fromB, reach);
        else if (kernels && pairs >= 7)
            i = AverageBlocksSse2(to, fromA, fromB, pairs);
        if (i) {
            fromA += 6 * i;
            fromB += 6 * i;
            to += 3 * i;
        }
        for (; i < pairs; i++, fromA += 6, fromB += 6, to += 3) {
            DWORD meanA = MeanOfBytes(LoadWord(fromA), LoadWord(fromA + 3));
            DWORD meanB = MeanOfBytes(LoadWord(fromB), LoadWord(fromB + 3));
            StoreWord(to, MeanOfBytes(meanA, meanB));
        }
        DWORD length = stretches[s].other;
        if (length) {
            const RunQuotient *quotient = QuotientForRun(walk, length, &spare);
            if (length <= 4 && quotient->multiplier) {
                AverageShortRunOfTwo(to, fromA, fromB, length, quotient);
            } else {
                BYTE alongA[3], alongB[3];
                AverageRun(alongA, fromA, length, quotient);
                AverageRun(alongB, fromB, length, quotient);
                for (int c = 0; c < 3; c++)
                    to[c] = (BYTE)((alongA[c] + alongB[c]) >> 1);
            }
            fromA += 3 * length;
            fromB += 3 * length;
            to += 3;
        }
    }
    *a = fromA;
    *b = fromB;
    *out = to;
}

void PrepareRowRuns(RowRuns *runs, int sourceWidth, int targetWidth, PairStretch *space,
                    int capacity, int kernels)
{
    runs->kernels = kernels;
    StartRunWalk(&runs->walk, sourceWidth, targetWidth);
    runs->stretches = space;
    runs->capacity = capacity;
    RunWalk walk = runs->walk;
    runs->count = FillStretches(&walk, space, capacity);
    runs->complete = walk.target >= walk.targetSize;
}

void AverageRowInPlace(BYTE *row, RowRuns *runs)
{
    AverageRowInto(row, row, runs);
}

void AverageRowInto(BYTE *target, const BYTE *row, RowRuns *runs)
{
    const BYTE *in = row;
    BYTE *out = target;
    if (runs->complete) {
        AverageStretches(&in, &out, runs->stretches, runs->count, &runs->walk, runs->kernels);
        return;
    }
    // Too many stretches to keep: walk the row again, a piece at a time.
    RunWalk walk = runs->walk;
    while (walk.target < walk.targetSize) {
        int count = FillStretches(&walk, runs->stretches, runs->capacity);
        AverageStretches(&in, &out, runs->stretches, count, &walk, runs->kernels);
    }
}

void AverageRowPairInto(BYTE *target, const BYTE *a, const BYTE *b, RowRuns *runs)
{
    BYTE *out = target;
    const BYTE *end = target + 3 * (size_t)runs->walk.targetSize;
    if (runs->complete) {
        AverageStretchesOfTwo(&a, &b, &out, end, runs->stretches, runs->count, &runs->walk,
                              runs->kernels);
        return;
    }
    RunWalk walk = runs->walk;
    while (walk.target < walk.targetSize) {
        int count = FillStretches(&walk, runs->stretches, runs->capacity);
        AverageStretchesOfTwo(&a, &b, &out, end, runs->stretches, count, &walk, runs->kernels);
    }
}

void AverageAlongRows(PackedDib *src, const ResizeGeometry *g, const ResizeWork *work)
{
    if (!(g->srcWidth > g->dstWidth && g->dstWidth >= 1))
        return;
    RowRuns runs;
    PrepareRowRuns(&runs, g->srcWidth, g->dstWidth, work->stretches, work->stretchCapacity,
                   work->kernels);
    for (int y = 0; y < g->srcHeight; y++)
        AverageRowInPlace(DibRowAt(src, g->srcHeight, g->srcStride, y), &runs);
}
