// The reduction's fast passes against its reference model (the plain
// version of the same algorithm in tests/support/reduce_reference). Both
// run on the same random images (padding bytes included) of odd sizes, and
// the whole source block and the destination must agree byte for byte,
// after each pass alone and after the whole scaling. Also: the run walk
// against the index map, the exact quotients, rows walked in pieces, runs
// too long for 32-bit sums, and images fenced by inaccessible pages.
#include "raster/backup_file.h"
#include "raster/reduce.h"
#include "raster/resize_passes.h"
#include "raster/run_walk.h"
#include "raster/simd.h"
#include "tests/support/guarded_dib.h"
#include "tests/support/picture_reference.h"
#include "tests/support/reduce_reference.h"
#include "tests/support/support.h"
#include "tests/support/random_images.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string.h>
#include <vector>

// ---- Helpers ------------------------------------------------------------------

// The working block, with one set of kernels.
struct Work {
    std::vector<unsigned char> block;
    ResizeWork work;
    explicit Work(int kernels) : block(ResizeWorkBytes)
    {
        SplitResizeWork(block.data(), &work);
        work.kernels = kernels;
    }
};

// The kernel sets this processor can run.
static std::vector<int> KernelSets()
{
    std::vector<int> sets;
    for (int kernels = PlainKernels; kernels <= ProcessorKernels(); kernels++)
        sets.push_back(kernels);
    return sets;
}

static const char *KernelName(int kernels)
{
    return kernels == Ssse3Kernels ? " (SSSE3)" : kernels == Sse2Kernels ? " (SSE2)" : " (plain)";
}

struct ScaleCase {
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

static std::string Label(const ScaleCase &c)
{
    char text[80];
    snprintf(text, sizeof text, "%dx%d to %dx%d", c.srcWidth, c.srcHeight, c.dstWidth,
             c.dstHeight);
    return text;
}

static void ExpectSameBlock(const PackedDib *got, const PlainImage &want, const std::string &label)
{
    std::string difference = FirstDifference(BlockBytes(got), want.bytes, want.width, want.height);
    EXPECT_EQ("", difference) << label;
}

// Odd sizes, rows around multiples of four bytes, runs of one, two, three
// and more pixels, single rows and columns, and a panorama.
static const ScaleCase scaleCases[] = {
    {37, 23, 13, 7},     {37, 23, 18, 11},   {37, 23, 36, 22},   {37, 23, 5, 3},
    {37, 23, 1, 1},      {37, 23, 37, 5},    {37, 23, 5, 23},    {37, 23, 50, 30},
    {37, 23, 50, 10},    {37, 23, 10, 40},   {37, 23, 37, 23},   {1, 1, 1, 1},
    {1, 1, 3, 2},        {2, 1, 1, 1},       {1, 2, 1, 1},       {2, 2, 1, 1},
    {3, 3, 2, 2},        {1, 50, 1, 7},      {1, 50, 1, 24},     {50, 1, 7, 1},
    {50, 1, 24, 1},      {3, 9, 1, 4},       {4, 9, 2, 4},       {5, 9, 2, 4},
    {7, 9, 3, 4},        {8, 9, 4, 4},       {9, 9, 4, 4},       {11, 5, 5, 2},
    {12, 5, 6, 2},       {13, 5, 6, 2},      {15, 5, 7, 2},      {16, 5, 8, 2},
    {17, 5, 8, 2},       {25, 25, 11, 11},   {36, 36, 11, 11},   {640, 480, 308, 228},
    {6000, 2, 2, 1},     {2, 6000, 1, 2},    {3000, 3, 1, 1},    {40000, 3, 19988, 1},
    {40000, 2, 35000, 2}, {1152, 12, 564, 6},  {40, 9000, 20, 1},   {20000, 9, 9000, 3},
    {20000, 5, 9000, 3},
};

// ---- Tests ----------------------------------------------------------------------

// Each pass alone on a fresh random source, against its plain version.
static void CheckEachPass(const ScaleCase &c, Work &work, unsigned seed, const std::string &label)
{
    PackedDib *dst = AllocPackedDib(c.dstWidth, c.dstHeight, 24);
    ResizeGeometry g;
    for (int pass = 0; pass < 2; pass++) {
        PackedDib *src = NewRandomDib(c.srcWidth, c.srcHeight, seed + pass);
        PlainImage want = PlainCopy(src);
        ReadResizeGeometry(dst, src, &g);
        if (pass == 0 && c.srcWidth > c.dstWidth) {
            AverageAlongRows(src, &g, &work.work);
            PlainAlongRows(want, c.dstWidth);
        } else if (pass == 1 && c.srcHeight > c.dstHeight) {
            AverageDownColumns(src, &g, &work.work);
            PlainDownColumns(want, c.dstHeight);
        }
        ExpectSameBlock(src, want, label + (pass ? ", down the columns" : ", along the rows"));
        FreePackedDib(src);
    }
    FreePackedDib(dst);
}

// The whole scaling: the destination, and the source it leaves: as it was
// where the one pass ran, else averaged as the plain passes average it.
static void CheckWholeScaling(const ScaleCase &c, Work &work, unsigned seed,
                              const std::string &label)
{
    PackedDib *src = NewRandomDib(c.srcWidth, c.srcHeight, seed);
    PackedDib *dst = AllocPackedDib(c.dstWidth, c.dstHeight, 24);
    FillPixels(dst, 0xCC);
    PlainImage wantSrc = PlainCopy(src), wantDst = PlainCopy(dst), untouched = PlainCopy(src);
    ResizeGeometry g;
    ReadResizeGeometry(dst, src, &g);
    int onePass = FitsOnePass(&g, &work.work);
    ScaleIntoDestination(dst, src, &g, &work.work);
    PlainScale(wantDst, wantSrc);
    ExpectSameBlock(dst, wantDst, label + ", destination");
    if (onePass)
        ExpectSameBlock(src, untouched, label + ", source after the one pass");
    else
        ExpectSameBlock(src, wantSrc, label + ", averaged source");
    FreePackedDib(dst);
    FreePackedDib(src);
}

TEST(FastPathsReduce, EachPassMatchesThePlainVersion)
{
    for (int kernels : KernelSets()) {
        Work work(kernels);
        unsigned seed = 1;
        for (const ScaleCase &c : scaleCases)
            CheckEachPass(c, work, seed += 2, Label(c) + KernelName(kernels));
    }
}

TEST(FastPathsReduce, WholeScalingMatchesThePlainVersion)
{
    for (int kernels : KernelSets()) {
        Work work(kernels);
        unsigned seed = 100;
        for (const ScaleCase &c : scaleCases)
            CheckWholeScaling(c, work, seed++, Label(c) + KernelName(kernels));
    }
}

// Where both directions shrink, the one pass takes the geometries whose
// longest run of rows, each averaged along itself, fits the working rows;
// the others go through the passes in place. Both kinds are among the
// scaling cases above.
TEST(FastPathsReduce, OnePassTakesWhatFitsItsRows)
{
    Work work(0);
    const struct {
        ScaleCase c;
        int want;
    } cases[] = {
        {{640, 480, 308, 228}, 1},  {{6000, 4000, 2988, 1988}, 1}, {{3000, 3, 1, 1}, 1},
        {{2, 6000, 1, 2}, 1},       {{37, 23, 37, 5}, 0},          {{37, 23, 5, 23}, 0},
        {{40000, 3, 19988, 1}, 0},  {{40, 9000, 20, 1}, 0},        {{20000, 9, 9000, 3}, 0},
        {{20000, 5, 9000, 3}, 1},   {{33333, 3999, 16654, 1988}, 0},
    };
    for (const auto &k : cases) {
        ResizeGeometry g = {k.c.dstWidth, k.c.dstHeight, DibStride(24, k.c.dstWidth),
                            k.c.srcWidth, k.c.srcHeight, DibStride(24, k.c.srcWidth)};
        EXPECT_EQ(k.want, FitsOnePass(&g, &work.work)) << Label(k.c);
    }
}

// A source without columns or rows gives a black destination.
TEST(FastPathsReduce, SourceWithoutPixelsGivesBlack)
{
    Work work(0);
    const ScaleCase cases[] = {{0, 5, 3, 2}, {5, 0, 3, 2}, {0, 0, 2, 2}};
    for (const ScaleCase &c : cases)
        CheckWholeScaling(c, work, 7, Label(c));
}

// Rows whose stretches do not fit the room given are walked again for every
// row, a piece at a time, with the same result.
TEST(FastPathsReduce, RowsWalkedInPiecesMatch)
{
    const struct {
        int srcWidth, dstWidth;
    } cases[] = {{37, 13}, {37, 18}, {25, 11}, {36, 11}, {2, 1}, {1152, 564}, {101, 100},
                 {6000, 2988}};
    for (int kernels : KernelSets()) {
        for (const auto &c : cases) {
            for (int capacity = 1; capacity <= 4; capacity++) {
                std::vector<PairStretch> space(capacity);
                RowRuns runs;
                PrepareRowRuns(&runs, c.srcWidth, c.dstWidth, space.data(), capacity, kernels);
                PackedDib *src = NewRandomDib(c.srcWidth, 1, c.srcWidth * 7 + capacity);
                PlainImage want = PlainCopy(src);
                AverageRowInPlace(DibRowAt(src, 1, DibStride(24, c.srcWidth), 0), &runs);
                PlainAlongRows(want, c.dstWidth);
                char label[80];
                snprintf(label, sizeof label, "%d to %d, room for %d stretches%s", c.srcWidth,
                         c.dstWidth, capacity, KernelName(kernels));
                ExpectSameBlock(src, want, label);
                FreePackedDib(src);
            }
        }
    }
}

// Two rows averaged along and then halved together, with the stretches in
// pieces too: the row of the plain scaling of those two rows into one, and
// not a byte written past it.
TEST(FastPathsReduce, RowPairsWalkedInPiecesMatch)
{
    const struct {
        int srcWidth, dstWidth;
    } cases[] = {{37, 13}, {37, 18}, {25, 11}, {36, 11}, {2, 1}, {1152, 564}, {101, 100},
                 {6000, 2988}, {61, 30}, {200, 100}, {2304, 1140}, {26, 12}};
    for (int kernels : KernelSets()) {
        for (const auto &c : cases) {
            for (int capacity = 1; capacity <= 5; capacity += 4) {
                std::vector<PairStretch> space(ResizeStretchCount);
                RowRuns runs;
                PrepareRowRuns(&runs, c.srcWidth, c.dstWidth, space.data(),
                               capacity == 5 ? ResizeStretchCount : capacity, kernels);
                PackedDib *src = NewRandomDib(c.srcWidth, 2, c.srcWidth * 5 + capacity);
                PackedDib *dst = AllocPackedDib(c.dstWidth, 1, 24);
                PlainImage plainSrc = PlainCopy(src), want = PlainCopy(dst);
                PlainScale(want, plainSrc);
                size_t bytes = 3 * (size_t)c.dstWidth;
                std::vector<BYTE> got(bytes + 16, 0xCC);
                int stride = DibStride(24, c.srcWidth);
                AverageRowPairInto(got.data(), DibRowAt(src, 2, stride, 0),
                                   DibRowAt(src, 2, stride, 1), &runs);
                char label[80];
                snprintf(label, sizeof label, "%d to %d, %s%s", c.srcWidth, c.dstWidth,
                         capacity == 5 ? "all stretches kept" : "one stretch at a time",
                         KernelName(kernels));
                const BYTE *wantRow = want.bytes.data() + sizeof(BITMAPINFOHEADER);
                EXPECT_TRUE(std::equal(got.begin(), got.begin() + bytes, wantRow)) << label;
                for (size_t i = bytes; i < got.size(); i++)
                    EXPECT_EQ(0xCC, got[i]) << label << ": byte " << i << " written";
                FreePackedDib(dst);
                FreePackedDib(src);
            }
        }
    }
}

// The walk hands out runs that start where the map first reaches each
// target and together cover the source exactly once.
TEST(FastPathsReduce, RunWalkFollowsTheIndexMap)
{
    const struct {
        int source, target;
    } cases[] = {{2, 1},     {3, 1},         {3, 2},     {10, 4},       {37, 13},  {37, 36},
                 {1000, 999}, {6000, 2988},  {4000, 1988}, {100003, 7}, {2000000000, 3},
                 {1000003, 999999}};
    for (const auto &c : cases) {
        RunWalk walk;
        StartRunWalk(&walk, c.source, c.target);
        long long covered = 0;
        bool wrong = false;
        for (int t = 0; t < c.target && !wrong; t++) {
            DWORD first = 0;
            DWORD length = NextRun(&walk, &first);
            long long want = 0;
            if (t > 0) {
                long long span = c.source - 1, divisor = c.target - 1;
                want = (t * span + divisor - 1) / divisor;
            }
            if ((long long)first != want || (long long)first != covered || length == 0) {
                ADD_FAILURE() << c.source << " to " << c.target << ": run " << t << " starts at "
                              << first << " (covered " << covered << "), expected " << want;
                wrong = true;
            }
            // Every index of the run maps onto t, its last included.
            long long last = (long long)first + length - 1;
            if (MapIndex(c.target, c.source, first) != t ||
                MapIndex(c.target, c.source, last) != t) {
                ADD_FAILURE() << c.source << " to " << c.target << ": run " << t << " maps wrong";
                wrong = true;
            }
            covered += length;
        }
        DWORD first = 0;
        EXPECT_EQ(0u, NextRun(&walk, &first)) << c.source << " to " << c.target;
        EXPECT_EQ((long long)c.source, covered) << c.source << " to " << c.target;
    }
}

// The quotient of a run's channel sum by its length, for every sum a run of
// that length can have at the divisors where the multiplication is used up
// to the largest, and plain division beyond.
TEST(FastPathsReduce, RunQuotientsAreExact)
{
    for (DWORD divisor = 1; divisor <= 3000; divisor++) {
        RunQuotient quotient;
        MakeRunQuotient(&quotient, divisor);
        EXPECT_EQ(divisor <= MaxMultipliedDivisor, quotient.multiplier != 0) << divisor;
        DWORD top = 255 * divisor;
        // All sums for small divisors; the top of the range, where errors
        // would appear first, and a spread below it for the rest.
        DWORD stepBelow = divisor <= 64 ? 1 : 97;
        DWORD firstChecked = divisor <= 64 ? 0 : (top > 4 * divisor ? top - 4 * divisor : 0);
        for (DWORD sum = 0; sum <= top; sum += (sum < firstChecked ? stepBelow : 1)) {
            if (DivideRunSum(sum, &quotient) != sum / divisor) {
                ADD_FAILURE() << sum << " / " << divisor << " gave "
                              << DivideRunSum(sum, &quotient);
                break;
            }
        }
    }
}

// A run of more than 16,843,009 pixels sums past 32 bits.
TEST(FastPathsReduce, RunsTooLongForShortSums)
{
    Work work(ProcessorKernels());
    const int length = 16843010;
    struct {
        const char *label;
        int srcWidth, srcHeight;
    } cases[] = {{"one long row", length, 1}, {"one tall column", 1, length}};
    for (const auto &c : cases) {
        PackedDib *src = AllocPackedDib(c.srcWidth, c.srcHeight, 24);
        ASSERT_TRUE(src != NULL) << c.label;
        FillPixels(src, 255);
        // One pixel of blue 0: the blue average is (255 (n - 1)) / n = 254.
        DibPixels(src)[0] = 0;
        PackedDib *dst = AllocPackedDib(1, 1, 24);
        ResizeGeometry g;
        ReadResizeGeometry(dst, src, &g);
        ScaleIntoDestination(dst, src, &g, &work.work);
        const BYTE *pixel = DibPixels(dst);
        EXPECT_EQ(254, pixel[0]) << c.label << ": blue";
        EXPECT_EQ(255, pixel[1]) << c.label << ": green";
        EXPECT_EQ(255, pixel[2]) << c.label << ": red";
        FreePackedDib(dst);
        FreePackedDib(src);
    }
}

// Source and destination end exactly where an inaccessible page begins (and
// start right after one), so no pass may read or write outside them; the
// picture still matches and the source comes back.
TEST(FastPathsReduce, GuardedImagesMatchAndComeBack)
{
    PrivateTempFolder temp("fastreduce");
    const ScaleCase cases[] = {{8, 6, 4, 3},  {12, 5, 6, 2}, {40, 23, 18, 11}, {2, 1, 1, 1},
                               {4, 2, 1, 1},  {1, 2, 1, 1},  {36, 36, 11, 11}, {16, 4, 16, 2},
                               {24, 7, 11, 7}, {640, 480, 308, 228}};
    for (const ScaleCase &c : cases) {
        std::string label = Label(c);
        GuardedBlock srcBlock, dstBlock;
        ASSERT_TRUE(AllocGuardedDib(&srcBlock, c.srcWidth, c.srcHeight, 24, 0)) << label;
        ASSERT_TRUE(AllocGuardedDib(&dstBlock, c.dstWidth, c.dstHeight, 24, 0xCC)) << label;
        FillRandomPixels(srcBlock.data, c.srcWidth * 31 + c.dstWidth);
        std::vector<unsigned char> before = BlockBytes(srcBlock.data);
        PlainImage wantSrc = PlainCopy(srcBlock.data), wantDst = PlainCopy(dstBlock.data);
        PlainScale(wantDst, wantSrc);
        EXPECT_EQ(1, ResizeImage(dstBlock.data, srcBlock.data)) << label;
        ExpectSameBlock(dstBlock.data, wantDst, label);
        EXPECT_EQ("", FirstDifference(BlockBytes(srcBlock.data), before, c.srcWidth, c.srcHeight))
            << label << ": source not restored";
        FreeGuarded(&dstBlock);
        FreeGuarded(&srcBlock);
    }
    EXPECT_TRUE(ListFolder(temp.folder).empty()) << "a backup file was left";
}

// The SSE2 mean of two spans, at every length up to a few vectors and every
// alignment, into a third span and in place; bytes around the span keep
// their marker (a different one in each buffer, so that a mean written past
// the span would show).
TEST(FastPathsReduce, MeanKernelMatchesByteForByte)
{
    if (!ProcessorHasSse2())
        GTEST_SKIP() << "no SSE2 on this processor";
    for (DWORD count = 0; count <= 70; count++) {
        for (DWORD offset = 0; offset < 4; offset++) {
            std::vector<BYTE> a(count + 24, 0xCC), b(count + 24, 0x33), target(count + 24, 0x5A);
            for (DWORD i = 0; i < count; i++) {
                a[offset + i] = (BYTE)(i * 73 + count);
                b[offset + i] = (BYTE)(i * 151 + offset * 7 + 3);
            }
            std::vector<BYTE> want = target;
            for (DWORD i = 0; i < count; i++)
                want[offset + i] = (BYTE)((a[offset + i] + b[offset + i]) / 2);
            MeanOfSpansSse2(target.data() + offset, a.data() + offset, b.data() + offset, count);
            EXPECT_TRUE(target == want) << count << " bytes at offset " << offset;
            std::vector<BYTE> inPlace = a;
            MeanOfSpansSse2(inPlace.data() + offset, inPlace.data() + offset, b.data() + offset,
                            count);
            for (DWORD i = 0; i < count + 24; i++)
                if (i < offset || i >= offset + count)
                    want[i] = a[i];
            EXPECT_TRUE(inPlace == want) << count << " bytes at offset " << offset << ", in place";
        }
    }
}

// "" when the buffers agree, else where they first differ.
static std::string FirstByteDifference(const std::vector<BYTE> &got, const std::vector<BYTE> &want)
{
    for (size_t i = 0; i < got.size() && i < want.size(); i++)
        if (got[i] != want[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(got[i]) + ", expected " +
                   std::to_string(want[i]);
    return got.size() == want.size() ? "" : "sizes differ";
}

// The SSE2 mean of three spans at every length up to a few vectors and every
// alignment, into a fourth span and in place, bytes around the span keeping
// their markers; and one span whose bytes sum to every value from 0 to 765,
// where the division by three by a multiplication would first go wrong.
TEST(FastPathsReduce, ThreeRowMeanKernelMatchesByteForByte)
{
    if (!ProcessorHasSse2())
        GTEST_SKIP() << "no SSE2 on this processor";
    auto check = [](DWORD count, DWORD offset, const std::vector<BYTE> &a,
                    const std::vector<BYTE> &b, const std::vector<BYTE> &c,
                    const std::string &label) {
        std::vector<BYTE> target(a.size(), 0x5A), want = target;
        for (DWORD i = 0; i < count; i++)
            want[offset + i] = (BYTE)((a[offset + i] + b[offset + i] + c[offset + i]) / 3);
        MeanOfThreeSpansSse2(target.data() + offset, a.data() + offset, b.data() + offset,
                             c.data() + offset, count);
        EXPECT_EQ("", FirstByteDifference(target, want)) << label;
        std::vector<BYTE> inPlace = a;
        MeanOfThreeSpansSse2(inPlace.data() + offset, inPlace.data() + offset, b.data() + offset,
                             c.data() + offset, count);
        for (DWORD i = 0; i < a.size(); i++)
            if (i < offset || i >= offset + count)
                want[i] = a[i];
        EXPECT_EQ("", FirstByteDifference(inPlace, want)) << label << ", in place";
    };
    for (DWORD count = 0; count <= 70; count++) {
        for (DWORD offset = 0; offset < 4; offset++) {
            std::vector<BYTE> a(count + 24, 0xCC), b(count + 24, 0x33), c(count + 24, 0x99);
            for (DWORD i = 0; i < count; i++) {
                a[offset + i] = (BYTE)(i * 73 + count);
                b[offset + i] = (BYTE)(i * 151 + offset * 7 + 3);
                c[offset + i] = (BYTE)(i * 29 + 200);
            }
            check(count, offset, a, b, c,
                  std::to_string(count) + " bytes at offset " + std::to_string(offset));
        }
    }
    std::vector<BYTE> a(766 + 24), b(766 + 24), c(766 + 24);
    for (int sum = 0; sum <= 765; sum++) {
        a[sum] = (BYTE)std::min(sum, 255);
        b[sum] = (BYTE)std::min(std::max(sum - 255, 0), 255);
        c[sum] = (BYTE)std::max(sum - 510, 0);
    }
    check(766, 0, a, b, c, "every sum of three bytes");
}

// The 2 x 2 kernels at every count of pairs up to a few steps and every
// alignment of their rows: what each answers it did (a multiple of its
// step; the SSE2 one leaves a pair for its last store to reach into), each
// block the floor of the mean of the two rows' floor pair means, and
// nothing written past the bytes of the next pixels that its last store
// may take.
TEST(FastPathsReduce, BlockKernelsMatchByteForByte)
{
    const struct {
        const char *name;
        DWORD (*kernel)(BYTE *, const BYTE *, const BYTE *, DWORD);
        int needs;
        DWORD step, following, spill;
    } kernels[] = {{"SSE2", AverageBlocksSse2, Sse2Kernels, 6, 1, 1},
                   {"SSSE3", AverageBlocksSsse3, Ssse3Kernels, 3, 0, 7}};
    for (const auto &k : kernels) {
        if (ProcessorKernels() < k.needs) {
            printf("no %s on this processor: its kernel not run\n", k.name);
            continue;
        }
        for (DWORD pairs = 0; pairs <= 31; pairs++) {
            for (DWORD offset = 0; offset < 4; offset++) {
                std::vector<BYTE> a(6 * pairs + 24, 0xCC), b(6 * pairs + 24, 0x33);
                std::vector<BYTE> target(3 * pairs + 24, 0x5A);
                for (DWORD i = 0; i < 6 * pairs; i++) {
                    a[offset + i] = (BYTE)(i * 73 + pairs);
                    b[offset + i] = (BYTE)(i * 151 + offset * 7 + 3);
                }
                DWORD done = k.kernel(target.data() + offset, a.data() + offset,
                                      b.data() + offset, pairs);
                std::string label = std::string(k.name) + ", " + std::to_string(pairs) +
                                    " pairs at offset " + std::to_string(offset);
                DWORD most = pairs < k.step + k.following ? 0
                                                          : (pairs - k.following) / k.step * k.step;
                EXPECT_EQ(most, done) << label;
                std::vector<BYTE> want(target.size(), 0x5A);
                for (DWORD t = 0; t < done; t++)
                    for (DWORD c = 0; c < 3; c++) {
                        const BYTE *x = a.data() + offset + 6 * t + c;
                        const BYTE *y = b.data() + offset + 6 * t + c;
                        want[offset + 3 * t + c] = (BYTE)(((x[0] + x[3]) / 2 + (y[0] + y[3]) / 2) / 2);
                    }
                for (DWORD i = 0; done && i < k.spill; i++)   // what the next pixels take
                    want[offset + 3 * done + i] = target[offset + 3 * done + i];
                EXPECT_TRUE(target == want) << label;
            }
        }
    }
}

// The fill past the cache at every length up to a few vectors and every
// alignment: the span takes the value, the bytes around it keep theirs.
TEST(FastPathsReduce, FillPastTheCacheMatchesMemset)
{
    if (!ProcessorHasSse2())
        GTEST_SKIP() << "no SSE2 on this processor";
    for (DWORD count = 0; count <= 70; count++) {
        for (DWORD offset = 0; offset < 16; offset++) {
            std::vector<BYTE> bytes(count + 48, 0x33);
            BYTE *base = bytes.data() + (16 - ((size_t)bytes.data() & 15)) + offset;
            std::vector<BYTE> want = bytes;
            memset(want.data() + (base - bytes.data()), 0xE1, count);
            FillBytesPastCacheSse2(base, 0xE1, count);
            EXPECT_TRUE(bytes == want) << count << " bytes at offset " << offset;
        }
    }
}

// ---- The reduction into the picture itself --------------------------------------

struct InImageCase {
    int width, height;     // the picture
    int dstWidth, dstHeight, x, y;
};

static std::string Label(const InImageCase &c)
{
    char text[96];
    snprintf(text, sizeof text, "%dx%d to %dx%d at (%d, %d)", c.width, c.height, c.dstWidth,
             c.dstHeight, c.x, c.y);
    return text;
}

// The page's own places (the upper right quarter inside margins of 0, 1,
// 12 and 100), the top-left and bottom-right corners, rows with and
// without padding, a single target row or column, and a picture so short
// that every target row has to wait.
static InImageCase PageCase(int width, int height, int m)
{
    return {width, height, (width - 2 * m) / 2, (height - 2 * m) / 2, width / 2, m};
}

static const InImageCase inImageCases[] = {
    PageCase(640, 480, 12),   PageCase(37, 23, 0),     PageCase(37, 23, 1),
    PageCase(38, 29, 3),      PageCase(41, 30, 12),    PageCase(250, 251, 100),
    PageCase(1152, 864, 12),  PageCase(2, 2, 0),       PageCase(4, 300, 1),
    PageCase(300, 3, 0),      PageCase(203, 999, 100), PageCase(999, 210, 100),
    {37, 23, 13, 7, 0, 0},    {37, 23, 13, 7, 24, 16}, {37, 23, 36, 22, 1, 1},
    {40, 9, 19, 8, 21, 1},    {9, 40, 8, 19, 1, 21},   {5, 5, 4, 4, 0, 0},
    {64, 64, 5, 5, 59, 59},   {3000, 3, 1, 1, 2999, 2},
};

// The picture as the page expects it: the plain scaling of the untouched
// picture in the rectangle; every other pixel as it was, or with fill each
// of its bytes *fill; header and padding as they were.
static std::vector<unsigned char> PictureInPlace(const PackedDib *picture, const InImageCase &c,
                                                 const BYTE *fill)
{
    PlainImage src = PlainCopy(picture), image = PlainCopy(picture);
    PackedDib *dst = AllocPackedDib(c.dstWidth, c.dstHeight, 24);
    PlainImage reduced = PlainCopy(dst);
    FreePackedDib(dst);
    PlainScale(reduced, src);
    for (int y = 0; fill && y < c.height; y++)
        for (int x = 0; x < c.width; x++)
            memset(PlainPixel(image, x, y), *fill, 3);
    for (int y = 0; y < c.dstHeight; y++)
        for (int x = 0; x < c.dstWidth; x++)
            memcpy(PlainPixel(image, c.x + x, c.y + y), PlainPixel(reduced, x, y), 3);
    return image.bytes;
}

static const BYTE marker = 0x5A;
static const BYTE *const fills[] = {NULL, &marker};

static const char *FillName(const BYTE *fill)
{
    return fill ? ", filled around" : "";
}

TEST(FastPathsReduce, ReductionIntoThePictureMatchesTheCopyPasted)
{
    for (int kernels : KernelSets()) {
        Work work(kernels);
        unsigned seed = 500;
        for (const InImageCase &c : inImageCases) {
            for (const BYTE *fill : fills) {
                std::string label = Label(c) + KernelName(kernels) + FillName(fill);
                PackedDib *picture = NewRandomDib(c.width, c.height, seed++);
                std::vector<unsigned char> want = PictureInPlace(picture, c, fill);
                ASSERT_TRUE(FitsReductionInImage(picture, c.dstWidth, c.dstHeight, c.x, c.y))
                    << label;
                ResizeGeometry g = {c.dstWidth, c.dstHeight, DibStride(24, c.dstWidth),
                                    c.width, c.height, DibStride(24, c.width)};
                int waiting = InImageDeferredRows(&g, c.y);
                std::vector<BYTE> deferred(3 * (size_t)c.dstWidth * waiting);
                ReduceWithinImage(picture, &g, c.x, c.y, &work.work, deferred.data(), fill, NULL);
                EXPECT_EQ("", FirstDifference(BlockBytes(picture), want, c.width, c.height))
                    << label;
                FreePackedDib(picture);
            }
        }
    }
}

// The picture's bytes in a file of the folder, its pixel rows then
// scrambled: what a reduction reads or writes before it has asked for the
// row shows as a difference.
static std::string BackUpAndScramble(const std::string &folder, PackedDib *picture, DWORD *size)
{
    std::string path = folder + "\\backup.pix";
    *size = PackedDibSize(picture);
    EXPECT_TRUE(WriteFileBytes(path, picture, *size));
    memset(picture + sizeof(BITMAPINFOHEADER), 0xA5, *size - sizeof(BITMAPINFOHEADER));
    return path;
}

// The reduction into the picture while its rows are read back from the
// file as it asks for them, pieces of one row, of three and the routine's
// own: the same page, every byte read back once the read-back is finished.
TEST(FastPathsReduce, ReductionReadsThePictureBackAsItGoes)
{
    PrivateTempFolder temp("readback");
    Work work(ProcessorKernels());
    unsigned seed = 900;
    for (const InImageCase &c : inImageCases) {
        for (int pieceRows : {1, 3, 0}) {
            std::string label = Label(c) + ", pieces of " +
                                (pieceRows ? std::to_string(pieceRows) + " rows" : "the routine's size");
            PackedDib *picture = NewRandomDib(c.width, c.height, seed++);
            std::vector<unsigned char> want = PictureInPlace(picture, c, &marker);
            ResizeGeometry g = {c.dstWidth, c.dstHeight, DibStride(24, c.dstWidth),
                                c.width, c.height, DibStride(24, c.width)};
            DWORD size = 0;
            std::string path = BackUpAndScramble(temp.folder, picture, &size);
            BackupReadBack back;
            ASSERT_EQ(1, OpenBackupReadBack(path.c_str(), picture, size, c.height, g.srcStride, &back))
                << label;
            if (pieceRows)
                back.pieceBytes = (DWORD)pieceRows * g.srcStride;
            ArrivingRows arriving = {ReadBackRows, &back};
            std::vector<BYTE> deferred(3 * (size_t)c.dstWidth * InImageDeferredRows(&g, c.y));
            ReduceWithinImage(picture, &g, c.x, c.y, &work.work, deferred.data(), &marker, &arriving);
            EXPECT_EQ(c.height, back.rowsIn) << label;
            EXPECT_EQ(1, FinishBackupReadBack(&back)) << label;
            EXPECT_EQ("", FirstDifference(BlockBytes(picture), want, c.width, c.height)) << label;
            FreePackedDib(picture);
        }
    }
}

// The read-back's pieces on their own: after each request the top rows it
// asked for and the rest of their piece are the file's, and the rows below
// are not touched yet; the end reads the rest. A file cut short reads back
// what it holds and answers 0 at the end; one that is not there, nothing.
TEST(FastPathsReduce, BackupReadBackGoesDownInPieces)
{
    PrivateTempFolder temp("pieces");
    const struct {
        const char *label;
        int width, height, pieceRows;
        std::vector<int> asks;
        DWORD cut;   // bytes missing from the file's end
    } cases[] = {
        {"rows one at a time", 5, 7, 1, {1, 2, 3, 4, 5, 6, 7}, 0},
        {"pieces of three, asked one by one", 5, 7, 3, {1, 2, 3, 4, 7}, 0},
        {"a request past its piece", 6, 9, 2, {1, 7, 8}, 0},
        {"asked for nothing, all at the end", 4, 4, 1, {}, 0},
        {"asked twice for the same rows", 3, 5, 1, {2, 2, 1}, 0},
        {"a file cut short in its top row", 5, 7, 2, {1, 4}, 2},
    };
    for (const auto &c : cases) {
        PackedDib *picture = NewRandomDib(c.width, c.height, 31);
        std::vector<unsigned char> original = BlockBytes(picture);
        int stride = DibStride(24, c.width);
        DWORD size = PackedDibSize(picture), start = size - (DWORD)(c.height * stride);
        std::string path = temp.folder + "\\pieces.pix";
        ASSERT_TRUE(WriteFileBytes(path, picture, size - c.cut)) << c.label;
        memset(picture, 0xA5, size);
        BackupReadBack back;
        ASSERT_EQ(1, OpenBackupReadBack(path.c_str(), picture, size, c.height, stride, &back))
            << c.label;
        back.pieceBytes = (DWORD)(c.pieceRows * stride);
        for (int rows : c.asks) {
            ReadBackRows(&back, rows);
            DWORD from = start + (DWORD)((c.height - back.rowsIn) * stride);
            std::string at = std::string(c.label) + ", after asking for " + std::to_string(rows);
            EXPECT_GE(back.rowsIn, rows) << at;
            for (DWORD i = 0; i < size; i++) {
                BYTE expected = i >= from && i < size - c.cut ? original[i] : (BYTE)0xA5;
                if (c.cut && i >= from)
                    expected = picture[i];   // a short piece: no promise for what it read
                ASSERT_EQ(expected, picture[i]) << at << ", byte " << i << " of " << size;
            }
        }
        EXPECT_EQ(c.cut ? 0 : 1, FinishBackupReadBack(&back)) << c.label;
        if (!c.cut) {
            EXPECT_TRUE(BlockBytes(picture) == original) << c.label;
        }
        FreePackedDib(picture);
    }
    BackupReadBack back;
    std::vector<BYTE> block(64, 0xA5);
    EXPECT_EQ(0, OpenBackupReadBack((temp.folder + "\\none.pix").c_str(), block.data(), 64, 1, 24,
                                    &back));
    ReadBackRows(&back, 1);
    EXPECT_EQ(0, FinishBackupReadBack(&back));
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](BYTE b) { return b == 0xA5; }));
}

// The whole routine: the backup made and taken back, the picture in its
// rectangle, no file left; and what it refuses, untouched.
TEST(FastPathsReduce, ReduceIntoImageLeavesNoFileAndRefusesWhatDoesNotFit)
{
    PrivateTempFolder temp("inimage");
    for (const InImageCase &c : {PageCase(640, 480, 12), PageCase(37, 23, 1)}) {
        for (const BYTE *fill : fills) {
            std::string label = Label(c) + FillName(fill);
            PackedDib *picture = NewRandomDib(c.width, c.height, 77);
            std::vector<unsigned char> want = PictureInPlace(picture, c, fill);
            EXPECT_EQ(1, ReduceIntoImage(picture, c.dstWidth, c.dstHeight, c.x, c.y, fill)) << label;
            EXPECT_EQ("", FirstDifference(BlockBytes(picture), want, c.width, c.height)) << label;
            FreePackedDib(picture);
        }
    }
    const struct {
        InImageCase c;
        const char *why;
    } refused[] = {
        {{37, 23, 13, 7, 25, 0}, "past the right edge"},
        {{37, 23, 13, 7, 0, 17}, "past the bottom"},
        {{37, 23, 13, 7, -1, 0}, "left of the picture"},
        {{37, 23, 37, 7, 0, 0}, "the width does not shrink"},
        {{37, 23, 13, 23, 0, 0}, "the height does not shrink"},
        {{37, 23, 0, 7, 0, 0}, "no columns"},
        {{37, 23, 13, 0, 0, 0}, "no rows"},
        {PageCase(30000, 200, 12), "too wide for the one pass"},
    };
    for (const auto &r : refused) {
        PackedDib *picture = NewRandomDib(r.c.width, r.c.height, 78);
        std::vector<unsigned char> before = BlockBytes(picture);
        EXPECT_EQ(0, FitsReductionInImage(picture, r.c.dstWidth, r.c.dstHeight, r.c.x, r.c.y))
            << r.why;
        EXPECT_EQ(0, ReduceIntoImage(picture, r.c.dstWidth, r.c.dstHeight, r.c.x, r.c.y, &marker))
            << r.why;
        EXPECT_TRUE(BlockBytes(picture) == before) << r.why << ": the picture changed";
        FreePackedDib(picture);
    }
    // Only the header is read: the 24 MP page's geometry without its pixels.
    BITMAPINFOHEADER header;
    SetDibHeader(&header, 6000, 4000, 24);
    EXPECT_EQ(1, FitsReductionInImage((const PackedDib *)&header, 2988, 1988, 3000, 12))
        << "the 24 MP page";
    EXPECT_TRUE(ListFolder(temp.folder).empty()) << "a backup file was left";
}
