// A JPEG made in bands is one file that decodes to exactly the pixels of
// the same picture encoded whole: odd widths and heights, the last band
// short, a band of one block row; a band that would not start on a block
// row is never made; a photo's details still go in.
#include "host/pictures/jpeg_bands.h"
#include "host/pictures/host_dib.h"
#include "host/pictures/image_io.h"
#include "host/pictures/picture_formats.h"
#include "host/pictures/picture_write.h"
#include "raster/dib.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

const PictureEncoder *Jpeg() { return &PictureFormatOf(ImageJpeg)->encoder; }

// Smooth shading, hard edges and noise: every block codes something, and a
// block whose colour differences ran on from the band above would show.
HGLOBAL Picture(int width, int height)
{
    HGLOBAL picture = AllocHostDib(width, height);
    BYTE *dib = (BYTE *)GlobalLock(picture);
    int stride = DibStride(24, width);
    DWORD seed = (DWORD)(width * 7919 + height);
    for (int y = 0; y < height; y++) {
        BYTE *row = DibRowAt(dib, height, stride, y);
        for (int x = 0; x < width; x++) {
            seed = seed * 1103515245 + 12345;
            int noise = (int)(seed >> 27);
            int edge = ((x / 37) + (y / 23)) % 2 ? 90 : 0;
            row[3 * x] = (BYTE)((x * 255 / width + noise) & 255);
            row[3 * x + 1] = (BYTE)((y * 255 / height + edge) & 255);
            row[3 * x + 2] = (BYTE)((x + y + 3 * noise) & 255);
        }
    }
    GlobalUnlock(picture);
    return picture;
}

std::vector<BYTE> EncodedWhole(const BYTE *dib, int quality)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    HGLOBAL bytes = NULL;
    DWORD size = 0, error = 0;
    std::vector<BYTE> out;
    if (EncodeRows(dib, 0, height, 256, Jpeg(), Jpeg()->options, quality, &bytes, &size, &error)) {
        const BYTE *at = (const BYTE *)GlobalLock(bytes);
        out.assign(at, at + size);
        GlobalUnlock(bytes);
        GlobalFree(bytes);
    }
    return out;
}

// The pixels a file's bytes decode to, through the host's own reader.
std::vector<BYTE> Decoded(const std::string &folder, const char *name, const std::vector<BYTE> &file)
{
    std::string path = folder + name;
    std::vector<BYTE> pixels;
    if (!WriteFileBytes(path, file.data(), file.size()))
        return pixels;
    std::wstring wide(path.begin(), path.end());
    HGLOBAL image = ReadImageFile(wide.c_str());
    if (!image)
        return pixels;
    const BYTE *dib = (const BYTE *)GlobalLock(image);
    pixels.assign(DibPixels(dib), DibPixels(dib) + PackedDibSize(dib) - sizeof(BITMAPINFOHEADER));
    GlobalUnlock(image);
    GlobalFree(image);
    return pixels;
}

// The markers of a JPEG's header and its restart markers in order.
struct Markers {
    int frameHeight = -1, intervals = 0, restarts = 0, restartsInOrder = 1;
};

Markers ReadMarkers(const std::vector<BYTE> &file)
{
    Markers found;
    size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        BYTE marker = file[at + 1];
        size_t length = (size_t)file[at + 2] << 8 | file[at + 3];
        if (marker == 0xC0)
            found.frameHeight = file[at + 5] << 8 | file[at + 6];
        if (marker == 0xDD)
            found.intervals++;
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    for (; at + 1 < file.size(); at++)
        if (file[at] == 0xFF && file[at + 1] >= 0xD0 && file[at + 1] <= 0xD7) {
            found.restartsInOrder &= file[at + 1] == 0xD0 + found.restarts % 8;
            found.restarts++;
        }
    return found;
}

class JpegBands : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        folder = MakeTempFolder("jpegbands");
    }
    void TearDown() override
    {
        RemoveFolder(folder);
        CoUninitialize();
    }
    std::string folder;
};

struct BandCase {
    const char *label;
    int width, height, bands;
    int joined;   // how many bands the file is made of; 0: none, the caller encodes whole
};

TEST_F(JpegBands, DecodeToThePixelsOfTheWholeEncode)
{
    static const BandCase cases[] = {
        {"four even bands", 640, 480, 4, 4},
        {"odd width and height, the last band short", 1001, 333, 3, 3},
        {"tall and narrow, twelve bands", 40, 2000, 12, 12},
        {"bands of one block row", 4000, 40, 3, 3},
        {"too wide for two bands' blocks in one restart interval", 8000, 1100, 2, 3},
        {"a last band of one row", 17, 17, 2, 2},
        {"more bands than the eight restart markers", 96, 200, 13, 13},
        {"too short for a second band", 300, 16, 4, 0},
        {"one band asked for", 300, 300, 1, 0},
    };
    for (const BandCase &c : cases) {
        HGLOBAL picture = Picture(c.width, c.height);
        const BYTE *dib = (const BYTE *)GlobalLock(picture);
        DWORD size = 0;
        BYTE *bytes = EncodeJpegInBands(dib, Jpeg(), 90, c.bands, &size);
        std::vector<BYTE> whole = EncodedWhole(dib, 90);
        GlobalUnlock(picture);
        GlobalFree(picture);
        if (!c.joined) {
            EXPECT_EQ(bytes, nullptr) << c.label;
            FreeJpegBands(bytes);
            continue;
        }
        ASSERT_NE(bytes, nullptr) << c.label;
        std::vector<BYTE> banded(bytes, bytes + size);
        FreeJpegBands(bytes);
        Markers markers = ReadMarkers(banded);
        EXPECT_EQ(markers.frameHeight, c.height) << c.label;
        EXPECT_EQ(markers.intervals, 1) << c.label;
        EXPECT_EQ(markers.restarts, c.joined - 1) << c.label;
        EXPECT_TRUE(markers.restartsInOrder) << c.label;
        std::vector<BYTE> got = Decoded(folder, "banded.jpg", banded);
        std::vector<BYTE> expected = Decoded(folder, "whole.jpg", whole);
        ASSERT_FALSE(expected.empty()) << c.label;
        EXPECT_TRUE(got == expected) << c.label << ": the banded file decodes to other pixels ("
                                     << got.size() << " bytes against " << expected.size() << ")";
    }
}

// A page large enough to be made in bands keeps the photo's profile and
// EXIF details, and still reads back as the whole encode does.
TEST_F(JpegBands, APageInBandsKeepsThePhotosDetails)
{
    const int width = 2000, height = 1200;
    ASSERT_GT(JpegBandsFor(width, height), 1) << "a 2.4 MP page on several processors is banded";
    BYTE profile[600], exif[64];
    for (int i = 0; i < (int)sizeof profile; i++)
        profile[i] = (BYTE)(i * 7);
    memset(exif, 0x5A, sizeof exif);
    PhotoDetails details = {profile, sizeof profile, exif, sizeof exif};
    HGLOBAL picture = Picture(width, height);
    const BYTE *dib = (const BYTE *)GlobalLock(picture);
    std::string path = folder + "page.jpg";
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD error = 0;
    int written = WriteImageToHandle(out, dib, ImageJpeg, 90, &details, &error);
    CloseHandle(out);
    std::vector<BYTE> whole = EncodedWhole(dib, 90);
    GlobalUnlock(picture);
    GlobalFree(picture);
    ASSERT_TRUE(written) << "error " << error;
    std::vector<BYTE> file = ReadFileBytes(path);
    EXPECT_EQ(ReadMarkers(file).restarts, JpegBandsFor(width, height) - 1);
    std::string text(file.begin(), file.end());
    EXPECT_NE(text.find(std::string("Exif\0\0", 6) + std::string((char *)exif, sizeof exif)),
              std::string::npos);
    EXPECT_NE(text.find(std::string((char *)profile, sizeof profile)), std::string::npos);
    EXPECT_TRUE(Decoded(folder, "again.jpg", file) == Decoded(folder, "whole.jpg", whole));
}

} // namespace
