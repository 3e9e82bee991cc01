// The page backgrounds through the rows in memory (whole blocks, four or
// sixteen bytes at a time) against the plain per-row version: every row
// read into a buffer, each of its 3 x width bytes changed, the row written
// back. Random images of odd widths keep their row padding; images fenced by
// inaccessible pages show any access past the pixels.
#include "calendar/page_parts.h"
#include "settings/settings.h"
#include "raster/simd.h"
#include "tests/support/guarded_dib.h"
#include "tests/support/random_images.h"
#include <gtest/gtest.h>
#include <string.h>
#include <vector>

// The rows through ReadRow and WriteRow, each of their bytes through `change`.
static std::vector<unsigned char> PlainBackground(const PackedDib *dib, BYTE (*change)(BYTE))
{
    std::vector<unsigned char> copy = BlockBytes(dib);
    PackedDib *image = copy.data();
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(image, &width, &height, &bitCount);
    std::vector<BYTE> row(3 * (size_t)width + 100);
    for (int y = 0; y < height; y++) {
        ReadRow(image, y, 0, width - 1, row.data());
        for (int i = 0; i < 3 * width; i++)
            row[i] = change(row[i]);
        WriteRow(image, y, 0, width - 1, row.data());
    }
    return copy;
}

static BYTE Lightened(BYTE b)
{
    return (BYTE)(128 + b / 2);
}

static BYTE White(BYTE)
{
    return 255;
}

static std::vector<int> KernelSets()
{
    std::vector<int> sets = {0};
    if (ProcessorHasSse2())
        sets.push_back(1);
    return sets;
}

struct PageSize {
    int width, height;
};

// Widths around multiples of four pixels and of sixteen bytes, with and
// without row padding, single rows and columns, and a short panorama.
static const PageSize pageSizes[] = {
    {1, 1},  {1, 23}, {2, 3},  {3, 23}, {4, 23},  {5, 23},  {7, 2},      {8, 3},
    {9, 5},  {12, 4}, {13, 4}, {16, 3}, {17, 3},  {21, 2},  {37, 23},    {40, 7},
    {640, 3}, {40000, 2},
};

TEST(FastPathsPages, BackgroundsMatchThePlainRows)
{
    SetDefaultSettings(&calendarSettings);
    unsigned seed = 1;
    for (const PageSize &s : pageSizes) {
        char label[64];
        snprintf(label, sizeof label, "%dx%d", s.width, s.height);
        PackedDib *dib = NewRandomDib(s.width, s.height, seed++);
        std::vector<unsigned char> want = PlainBackground(dib, Lightened);
        PageGeometry g;
        WorkOutGeometry(dib, 8, calendarSettings.margin, &g);
        LightenPage(dib, &g);
        EXPECT_EQ("", FirstDifference(BlockBytes(dib), want, s.width, s.height))
            << label << ", lightened";

        FillRandomPixels(dib, seed++);
        want = PlainBackground(dib, White);
        std::vector<BYTE> row(3 * (size_t)s.width + 100);
        PaintWhitePage(dib, &g, row.data());
        EXPECT_EQ("", FirstDifference(BlockBytes(dib), want, s.width, s.height))
            << label << ", white page";
        FreePackedDib(dib);
    }
}

// Spans of every length up to a few vectors, at every alignment; the bytes
// around the span keep their marker.
TEST(FastPathsPages, LighteningKernelsMatchByteForByte)
{
    for (int sse2 : KernelSets()) {
        for (DWORD count = 0; count <= 70; count++) {
            for (DWORD offset = 0; offset < 4; offset++) {
                std::vector<BYTE> bytes(count + 24, 0xCC), want;
                for (DWORD i = 0; i < count; i++)
                    bytes[offset + i] = (BYTE)(i * 37 + count * 11 + offset);
                want = bytes;
                for (DWORD i = 0; i < count; i++)
                    want[offset + i] = Lightened(want[offset + i]);
                LightenBytes(bytes.data() + offset, count, sse2);
                EXPECT_TRUE(bytes == want) << count << " bytes at offset " << offset
                                           << (sse2 ? " (SSE2)" : " (plain)");
            }
        }
    }
}

// Pixel blocks that end where an inaccessible page begins.
TEST(FastPathsPages, GuardedBackgroundsStayInside)
{
    SetDefaultSettings(&calendarSettings);
    const PageSize sizes[] = {{4, 3}, {16, 5}, {36, 7}, {1152, 4}, {5, 3}, {1, 9}};
    for (const PageSize &s : sizes) {
        GuardedBlock block;
        ASSERT_TRUE(AllocGuardedDib(&block, s.width, s.height, 24, 0x35));
        FillRandomPixels(block.data, s.width + s.height);
        std::vector<unsigned char> want = PlainBackground(block.data, Lightened);
        PageGeometry g;
        WorkOutGeometry(block.data, 8, calendarSettings.margin, &g);
        LightenPage(block.data, &g);
        EXPECT_EQ("", FirstDifference(BlockBytes(block.data), want, s.width, s.height))
            << s.width << "x" << s.height;
        want = PlainBackground(block.data, White);
        std::vector<BYTE> row(3 * (size_t)s.width + 100);
        PaintWhitePage(block.data, &g, row.data());
        EXPECT_EQ("", FirstDifference(BlockBytes(block.data), want, s.width, s.height))
            << s.width << "x" << s.height << ", white";
        FreeGuarded(&block);
    }
}

// The paste through the explicit geometry against the row copies of the
// plain forms, at offsets that clip on every side.
TEST(FastPathsPages, PasteMatchesThePlainRows)
{
    PackedDib *picture = NewRandomDib(13, 7, 5);
    const POINT offsets[] = {{0, 0}, {3, 2}, {-4, -3}, {30, 20}, {-13, 0}, {0, -7},
                             {36, 22}, {-12, -6}, {25, 17}, {37, 0}};
    for (const POINT &at : offsets) {
        PackedDib *page = NewRandomDib(37, 23, at.x * 31 + at.y + 100);
        std::vector<unsigned char> want = BlockBytes(page);
        std::vector<BYTE> row(3 * 13 + 100);
        for (int i = 0; i < 7; i++) {
            ReadRow(picture, i, 0, 12, row.data());
            WriteRow(want.data(), at.y + i, at.x, at.x + 12, row.data());
        }
        PasteDib(page, picture, at.x, at.y, row.data());
        EXPECT_EQ("", FirstDifference(BlockBytes(page), want, 37, 23))
            << "at (" << at.x << ", " << at.y << ")";
        FreePackedDib(page);
    }
    FreePackedDib(picture);
}

// Hosts may call with a stack aligned to 4 bytes only: each SSE2 kernel is
// called here with the stack at every 4-byte offset from a 16-byte boundary
// and must neither fault nor change its result.
struct ShiftedCall {
    const void *function;
    DWORD arguments[4];
    DWORD shift;
};

static void CallWithShiftedStack(ShiftedCall *call)
{
    asm volatile("movl %%esp, %%edi\n\t"
                 "andl $-16, %%esp\n\t"
                 "subl 20(%0), %%esp\n\t"
                 "pushl 16(%0)\n\t"
                 "pushl 12(%0)\n\t"
                 "pushl 8(%0)\n\t"
                 "pushl 4(%0)\n\t"
                 "call *(%0)\n\t"
                 "movl %%edi, %%esp\n\t"
                 :
                 : "b"(call)
                 : "eax", "ecx", "edx", "edi", "memory", "cc");
}

TEST(FastPathsPages, KernelsRunOnAnyStackAlignment)
{
    if (!ProcessorHasSse2())
        GTEST_SKIP() << "no SSE2 on this processor";
    for (DWORD shift = 0; shift < 16; shift += 4) {
        std::vector<BYTE> bytes(100), want(100), other(100);
        for (int i = 0; i < 100; i++) {
            bytes[i] = (BYTE)(i * 29);
            other[i] = (BYTE)(i * 53 + 7);
        }
        want = bytes;
        for (int i = 0; i < 90; i++)
            want[i] = Lightened(want[i]);
        ShiftedCall lighten = {(const void *)LightenBytesSse2,
                               {(DWORD)(size_t)bytes.data(), 90, 0, 0}, shift};
        CallWithShiftedStack(&lighten);
        EXPECT_TRUE(bytes == want) << "lightening, stack shifted by " << shift;

        for (int i = 0; i < 90; i++)
            want[i] = (BYTE)((bytes[i] + other[i]) / 2);
        ShiftedCall mean = {(const void *)MeanOfSpansSse2,
                            {(DWORD)(size_t)bytes.data(), (DWORD)(size_t)bytes.data(),
                             (DWORD)(size_t)other.data(), 90},
                            shift};
        CallWithShiftedStack(&mean);
        EXPECT_TRUE(bytes == want) << "mean of spans, stack shifted by " << shift;

        // Ten pairs of pixels (60 bytes) plus the pixel after them.
        std::vector<BYTE> row(other.begin(), other.begin() + 66), pairs = row;
        for (int t = 0; t < 10; t++)
            for (int k = 0; k < 3; k++)
                pairs[3 * t + k] = (BYTE)((row[6 * t + k] + row[6 * t + 3 + k]) / 2);
        ShiftedCall average = {(const void *)AveragePairsSse2,
                               {(DWORD)(size_t)row.data(), (DWORD)(size_t)row.data(), 10, 0},
                               shift};
        CallWithShiftedStack(&average);
        // The kernel takes pairs four at a time while a pair follows: 8 of 10.
        for (int i = 0; i < 24; i++)
            EXPECT_EQ(pairs[i], row[i]) << "pairs, byte " << i << ", stack shifted by " << shift;

        // Fourteen 2 x 2 blocks: each row's pair mean first, then the two
        // halved. The kernel takes six at a time while a pair follows: 12 of 14.
        std::vector<BYTE> upper(other.begin(), other.begin() + 90), lower(90), blocks(48, 0xCC);
        for (int i = 0; i < 90; i++)
            lower[i] = (BYTE)(i * 97 + shift);
        std::vector<BYTE> wantBlocks = blocks;
        for (int t = 0; t < 12; t++)
            for (int k = 0; k < 3; k++) {
                int a = (upper[6 * t + k] + upper[6 * t + 3 + k]) / 2;
                int b = (lower[6 * t + k] + lower[6 * t + 3 + k]) / 2;
                wantBlocks[3 * t + k] = (BYTE)((a + b) / 2);
            }
        ShiftedCall block = {(const void *)AverageBlocksSse2,
                             {(DWORD)(size_t)blocks.data(), (DWORD)(size_t)upper.data(),
                              (DWORD)(size_t)lower.data(), 14},
                             shift};
        CallWithShiftedStack(&block);
        for (int i = 0; i < 36; i++)
            EXPECT_EQ(wantBlocks[i], blocks[i])
                << "blocks, byte " << i << ", stack shifted by " << shift;
    }
}

// The white page around a pasted picture: every pixel outside the
// rectangle white through the plain pixel calls, the rectangle's pixels and
// every padding byte as they were. Rectangles empty, whole, at each edge and
// one pixel large; the images fenced by inaccessible pages.
TEST(FastPathsPages, WhiteAroundThePictureKeepsItsRectangle)
{
    const PageSize sizes[] = {{1, 1}, {5, 3}, {16, 5}, {37, 23}, {40, 7}, {1152, 4}};
    unsigned seed = 900;
    for (const PageSize &s : sizes) {
        const RECT keeps[] = {
            {0, 0, 0, 0},
            {0, 0, s.width, s.height},
            {s.width / 2, 0, s.width, s.height / 2 + 1},
            {0, s.height / 2, s.width / 2 + 1, s.height},
            {s.width - 1, s.height - 1, s.width, s.height},
            {s.width / 3, s.height / 3, s.width / 3 + 1, s.height / 3 + 1},
            {s.width / 2, s.height, s.width, s.height},   // no rows: keeps nothing
        };
        for (const RECT &keep : keeps) {
            char label[96];
            snprintf(label, sizeof label, "%dx%d around (%ld, %ld)-(%ld, %ld)", s.width, s.height,
                     keep.left, keep.top, keep.right, keep.bottom);
            GuardedBlock block;
            ASSERT_TRUE(AllocGuardedDib(&block, s.width, s.height, 24, 0x35)) << label;
            FillRandomPixels(block.data, seed++);
            std::vector<unsigned char> want = BlockBytes(block.data);
            for (int y = 0; y < s.height; y++)
                for (int x = 0; x < s.width; x++)
                    if (!(x >= keep.left && x < keep.right && y >= keep.top && y < keep.bottom))
                        PutPixelRgb(want.data(), x, y, 255, 255, 255);
            FillPixelBytesAround(block.data, s.width, s.height, DibStride(24, s.width), &keep, 255);
            EXPECT_EQ("", FirstDifference(BlockBytes(block.data), want, s.width, s.height))
                << label;
            FreeGuarded(&block);
        }
    }
}
