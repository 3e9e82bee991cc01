// The picture reduction: its averaging and sampling against worked examples
// and against a plain area-average reference, the source coming back byte for
// byte, the backup file and the wait cursor, wide pictures, the ways the
// scaling can fail to start, and a read-back that fails after it ran.
#include "raster/reduce.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

static int CursorDisplayCount()
{
    int count = ShowCursor(FALSE) + 1;
    ShowCursor(TRUE);
    return count;
}

class Reduce : public testing::Test {
protected:
    PrivateTempFolder temp{"reduce"};
    void TearDown() override
    {
        std::vector<std::string> left = ListFolder(temp.folder);
        EXPECT_TRUE(left.empty()) << "a backup file was left: " << (left.empty() ? "" : left[0]);
    }
};

struct RedCase {
    const char *label;
    int srcWidth, srcHeight;
    std::vector<int> srcReds;   // row-major, top row first
    int dstWidth, dstHeight;
    std::vector<int> wantReds;
};

TEST_F(Reduce, WorkedExamplesAverageAndRepeat)
{
    const RedCase cases[] = {
        {"4x1 to 2x1", 4, 1, {10, 20, 30, 40}, 2, 1, {20, 40}},
        {"10 wide to 4 groups 3, 3, 3, 1", 10, 1, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 4, 1,
         {10, 40, 70, 90}},
        {"to width 1 takes the row average", 5, 2, {10, 20, 30, 40, 51, 1, 2, 3, 4, 6}, 1, 2,
         {30, 3}},
        {"2x1 enlarged to 4x1", 2, 1, {7, 9}, 4, 1, {7, 7, 7, 9}},
        {"1 and 2 average to 1", 2, 1, {1, 2}, 1, 1, {1}},
        {"equal sizes copy", 3, 2, {5, 6, 7, 8, 9, 10}, 3, 2, {5, 6, 7, 8, 9, 10}},
        {"1x4 to 1x2 down the column", 1, 4, {10, 20, 30, 40}, 1, 2, {20, 40}},
        {"rows averaged before columns", 2, 2, {1, 2, 1, 4}, 1, 1, {1}},
        {"3x3 to 2x2", 3, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}, 2, 2, {30, 45, 75, 90}},
        {"1x1 enlarged to 3x2", 1, 1, {77}, 3, 2, {77, 77, 77, 77, 77, 77}},
        {"1x3 enlarged to 1x5 takes lower rows", 1, 3, {1, 2, 3}, 1, 5, {1, 1, 2, 2, 3}},
    };
    for (const RedCase &c : cases) {
        Picture src = {c.srcWidth, c.srcHeight, {}};
        for (int red : c.srcReds)
            src.pixels.push_back({red, 200, 100});
        PackedDib *source = NewDib(src);
        PackedDib *dst = AllocPackedDib(c.dstWidth, c.dstHeight, 24);
        FillPixels(dst, 0xCC);
        EXPECT_EQ(1, ResizeImage(dst, source)) << c.label;
        Picture got = DibPicture(dst);
        std::vector<int> reds;
        for (const Rgb &pixel : got.pixels)
            reds.push_back(pixel.red);
        EXPECT_EQ(c.wantReds, reds) << c.label;
        for (const Rgb &pixel : got.pixels)
            EXPECT_TRUE(pixel.green == 200 && pixel.blue == 100) << c.label << " " << ToText(pixel);
        FreePackedDib(dst);
        FreePackedDib(source);
    }
}

struct SizeCase {
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

// Each case's reduced copy against the area-average reference, and the
// source given back byte for byte.
static void ExpectReferenceCopies(const SizeCase *cases, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        const SizeCase &c = cases[i];
        char label[64];
        snprintf(label, sizeof label, "%dx%d to %dx%d", c.srcWidth, c.srcHeight, c.dstWidth,
                 c.dstHeight);
        Picture src = MakePicture(c.srcWidth, c.srcHeight, StripedPattern);
        PackedDib *source = NewDib(src);
        std::vector<unsigned char> before = DibBytes(source);
        PackedDib *copy = MakeReducedCopy(source, c.dstWidth, c.dstHeight);
        EXPECT_TRUE(copy != NULL) << label;
        if (copy) {
            EXPECT_EQ("", FirstDifference(DibPicture(copy),
                                          ReferenceResize(src, c.dstWidth, c.dstHeight)))
                << label;
        }
        EXPECT_TRUE(DibBytes(source) == before) << label << ": source not restored byte for byte";
        FreePackedDib(copy);
        FreePackedDib(source);
    }
}

TEST_F(Reduce, MatchesAreaAverageAndRestoresSource)
{
    const SizeCase cases[] = {
        {37, 23, 13, 7},   {37, 23, 37, 5},   {37, 23, 5, 23},   {37, 23, 50, 30},
        {37, 23, 50, 10},  {37, 23, 10, 40},  {37, 23, 1, 1},    {37, 23, 37, 23},
        {37, 23, 36, 22},  {1, 23, 1, 4},     {23, 1, 4, 1},     {640, 480, 308, 228},
    };
    ExpectReferenceCopies(cases, sizeof cases / sizeof cases[0]);
}

// Rows wider than the fixed 100,000-byte working rows, source and destination.
TEST_F(Reduce, PanoramasGetWideEnoughRows)
{
    const SizeCase cases[] = {
        {40000, 3, 400, 2},
        {40000, 5, 19988, 2},
        {40000, 2, 35000, 1},
        {20, 2, 34000, 3},
    };
    ExpectReferenceCopies(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(Reduce, EmptyAndNegativeSizes)
{
    struct Case {
        const char *label;
        int width, height;
        bool wantCopy;
    } cases[] = {
        {"width 0", 0, 5, true},   {"height 0", 5, 0, true},    {"both 0", 0, 0, true},
        {"width -1", -1, 5, false}, {"height -3", 5, -3, false},
    };
    Picture src = MakePicture(37, 23, StripedPattern);
    PackedDib *source = NewDib(src);
    std::vector<unsigned char> before = DibBytes(source);
    for (const Case &c : cases) {
        PackedDib *copy = MakeReducedCopy(source, c.width, c.height);
        EXPECT_EQ(c.wantCopy, copy != NULL) << c.label;
        if (copy) {
            EXPECT_EQ(40u, PackedDibSize(copy)) << c.label << ": an image without pixels";
        }
        EXPECT_TRUE(DibBytes(source) == before) << c.label << ": source changed";
        FreePackedDib(copy);
    }
    FreePackedDib(source);
}

TEST_F(Reduce, WaitCursorIsPutBack)
{
    HCURSOR cross = LoadCursor(NULL, IDC_CROSS);
    HCURSOR before = SetCursor(cross);
    int count = CursorDisplayCount();
    Picture src = MakePicture(37, 23, StripedPattern);
    PackedDib *source = NewDib(src);
    PackedDib *dst = AllocPackedDib(13, 7, 24);
    EXPECT_EQ(1, ResizeImage(dst, source));
    EXPECT_EQ(cross, GetCursor());
    EXPECT_EQ(count, CursorDisplayCount());
    FreePackedDib(dst);
    FreePackedDib(source);
    SetCursor(before);
}

TEST_F(Reduce, NullImagesAreRefused)
{
    Picture src = MakePicture(5, 4, StripedPattern);
    PackedDib *source = NewDib(src);
    PackedDib *dst = AllocPackedDib(3, 2, 24);
    FillPixels(dst, 0xCC);
    std::vector<unsigned char> dstBefore = DibBytes(dst);
    EXPECT_EQ(0, ResizeImage(NULL, source));
    EXPECT_EQ(0, ResizeImage(dst, NULL));
    EXPECT_TRUE(DibBytes(dst) == dstBefore);
    EXPECT_TRUE(MakeReducedCopy(NULL, 3, 2) == NULL);
    FreePackedDib(dst);
    FreePackedDib(source);
}

// With no temporary folder to hold the backup nothing may start: source,
// destination and cursor stay as they are, and no copy is handed out.
TEST_F(Reduce, MissingTempFolderStartsNothing)
{
    RedirectTempFolder(temp.folder + "missing\\");
    HCURSOR cross = LoadCursor(NULL, IDC_CROSS);
    HCURSOR before = SetCursor(cross);
    int count = CursorDisplayCount();
    Picture src = MakePicture(37, 23, StripedPattern);
    PackedDib *source = NewDib(src);
    std::vector<unsigned char> srcBefore = DibBytes(source);
    PackedDib *dst = AllocPackedDib(13, 7, 24);
    FillPixels(dst, 0xCC);
    std::vector<unsigned char> dstBefore = DibBytes(dst);

    EXPECT_EQ(0, ResizeImage(dst, source));
    EXPECT_TRUE(DibBytes(dst) == dstBefore) << "destination touched";
    EXPECT_TRUE(DibBytes(source) == srcBefore) << "source touched";
    EXPECT_EQ(cross, GetCursor());
    EXPECT_EQ(count, CursorDisplayCount());
    EXPECT_TRUE(MakeReducedCopy(source, 13, 7) == NULL) << "a black copy was handed out";

    FreePackedDib(dst);
    FreePackedDib(source);
    SetCursor(before);
    RedirectTempFolder(temp.folder);
}

// A source whose last bytes cannot be read gives a short backup: the source
// must not be averaged then, since it could never be put back.
TEST_F(Reduce, ShortBackupLeavesSourceAlone)
{
    const SIZE_T reserved = 1 << 20;
    BYTE *region = (BYTE *)VirtualAlloc(NULL, reserved, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_TRUE(region != NULL);
    ASSERT_TRUE(VirtualAlloc(region, 4096, MEM_COMMIT, PAGE_READWRITE) != NULL);
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = 100;
    header.biHeight = 1000;     // 300,040 bytes claimed, 4,096 readable
    header.biPlanes = 1;
    header.biBitCount = 24;
    memcpy(region, &header, sizeof header);
    for (int i = 40; i < 4096; i++)
        region[i] = (BYTE)(i * 7);
    std::vector<unsigned char> before(region, region + 4096);
    PackedDib *dst = AllocPackedDib(10, 10, 24);
    FillPixels(dst, 0xCC);
    std::vector<unsigned char> dstBefore = DibBytes(dst);

    EXPECT_EQ(0, ResizeImage(dst, region));
    EXPECT_TRUE(std::vector<unsigned char>(region, region + 4096) == before) << "source touched";
    EXPECT_TRUE(DibBytes(dst) == dstBefore) << "destination touched";
    EXPECT_TRUE(MakeReducedCopy(region, 10, 10) == NULL) << "a copy that was never scaled";

    FreePackedDib(dst);
    VirtualFree(region, 0, MEM_RELEASE);
}

// A copy of the picture whose pixel block starts in read-only memory. Only
// the height shrinks in the cases below, so the scaling writes nothing but
// the top rows, which lie at the end of the block, past the read-only page:
// it runs, and then the backup cannot be read back over the source.
static BYTE *NewReadBackTrap(const Picture &picture)
{
    PackedDib *image = NewDib(picture);
    DWORD size = PackedDibSize(image);
    BYTE *region = (BYTE *)VirtualAlloc(NULL, size, MEM_COMMIT, PAGE_READWRITE);
    if (region)
        memcpy(region, image, size);
    FreePackedDib(image);
    DWORD old;
    if (region && !VirtualProtect(region, 4096, PAGE_READONLY, &old)) {
        VirtualFree(region, 0, MEM_RELEASE);
        return NULL;
    }
    return region;
}

// A read-back that fails after the scaling ran leaves a complete reduced
// picture: ResizeImage reports that the scaling ran, and MakeReducedCopy
// hands the copy out rather than a page without its picture.
TEST_F(Reduce, FailedReadBackKeepsTheFinishedCopy)
{
    const Picture src = MakePicture(100, 100, StripedPattern);
    const int width = 100, height = 10;   // written rows: 27,040 bytes on
    const Picture want = ReferenceResize(src, width, height);
    PackedDib *image = NewDib(src);
    const std::vector<unsigned char> original = DibBytes(image);
    FreePackedDib(image);
    struct Case {
        const char *label;
        PackedDib *(*reduce)(PackedDib *source, int width, int height);
    } cases[] = {
        {"ResizeImage",
         [](PackedDib *source, int w, int h) {
             PackedDib *dst = AllocPackedDib(w, h, 24);
             FillPixels(dst, 0xCC);
             if (ResizeImage(dst, source) != 1) {
                 FreePackedDib(dst);
                 return (PackedDib *)NULL;
             }
             return dst;
         }},
        {"MakeReducedCopy", MakeReducedCopy},
    };
    for (const Case &c : cases) {
        BYTE *trap = NewReadBackTrap(src);
        ASSERT_TRUE(trap != NULL) << c.label;
        PackedDib *copy = c.reduce(trap, width, height);
        ASSERT_TRUE(copy != NULL) << c.label << ": the finished picture was thrown away";
        EXPECT_EQ("", FirstDifference(DibPicture(copy), want)) << c.label;
        EXPECT_FALSE(DibBytes(trap) == original) << c.label << ": the read-back did not fail";
        FreePackedDib(copy);
        VirtualFree(trap, 0, MEM_RELEASE);
    }
}
