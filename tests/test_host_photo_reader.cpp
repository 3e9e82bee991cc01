// The photo readers as the year uses them: each photo comes out as the
// plain read and fit make it, in the order asked for, decoded once, never
// more than the room allows in hand, and a photo that cannot be read is
// told at its own place while the others stay as they are. And the probe
// of a JPEG reads its header alone.
#include "host/pictures/picture_formats.h"
#include "host/pictures/image_io.h"
#include "host/page/paper.h"
#include "host/page/photo_reader.h"
#include "tests/support/host_files.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Bytes(HGLOBAL block)
{
    std::vector<BYTE> bytes;
    if (!block)
        return bytes;
    const BYTE *at = (const BYTE *)GlobalLock(block);
    bytes.assign(at, at + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// The photo as the painter had it before the readers: read, then fitted.
std::vector<BYTE> SerialPhoto(const std::string &path, const PageChoices *page)
{
    HGLOBAL image = ReadImageFile(Wide(path).c_str());
    HGLOBAL fitted = image ? PhotoForPage(image, page, 0) : NULL;
    std::vector<BYTE> bytes = Bytes(fitted);
    if (fitted)
        GlobalFree(fitted);
    return bytes;
}

bool Truncate(const std::string &path)
{
    std::vector<unsigned char> whole = ReadFileBytes(path);
    return WriteFileBytes(path, whole.data(), whole.size() / 2);
}

class HostPhotoReader : public testing::Test {
protected:
    std::string folder;
    std::vector<std::string> names;
    std::vector<std::wstring> wide;
    std::vector<const wchar_t *> photos;
    void SetUp() override { folder = MakeTempFolder("reader"); }
    void TearDown() override { RemoveFolder(folder); }
    // count photos of odd, growing sizes in turns of JPEG, PNG and BMP.
    void MakePhotos(int count)
    {
        static const int formats[] = {ImageJpeg, ImagePng, ImageBmp};
        static const char *extensions[] = {"jpg", "png", "bmp"};
        for (int i = 0; i < count; i++) {
            char name[32];
            sprintf(name, "p%02d.%s", i, extensions[i % 3]);
            names.push_back(folder + name);
            ASSERT_TRUE(WriteTintedPhoto(names.back(), 97 + 13 * i, 61 + 7 * i, formats[i % 3], i)) << name;
        }
        for (const std::string &name : names)
            wide.push_back(Wide(name));
        for (const std::wstring &name : wide)
            photos.push_back(name.c_str());
    }
};

TEST_F(HostPhotoReader, PhotosComeOutAsTheSerialReadMakesThem)
{
    MakePhotos(12);
    PageChoices asIs = {}, fitted = {}, paper = {};
    fitted.fitWidth = 120;
    fitted.fitHeight = 80;
    paper.paperShort = 1480;   // A5
    paper.paperLong = 2100;
    paper.dpi = 50;
    const struct { const char *label; const PageChoices *page; int ahead; } cases[] = {
        {"as they are, two ahead", &asIs, 2},
        {"fitted, one ahead", &fitted, 1},
        {"fitted, two ahead", &fitted, 2},
        {"on A5 paper, two ahead", &paper, 2},
    };
    for (const auto &c : cases) {
        PhotoReader reader;
        ASSERT_TRUE(StartPhotoReader(&reader, photos.data(), 12, c.page, c.ahead)) << c.label;
        for (int i = 0; i < 12; i++) {
            int state = 0;
            const char *why = NULL;
            HGLOBAL photo = TakePhoto(&reader, i, &state, &why);
            EXPECT_EQ(PhotoReady, state) << c.label << ", photo " << i << ": " << why;
            EXPECT_TRUE(Bytes(photo) == SerialPhoto(names[i], c.page)) << c.label << ", photo " << i;
            // Never more photos started than taken and in hand.
            EXPECT_LE(reader.started, i + 1 + c.ahead) << c.label << ", after photo " << i;
            if (photo)
                GlobalFree(photo);
        }
        EXPECT_EQ(12, reader.decodes) << c.label;
        StopPhotoReader(&reader);
    }
}

// The photo that cannot be read is told at its own index with the plain
// read's reason, whichever of the broken ones was decoded first; the ones
// before it come out whole, and a stop with photos left in hand frees them.
TEST_F(HostPhotoReader, AnUnreadablePhotoIsToldAtItsOwnPlace)
{
    MakePhotos(12);
    ASSERT_TRUE(Truncate(names[6]));   // a BMP cut in half
    ASSERT_TRUE(WriteFileBytes(names[7], "not a picture", 13));
    const struct { const char *label; int index; int state; const char *why; } cases[] = {
        {"whole photo before", 5, PhotoReady, ""},
        {"cut in half", 6, PhotoUnreadable, "truncated"},
        {"not a picture", 7, PhotoUnreadable, "not a picture"},
        {"whole photo after", 8, PhotoReady, ""},
    };
    PageChoices page = {};
    for (int ahead = 1; ahead <= MaxPhotosAhead; ahead++) {
        PhotoReader reader;
        ASSERT_TRUE(StartPhotoReader(&reader, photos.data(), 12, &page, ahead));
        for (int i = 0; i < 5; i++) {
            int state = 0;
            const char *why = NULL;
            HGLOBAL photo = TakePhoto(&reader, i, &state, &why);
            EXPECT_EQ(PhotoReady, state) << "photo " << i;
            if (photo)
                GlobalFree(photo);
        }
        for (const auto &c : cases) {
            int state = 0;
            const char *why = NULL;
            HGLOBAL photo = TakePhoto(&reader, c.index, &state, &why);
            EXPECT_EQ(c.state, state) << c.label << ", " << ahead << " ahead";
            EXPECT_EQ(c.state == PhotoReady, photo != NULL) << c.label;
            if (c.state != PhotoReady) {
                EXPECT_STREQ(c.why, why) << c.label;
            }
            if (photo)
                GlobalFree(photo);
        }
        StopPhotoReader(&reader);   // photos 9-11 may be in hand
    }
}

// The one photo of every month is one photo to the readers: decoded once.
// A stop at once ends workers that wait for room.
TEST_F(HostPhotoReader, OnePhotoIsDecodedOnceAndAStopEndsTheWait)
{
    MakePhotos(3);
    PageChoices page = {};
    const struct { const char *label; int count, taken, decodedAtMost; } cases[] = {
        {"one photo for every month", 1, 1, 1},
        {"stopped before any is taken", 3, 0, MaxPhotosAhead},
    };
    for (const auto &c : cases) {
        PhotoReader reader;
        ASSERT_TRUE(StartPhotoReader(&reader, photos.data(), c.count, &page, MaxPhotosAhead)) << c.label;
        for (int i = 0; i < c.taken; i++) {
            int state = 0;
            const char *why = NULL;
            HGLOBAL photo = TakePhoto(&reader, i, &state, &why);
            EXPECT_EQ(PhotoReady, state) << c.label;
            if (photo)
                GlobalFree(photo);
        }
        StopPhotoReader(&reader);
        EXPECT_LE(reader.decodes, c.decodedAtMost) << c.label;
    }
}

// Each photo in hand counts twice its picture (the decoder's own beside
// the DIB) against the readers' budget, never fewer than one nor more than
// the readers take; a process with the 4 GB of a large-address-aware one
// on a 64-bit system holds twice the budget.
TEST(HostPhotoReaderRoom, EachPhotoInHandCountsTwoPicturesAgainstTheBudget)
{
    const ULONGLONG small = ReaderBudgetFor(2ull << 30), large = ReaderBudgetFor(4ull << 30);
    EXPECT_EQ(small, 640ull << 20);
    EXPECT_EQ(large, 1280ull << 20);
    EXPECT_EQ(ReaderBudgetFor(3ull << 30), large) << "a 3 GB space (a 32-bit system's /3GB)";
    EXPECT_EQ(ReaderBudgetFor(0), small) << "a space the system did not state";
    const struct { const char *label; int width, height, inSmall, inLarge; } cases[] = {
        {"small", 640, 480, MaxPhotosAhead, MaxPhotosAhead},
        {"24 MP", 6000, 4000, 4, 8},
        {"44 MP", 8100, 5400, 2, 5},
        {"48 MP", 8000, 6000, 2, 4},
        {"just under 56 MP", 9300, 6000, 2, 4},
        {"just over 56 MP", 9400, 6000, 1, 3},
        {"the largest read", 12000, 10000, 1, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.inSmall, PhotosAheadFor(c.width, c.height, small)) << c.label;
        EXPECT_EQ(c.inLarge, PhotosAheadFor(c.width, c.height, large)) << c.label;
    }
}

// A JPEG is probed by its frame header: one cut off just after its header,
// which no decoder reads, still states its size; a header that states no
// size, or a file WIC cannot open, gets the reason as before.
TEST(HostPhotoReaderProbe, AJpegIsProbedByItsHeader)
{
    std::string folder = MakeTempFolder("probe");
    std::string whole = folder + "whole.jpg";
    ASSERT_TRUE(WriteTintedPhoto(whole, 203, 117, ImageJpeg, 1));
    std::vector<unsigned char> bytes = ReadFileBytes(whole);
    size_t scan = 0;
    for (size_t i = 2; i + 1 < bytes.size() && !scan; i++)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
            scan = i;
    ASSERT_GT(scan, 0u) << "no scan in the JPEG";
    ASSERT_TRUE(WriteFileBytes(folder + "header.jpg", bytes.data(), scan + 4));
    std::vector<unsigned char> sizeless = bytes;
    for (size_t i = 2; i + 8 < scan; i++)
        if (sizeless[i] == 0xFF && sizeless[i + 1] >= 0xC0 && sizeless[i + 1] <= 0xC2)
            sizeless[i + 5] = sizeless[i + 6] = 0;   // the height the scan would state
    ASSERT_TRUE(WriteFileBytes(folder + "sizeless.jpg", sizeless.data(), sizeless.size()));
    ASSERT_TRUE(WriteFileBytes(folder + "stub.jpg", "\xFF\xD8\xFF", 3));
    const struct { const char *label; const char *name; int ok, width, height; const char *why; } cases[] = {
        {"whole", "whole.jpg", 1, 203, 117, ""},
        {"cut after the header", "header.jpg", 1, 203, 117, ""},
        {"no height stated", "sizeless.jpg", 0, 0, 0, nullptr},
        {"no segments", "stub.jpg", 0, 0, 0, "truncated"},
    };
    for (const auto &c : cases) {
        char why[ReasonBytes] = "not set";
        int width = 0, height = 0;
        int ok = ProbeImageFile(Wide(folder + c.name).c_str(), &width, &height, why, sizeof why);
        EXPECT_EQ(c.ok, ok) << c.label << ": " << why;
        if (c.ok) {
            EXPECT_EQ(c.width, width) << c.label;
            EXPECT_EQ(c.height, height) << c.label;
        }
        if (c.why) {
            EXPECT_STREQ(c.why, why) << c.label;
        }
    }
    RemoveFolder(folder);
}

}  // namespace
