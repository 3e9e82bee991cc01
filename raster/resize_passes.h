// The passes of the picture reduction, on 24-bit packed DIBs whose strides
// are taken for 24 bits whatever their headers say. They work on the rows
// in memory directly, with the geometry worked out once:
//   - along the rows: columns 0 .. dw - 1 of a source row receive the
//     averages of the runs of source columns that map onto them;
//   - down the columns: rows 0 .. dh - 1 of the source receive, in every
//     column, the averages of the runs of source rows that map onto them;
//   - sampling: every destination pixel copies the source pixel its
//     indices map onto.
// A run's average is written only after all its pixels were read, into a
// pixel at or before the run's first, so nothing is overwritten unread.
#pragma once
#include "raster/dib.h"
#include "raster/run_walk.h"

struct ResizeGeometry {
    int dstWidth, dstHeight, dstStride;
    int srcWidth, srcHeight, srcStride;
};

void ReadResizeGeometry(const PackedDib *dst, const PackedDib *src, ResizeGeometry *g);

// A row's runs as stretches: `pairs` runs of two pixels, then one run
// `other` pixels long (0: none). Halving a picture gives long stretches.
struct PairStretch {
    DWORD pairs, other;
};

// The runs of every row of one reduction: worked out once when they fit in
// `capacity` stretches (complete), else again for each row, a piece at a
// time.
struct RowRuns {
    RunWalk walk;               // at the first target
    PairStretch *stretches;
    int capacity, count, complete;
    int kernels;                // a KernelSet: the pairs' kernels
};

// Scratch the passes need besides the images, in one fixed block: sums for
// this many row bytes at a time, the stretches, and the rest as rows for
// the averages along the source rows of one run.
enum { ResizeSumCount = 8192, ResizeStretchCount = 4096 };
static const DWORD ResizeWorkBytes = 200000;
static const DWORD ResizeRowSpaceBytes =
    ResizeWorkBytes - ResizeSumCount * sizeof(unsigned long long) -
    ResizeStretchCount * sizeof(PairStretch);

struct ResizeWork {
    unsigned long long *sums;
    PairStretch *stretches;
    int stretchCapacity;
    BYTE *rows;             // ResizeRowSpaceBytes of them, 16-byte aligned
    DWORD rowSpace;
    int kernels;            // a KernelSet (raster/simd.h) for the averages
};

// Splits a block of ResizeWorkBytes; the kernels the processor can run.
void SplitResizeWork(void *block, ResizeWork *work);

// Needs sourceWidth > targetWidth >= 1 and capacity >= 1.
void PrepareRowRuns(RowRuns *runs, int sourceWidth, int targetWidth, PairStretch *space,
                    int capacity, int kernels);

// One row in place: pixel t, t = 0 .. targetWidth - 1, takes the average of
// the run of pixels mapping onto t.
void AverageRowInPlace(BYTE *row, RowRuns *runs);

// The same averages into target (3 x targetWidth bytes), row left as it is;
// target may also be row itself.
void AverageRowInto(BYTE *target, const BYTE *row, RowRuns *runs);

// Two rows at once, neither written: target pixel t takes, byte by byte,
// the floor of the mean of the two rows' averages of run t, exactly as
// AverageRowInto on each row and AverageRowsInto over the two would give.
void AverageRowPairInto(BYTE *target, const BYTE *a, const BYTE *b, RowRuns *runs);

// The first `bytes` bytes of `target` take the averages of `count` rows
// starting at `first`, each next row `step` bytes further on (negative for
// the bottom-up rows going down the picture). target may be the first row.
void AverageRowsInto(BYTE *target, const BYTE *first, int step, DWORD count, DWORD bytes,
                     const ResizeWork *work);

// The passes over the whole source, each only when it shrinks: along every
// row when srcWidth > dstWidth >= 1, down every column when
// srcHeight > dstHeight >= 1.
void AverageAlongRows(PackedDib *src, const ResizeGeometry *g, const ResizeWork *work);
void AverageDownColumns(PackedDib *src, const ResizeGeometry *g, const ResizeWork *work);

// The column pass's loop, needing srcHeight > dstHeight >= 1: for each
// target row t the run of source rows mapping onto it is averaged into
// source row t. With alongRows, each row of the run is first averaged along
// itself; with dst, row t then goes into dst row t (dstWidth pixels).
void AverageColumnRuns(PackedDib *src, const ResizeGeometry *g, RowRuns *alongRows,
                       PackedDib *dst, const ResizeWork *work);

// Samples the averaged source (effective size effWidth x effHeight) into
// every destination pixel; a source without pixels gives black.
void SampleInto(PackedDib *dst, PackedDib *src, const ResizeGeometry *g, int effWidth,
                int effHeight);

// Whether the one-pass reduction below can take this geometry (both
// directions shrink) in this working block: the longest run of source rows,
// each averaged along itself, must fit the block's rows.
int FitsOnePass(const ResizeGeometry *g, const ResizeWork *work);

// Both directions at once, reading the source and never writing it: for
// each target row the source rows of its run are averaged along themselves
// into the working rows, and those down into the destination row. The
// destination is exactly what the two passes and the sampling give.
void ReduceInOnePass(PackedDib *dst, const PackedDib *src, const ResizeGeometry *g,
                     const ResizeWork *work);

// Where the one pass puts its target rows: row t at first + t x step, except
// rows t < deferredRows, which go to deferred + t x 3 dstWidth (for rows
// whose place is not free yet when they are made).
struct TargetRows {
    BYTE *first;
    int step;
    BYTE *deferred;
    int deferredRows;
    // Called, when set, once each run of source rows has been read for the
    // last time: source rows first .. first + count - 1 (top-down).
    void (*consumed)(void *context, int first, int count);
    void *context;
    // Called, when set, before a run's rows are read: source rows
    // 0 .. rows - 1 (top-down) must be in place once it returns.
    void (*arriving)(void *context, int rows);
    void *arrivingContext;
};

// Where the rows of a picture come from while a reduction runs over it:
// arrive(context, rows) is called before each run's rows are read. Null
// when the picture is in place already.
struct ArrivingRows {
    void (*arrive)(void *context, int rows);
    void *context;
};

// The one pass into any rows: ReduceInOnePass with the rows as given.
void ReduceRowsInOnePass(const PackedDib *src, const ResizeGeometry *g, const ResizeWork *work,
                         const TargetRows *rows);

// The reduction straight into a rectangle of the source image itself, its
// top-left pixel at (x, y): target row t lands on image row y + t, over
// source rows that its run no longer needs. A row is written in place only
// once every source row under it has been read; the first rows, whose
// places are still to be read when they are made, wait in `deferred` and
// go in at the end. Nothing outside the rectangle is written.
// InImageDeferredRows gives how many wait (their block: that many rows of
// 3 x dstWidth bytes). Needs FitsOnePass and the rectangle inside the image.
// With fill, every pixel byte outside the rectangle is set to *fill as its
// row is read for the last time, while the row is still in the cache (the
// padding is left alone). With arriving, the picture's rows are asked for
// as the reduction goes down it, each before it is read or written.
int InImageDeferredRows(const ResizeGeometry *g, int y);
void ReduceWithinImage(PackedDib *dib, const ResizeGeometry *g, int x, int y,
                       const ResizeWork *work, BYTE *deferred, const BYTE *fill,
                       const ArrivingRows *arriving);

// The whole scaling of src into dst: the passes that apply, then the
// sampling. Where both directions shrink, the one pass above does it all
// when it fits, leaving the source as it was; otherwise the three run
// together row by row in place, so that each source row is still fetched
// from memory once. A destination without pixels is left alone and the
// source untouched.
void ScaleIntoDestination(PackedDib *dst, PackedDib *src, const ResizeGeometry *g,
                          const ResizeWork *work);
