// Page and picture sizes: worked out in 64 bits where 32 would wrap, a page
// too large for the process refused from the options alone (before any
// photo is read, nothing written, every folder as it was), a page at the
// limit made, and a picture past the side limit refused for that reason.
#include "host/page/paper.h"
#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

PageChoices Paper(const wchar_t *paper, int dpi)
{
    PageChoices page = {};
    ParsePaper(paper, &page.paperShort, &page.paperLong);
    page.dpi = dpi;
    return page;
}

// A BMP of width x height white pixels with only its first `rows` rows
// present (all of them for a whole picture): a header states the size
// without the bytes of a large picture.
bool WriteBmp(const std::string &path, int width, int height, int rows)
{
    int stride = (3 * width + 3) & ~3;
    std::vector<unsigned char> bytes(14 + 40 + (size_t)stride * rows, 0xFF);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = (DWORD)bytes.size();
    file.bfOffBits = 14 + 40;
    BITMAPINFOHEADER info = {};
    SetDibHeader(&info, width, height, 24);
    memcpy(&bytes[0], &file, 14);
    memcpy(&bytes[14], &info, 40);
    return WriteFileBytes(path, bytes.data(), bytes.size());
}

}  // namespace

// The bytes of a picture past 4 GB stay exact, and no block is made for
// one the plug-in could not address.
TEST(HostSizes, PictureBytesDoNotWrap)
{
    const struct {
        const char *label;
        int width, height;
        ULONGLONG bytes;
        bool made;
    } cases[] = {
        {"1 x 1: a row padded to 4", 1, 1, 40 + 4, true},
        {"65536 x 65536 x 3 is past 32 bits", 65536, 65536, 40 + 196608ULL * 65536, false},
        {"53513 x 53513 wraps to 80 MB in 32 bits", 53513, 53513, 40 + 160540ULL * 53513, false},
        {"just past 2 GB", 26755, 26755, 40 + 80268ULL * 26755, false},
        {"a negative side", -1, 10, 0, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.bytes, HostDibBytes(c.width, c.height))
            << c.label << ": got " << HostDibBytes(c.width, c.height) << ", expected " << c.bytes;
        HGLOBAL dib = AllocHostDib(c.width, c.height);
        EXPECT_EQ(c.made, dib != NULL) << c.label;
        if (dib)
            GlobalFree(dib);
    }
}

// A paper's page in pixels past 32 bits, and the limits with their edges:
// the last resolution that fits and the next one.
TEST(HostSizes, PaperPagesAgainstTheLimits)
{
    const struct {
        const char *label;
        const wchar_t *paper;
        int dpi;
        ULONGLONG limit;
        ULONGLONG pixels;
        bool fits;
        const char *said;   // a part of the refusal
    } cases[] = {
        {"2 m square at 1200 dpi: 8.9 G pixels", L"2000x2000mm", 1200, MaxApplyPagePixels,
         94488ULL * 94488, false, "page 94488 pixels long; the longest side kvhost can paint is 60000"},
        {"the crash's paper", L"1993x1993mm", 682, MaxApplyPagePixels, 53513ULL * 53513, false,
         "makes a page of 53513 x 53513 pixels (8.59 GB); the largest page kvhost can paint is 120 MP"},
        {"apply: A3 at 780", L"A3", 780, MaxApplyPagePixels, 9120ULL * 12898, true, ""},
        {"apply: A3 at 790", L"A3", 790, MaxApplyPagePixels, 9237ULL * 13063, false,
         "--paper A3 fits up to --dpi 780"},
        {"year: A3 at 500", L"A3", 500, MaxYearPagePixels, 5846ULL * 8268, true, ""},
        {"year: A3 at 510", L"A3", 510, MaxYearPagePixels, 5963ULL * 8433, false,
         "--paper A3 fits up to --dpi 500"},
        {"a side at 60000", L"10x2000mm", 762, MaxApplyPagePixels, 300ULL * 60000, true, ""},
        {"a side past 60000", L"10x2000mm", 763, MaxApplyPagePixels, 300ULL * 60079, false,
         "--paper 10x2000mm fits up to --dpi 760"},
        {"too large at any resolution", L"2000x2000mm", 50, 1000000, 3937ULL * 3937, false,
         "is too large even at --dpi 50"},
    };
    for (const auto &c : cases) {
        PageChoices page = Paper(c.paper, c.dpi);
        ASSERT_NE(0, page.paperShort) << c.label;
        EXPECT_EQ(c.pixels, PagePixelCount(&page, 4, 3))
            << c.label << ": got " << PagePixelCount(&page, 4, 3) << ", expected " << c.pixels;
        char message[1024] = "";
        EXPECT_EQ(c.fits, PaperPageFits(&page, c.limit, message, sizeof message) == 1)
            << c.label << ": " << message;
        EXPECT_NE(nullptr, strstr(message, c.said))
            << c.label << ": got \"" << message << "\", expected a part \"" << c.said << "\"";
    }
}

class HostSizesRun : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override { root = MakeTempFolder("sizes"); }
    void TearDown() override { RemoveFolder(root); }
};

// Through kvhost: the refusals come from the options before the photo is
// looked at (a photo that is no picture at all would say so otherwise), and
// leave every file of the folder as it was; the page at the limit is made.
TEST_F(HostSizesRun, PagesRefusedOrMade)
{
    std::string photo = root + "photo.png", notPicture = root + "text.jpg", line = root + "line.bmp";
    std::string large = root + "large.bmp";
    std::string settings = root + "settings\\", output;
    ASSERT_TRUE(WriteSamplePhoto(photo, 64, 48));
    ASSERT_TRUE(WriteFileBytes(notPicture, "hello\n", 6));
    ASSERT_TRUE(WriteBmp(line, 60001, 1, 1));
    ASSERT_TRUE(WriteBmp(large, 7100, 7100, 1));   // cut off: a decode would say so
    ASSERT_TRUE(CreateDirectoryA(settings.c_str(), NULL));
    ASSERT_TRUE(WriteFileBytes(root + "page.jpg", "the user's own\n", 15));
    std::string dir = " --dir " + QuotedArgument(settings);
    const struct {
        const char *label;
        std::string arguments;
        int exit;
        const char *said;
        const char *made;   // the new file a run that works writes, or null
    } cases[] = {
        {"apply: the crash's paper", "apply " + QuotedArgument(notPicture) + " " +
             QuotedArgument(root + "huge.jpg") + " --paper 1993x1993mm --dpi 682",
         2, "kvhost apply: --paper 1993x1993mm at --dpi 682 makes a page of 53513 x 53513 pixels "
            "(8.59 GB); the largest page kvhost can paint is 120 MP", nullptr},
        {"apply: just over the limit", "apply " + QuotedArgument(notPicture) + " " +
             QuotedArgument(root + "page.jpg") + " --paper A3 --dpi 790",
         2, "--paper A3 fits up to --dpi 780", nullptr},
        {"year: just over the limit", "year 2027 " + QuotedArgument(notPicture) + " --out " +
             QuotedArgument(root + "pages") + " --paper A3 --dpi 510",
         2, "kvhost year: --paper A3 at --dpi 510 makes a page of 8433 x 5963 pixels", nullptr},
        {"year: a photo's own size over the limit", "year 2027 " + QuotedArgument(large) +
             " --out " + QuotedArgument(root + "pages"),
         2, "large.bmp: the page would be 7100 x 7100 pixels (152 MB); the largest page kvhost "
            "can paint is 50 MP", nullptr},
        {"a picture one pixel past the side", "apply " + QuotedArgument(line) + " " +
             QuotedArgument(root + "line.png"),
         2, "too large: 60001 pixels wide; the longest side kvhost reads is 60000", nullptr},
        {"apply: at the limit", "apply " + QuotedArgument(photo) + " " +
             QuotedArgument(root + "a3.jpg") + " --paper A3 --dpi 780",
         0, "12898 \xc3\x97 9120", "a3.jpg"},
        {"year: at the limit", "year 2027 " + QuotedArgument(photo) + " --out " +
             QuotedArgument(root + "year") + " --format jpg --paper A3 --dpi 500",
         0, "page 12/12", "year"},
    };
    for (const auto &c : cases) {
        std::vector<FileState> before = FolderState(root);
        int exit = RunHost(c.arguments + dir, &output);
        EXPECT_EQ(c.exit, exit) << c.label << ": got " << exit << ", expected " << c.exit << ": "
                                << output;
        EXPECT_TRUE(Contains(output, c.said))
            << c.label << ": got \"" << output << "\", expected a part \"" << c.said << "\"";
        if (!c.made) {
            EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label;
            continue;
        }
        std::string made = root + c.made;
        DWORD attributes = GetFileAttributesA(made.c_str());
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes) << c.label << ": no " << c.made;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            RemoveFolder(made + "\\");
        else
            DeleteFileA(made.c_str());
        EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label << " (besides "
                                                                 << c.made << ")";
    }
}
