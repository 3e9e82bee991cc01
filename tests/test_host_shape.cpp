// kvhost's pages in the shape a printer takes them: one orientation for a
// year, the margin in millimetres, the binding strip, the bleed, and the
// page's dpi in every page file.
#include "host/pictures/image_io.h"
#include "host/pictures/picture_write.h"
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

const Rgb white = {255, 255, 255};
const int photoGrey = 100;   // the plain photo's every channel

Rgb PlainGrey(int, int) { return {photoGrey, photoGrey, photoGrey}; }

bool WritePlainPhoto(const std::string &path, int width, int height)
{
    PackedDib *dib = NewDib(MakePicture(width, height, PlainGrey));
    bool written = WriteImageFileAs(Wide(path).c_str(), dib, ImageBmp, 90) != 0;
    FreePackedDib(dib);
    return written;
}

// A page file decoded; 0 x 0 when unreadable.
Picture ReadPage(const std::string &path)
{
    HGLOBAL image = ReadImageFile(Wide(path).c_str());
    if (!image)
        return {0, 0, {}};
    Picture page = DibPicture((const PackedDib *)GlobalLock(image));
    GlobalUnlock(image);
    GlobalFree(image);
    return page;
}

bool IsWhite(const Rgb &c) { return c == white; }

// The first row (from the top) and column (from the left) whose pixel on
// the page's line through (x, y) is not white; -1 for none.
int FirstInkDown(const Picture &page, int x)
{
    for (int y = 0; y < page.height; y++)
        if (!IsWhite(page.At(x, y)))
            return y;
    return -1;
}

int FirstInkAcross(const Picture &page, int y)
{
    for (int x = 0; x < page.width; x++)
        if (!IsWhite(page.At(x, y)))
            return x;
    return -1;
}

int LastInkGapAcross(const Picture &page, int y)
{
    for (int x = page.width - 1; x >= 0; x--)
        if (!IsWhite(page.At(x, y)))
            return page.width - 1 - x;
    return -1;
}

std::vector<BYTE> FileBytes(const std::string &path)
{
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(file, NULL), got = 0;
    bytes.resize(size);
    if (size && !ReadFile(file, bytes.data(), size, &got, NULL))
        got = 0;
    bytes.resize(got);
    CloseHandle(file);
    return bytes;
}

// The resolution a page file states, read from its own bytes: JFIF's
// density (units byte 1: per inch; "none" for units 0 at 1:1), PNG's pHYs
// (per metre, shown as dpi), BMP's pixels per metre (as dpi). "" when the
// file has no such field at all.
std::string StatedResolution(const std::vector<BYTE> &b)
{
    auto be16 = [&b](size_t i) { return (b[i] << 8) | b[i + 1]; };
    auto be32 = [&b](size_t i) {
        return ((unsigned)b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3];
    };
    auto perMetreAsDpi = [](unsigned perMetre) {
        return std::to_string((perMetre * 254 + 5000) / 10000) + " dpi";
    };
    if (b.size() > 20 && b[0] == 0xFF && b[1] == 0xD8) {
        for (size_t i = 2; i + 18 < b.size() && b[i] == 0xFF; i += 2 + be16(i + 2))
            if (b[i + 1] == 0xE0 && memcmp(&b[i + 4], "JFIF", 5) == 0) {
                int units = b[i + 11], x = be16(i + 12), y = be16(i + 14);
                if (units == 0)
                    return "none " + std::to_string(x) + ":" + std::to_string(y);
                return (units == 1 ? "" : "units " + std::to_string(units) + " ") +
                       std::to_string(x) + "x" + std::to_string(y) + " dpi";
            }
        return "";
    }
    if (b.size() > 8 && memcmp(b.data(), "\x89PNG", 4) == 0) {
        for (size_t i = 8; i + 12 <= b.size(); i += 12 + be32(i))
            if (memcmp(&b[i + 4], "pHYs", 4) == 0)
                return b[i + 16] == 1 ? perMetreAsDpi(be32(i + 8)) : "pHYs without a unit";
        return "";
    }
    if (b.size() > 54 && b[0] == 'B' && b[1] == 'M') {
        unsigned perMetre = b[38] | (b[39] << 8) | (b[40] << 16) | ((unsigned)b[41] << 24);
        return perMetre ? perMetreAsDpi(perMetre) : "";
    }
    return "not a page file";
}

class HostShape : public testing::Test {
protected:
    std::string root, user;
    void SetUp() override
    {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.shadowOffset = 0;
        ASSERT_TRUE(MakeSettingsFolder("shape", record, &root, &user));
    }
    void TearDown() override { RemoveFolder(root); }
    std::string Dir() { return " --dir " + QuotedArgument(user); }
    // apply on a plain grey photo; the page, or 0 x 0 after a failure.
    Picture Apply(const std::string &options, const char *label, int photoWidth = 300,
                  int photoHeight = 400)
    {
        std::string photo = root + "photo.bmp", page = root + "page.bmp", output;
        EXPECT_TRUE(WritePlainPhoto(photo, photoWidth, photoHeight)) << label;
        int code = RunHost("apply " + QuotedArgument(photo) + " " + QuotedArgument(page) + " " +
                               options + Dir(),
                           &output);
        EXPECT_EQ(0, code) << label << ": " << output;
        return code == 0 ? ReadPage(page) : Picture{0, 0, {}};
    }
};

}  // namespace

// A year with a paper and no orientation asked for takes one for every
// page and the cover: that of most photos (portrait on a tie), portrait
// for the wall page; the run says which.
TEST_F(HostShape, OneOrientationForAYear)
{
    struct Case {
        const char *label;
        int landscapes, portraits;   // the photos, landscape ones first
        const char *options;
        bool landscape;              // every page
        const char *said;            // the run's line, "" for none
    } cases[] = {
        {"most photos landscape", 9, 3, "", true, "orientation: landscape (9 of 12 photos)"},
        {"most photos portrait", 4, 8, "", false, "orientation: portrait (8 of 12 photos)"},
        {"a tie goes to portrait", 6, 6, "", false,
         "orientation: portrait (6 of 12 photos; a tie goes to portrait)"},
        {"the wall page is portrait", 12, 0, "--photo-area top-half", false,
         "orientation: portrait (the wall page)"},
        {"one photo for every month", 1, 0, "", true, "orientation: landscape (the photo's)"},
        {"an orientation asked for is kept", 9, 3, "--portrait", false, ""},
    };
    for (const Case &c : cases) {
        std::string photos, out = root + "pages\\", output;
        // The landscape and portrait photos interleaved, so that no month's
        // place decides.
        for (int i = 0, l = 0, p = 0; l + p < c.landscapes + c.portraits; i++) {
            bool wide = (i % 2 == 0 && l < c.landscapes) || p >= c.portraits;
            std::string photo = root + "photo" + std::to_string(i) + ".png";
            ASSERT_TRUE(WriteSamplePhoto(photo, wide ? 240 : 160, wide ? 160 : 240)) << c.label;
            photos += " " + QuotedArgument(photo);
            (wide ? l : p)++;
        }
        // The cover's photo is portrait: the cover follows the year.
        std::string cover = root + "cover.png";
        ASSERT_TRUE(WriteSamplePhoto(cover, 160, 240));
        ASSERT_EQ(0, RunHost("year 2027" + photos + " --out " + QuotedArgument(out) +
                                 " --cover " + QuotedArgument(cover) +
                                 " --overwrite --paper A5 --dpi 50 " + c.options + Dir(),
                             &output))
            << c.label << ": " << output;
        if (*c.said)
            EXPECT_TRUE(Contains(output, c.said))
                << c.label << ": got\n" << output << "expected the line " << c.said;
        else
            EXPECT_FALSE(Contains(output, "orientation:")) << c.label << ": got\n" << output;
        std::vector<std::string> pages = {"cover.png"};
        for (int month = 1; month <= 12; month++)
            pages.push_back("2027-" + std::string(month < 10 ? "0" : "") + std::to_string(month) +
                            ".png");
        for (const std::string &name : pages) {
            Picture page = ReadPage(out + name);
            ASSERT_GT(page.width, 0) << c.label << ": " << name;
            EXPECT_EQ(c.landscape, page.width > page.height)
                << c.label << ": " << name << " is " << page.width << " x " << page.height
                << ", expected " << (c.landscape ? "landscape" : "portrait");
        }
        RemoveFolder(out);
    }
}

// The margin the photo keeps from the paper's edge: AutoSize's own without
// --margin, the pixels given, or the millimetres at the page's dpi.
TEST_F(HostShape, MarginInMillimetres)
{
    struct Case {
        const char *label, *options;
        int margin;   // the photo's first row and its gap from the right edge
    } cases[] = {
        {"AutoSize's: the shorter side / 50", "--paper A4", 49},
        {"pixels kept beside the paper", "--paper A4 --margin 100", 100},
        {"10 mm at 300 dpi", "--paper A4 --margin 10mm", 118},
        {"2.5 mm at 200 dpi", "--paper A4 --dpi 200 --margin 2.5mm", 20},
        {"millimetres at --dpi without a paper", "--dpi 254 --margin 1mm --auto-size", 10},
    };
    for (const Case &c : cases) {
        Picture page = Apply(c.options, c.label);
        if (!page.width)
            continue;
        // The photo lies in the upper right quarter: its top and its right.
        EXPECT_EQ(c.margin, FirstInkDown(page, page.width * 3 / 4))
            << c.label << ": the photo's first row";
        EXPECT_EQ(c.margin, LastInkGapAcross(page, page.height / 8))
            << c.label << ": the photo's gap from the right edge";
    }
    // The wall page keeps it on the left and at the top too.
    Picture wall = Apply("--paper A4 --photo-area top-half --margin 10mm", "the wall page");
    if (wall.width) {
        EXPECT_EQ(118, FirstInkAcross(wall, wall.height / 4)) << "the wall page's left";
        EXPECT_EQ(118, FirstInkDown(wall, wall.width / 2)) << "the wall page's top";
    }
}

TEST_F(HostShape, MarginBindingAndBleedRefusals)
{
    struct Case {
        const char *label, *options, *said;
    } cases[] = {
        {"millimetres need a dpi", "--margin 10mm", "--margin in millimetres needs the page's dpi"},
        {"a margin of no unit", "--margin 10cm", "margin is a whole number from 0 to 100"},
        {"a binding needs paper", "--binding 15mm", "--binding needs --paper"},
        {"a bleed needs paper", "--bleed 3mm", "--bleed needs --paper"},
        {"a binding's side", "--paper A4 --binding 15mm,middle", "15mm,top|bottom|left|right"},
        {"a binding in pixels", "--paper A4 --binding 15", "give Nmm and a side"},
        {"a bleed past 50 mm", "--paper A4 --bleed 51mm", "give millimetres up to 50"},
    };
    for (const Case &c : cases) {
        std::string output;
        EXPECT_EQ(2, RunHost(std::string("settings ") + c.options + Dir(), &output)) << c.label;
        EXPECT_TRUE(Contains(output, c.said)) << c.label << ": got\n" << output << "expected " << c.said;
    }
}

// The binding strip is white and the page is painted into the rest; the
// bleed grows the page on every side and carries the photo on where it
// touches the paper's edge, white elsewhere. The wall page without a
// margin: its photo touches the top, left and right.
TEST_F(HostShape, BindingStripAndBleed)
{
    // A5 at 100 dpi: 583 x 827; 15 mm = 59 px, 3 mm = 12 px.
    const int strip = 59, bleed = 12;
    struct Case {
        const char *label, *options;
        int width, height;
        RECT white;     // all white (the strip, or the bleed under the grid)
        POINT photo[3]; // photo's grey
    } cases[] = {
        {"binding at the top", "--binding 15mm", 583, 827, {0, 0, 583, strip},
         {{0, strip}, {582, strip}, {291, strip + 20}}},
        {"binding on the left", "--binding 15mm,left", 583, 827, {0, 0, strip, 827},
         {{strip, 0}, {582, 0}, {strip, 200}}},
        {"binding at the bottom", "--binding 15mm,bottom", 583, 827, {0, 827 - strip, 583, 827},
         {{0, 0}, {582, 0}, {291, 100}}},
        {"a bleed: the photo into it", "--bleed 3mm", 583 + 2 * bleed, 827 + 2 * bleed,
         {0, 827 + 2 * bleed - 4, 583 + 2 * bleed, 827 + 2 * bleed},
         {{0, 0}, {582 + 2 * bleed, 0}, {0, 200}}},
        {"binding and bleed: the bleed by the strip stays white", "--binding 15mm --bleed 3mm",
         583 + 2 * bleed, 827 + 2 * bleed, {0, 0, 583 + 2 * bleed, bleed + strip},
         {{0, bleed + strip}, {582 + 2 * bleed, bleed + strip}, {0, 300}}},
    };
    for (const Case &c : cases) {
        std::string options = std::string("--paper A5 --dpi 100 --photo-area top-half "
                                          "--margin 0mm ") + c.options;
        Picture page = Apply(options, c.label);
        if (!page.width)
            continue;
        ASSERT_EQ(c.width, page.width) << c.label;
        ASSERT_EQ(c.height, page.height) << c.label;
        int stray = 0;
        for (int y = c.white.top; y < c.white.bottom; y++)
            for (int x = c.white.left; x < c.white.right; x++)
                stray += !IsWhite(page.At(x, y));
        EXPECT_EQ(0, stray) << c.label << ": pixels not white in the strip or bleed";
        for (const POINT &p : c.photo)
            EXPECT_EQ(ToText({photoGrey, photoGrey, photoGrey}), ToText(page.At(p.x, p.y)))
                << c.label << ": at " << p.x << "," << p.y;
    }
}

// The semi-transparent page letters over its photo (its title at the very
// corner): its bleed is the photo lightened as the page is, with no
// mirrored letter or line in it; and the PDF page is the paper and the
// bleed, with its trim marked.
TEST_F(HostShape, BleedOfTheSemiTransparentPage)
{
    std::string pdf = root + "page.pdf";
    Picture page = Apply("--paper A5 --dpi 100 --layout 1 --bleed 3mm --pdf " + QuotedArgument(pdf),
                         "semi-transparent");
    ASSERT_EQ(583 + 24, page.width);
    const Rgb lightened = {128 + photoGrey / 2, 128 + photoGrey / 2, 128 + photoGrey / 2};
    int stray = 0;
    std::string first;
    for (int y = 0; y < page.height; y++)
        for (int x = 0; x < page.width; x++)
            if ((x < 12 || y < 12 || x >= page.width - 12 || y >= page.height - 12) &&
                !(page.At(x, y) == lightened) && !stray++)
                first = std::to_string(x) + "," + std::to_string(y) + " " + ToText(page.At(x, y));
    EXPECT_EQ(0, stray) << "bleed pixels not the lightened photo, the first at " << first
                        << ", expected " << ToText(lightened);
    std::vector<BYTE> bytes = FileBytes(pdf);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(Contains(text, "/MediaBox [0 0 436.5354 612.2835] /TrimBox [8.5039 8.5039 "
                               "428.0315 603.7795] /BleedBox [0 0 436.5354 612.2835]"))
        << "the PDF's page boxes";
}

// Every page file states the page's dpi when it has one (--paper: 300 or
// --dpi; --dpi alone), and a page without one is written as before: JFIF
// without units at 1:1, no pHYs, no pixels per metre.
TEST_F(HostShape, DpiInEveryPageFile)
{
    struct Case {
        const char *label, *options, *extension, *want;
    } cases[] = {
        {"JPEG with paper", "--paper A5 --dpi 72", "jpg", "72x72 dpi"},
        {"PNG with paper", "--paper A5 --dpi 72", "png", "72 dpi"},
        {"BMP with paper", "--paper A5 --dpi 72", "bmp", "72 dpi"},
        {"paper's own 300 dpi", "--paper 50x50mm", "png", "300 dpi"},
        {"--dpi without paper", "--dpi 150", "jpg", "150x150 dpi"},
        {"JPEG without a dpi", "", "jpg", "none 1:1"},
        {"PNG without a dpi", "", "png", ""},
        {"BMP without a dpi", "", "bmp", ""},
    };
    for (const Case &c : cases) {
        std::string photo = root + "photo.bmp", page = root + "page." + c.extension, output;
        ASSERT_TRUE(WritePlainPhoto(photo, 120, 90));
        ASSERT_EQ(0, RunHost("apply " + QuotedArgument(photo) + " " + QuotedArgument(page) + " " +
                                 c.options + Dir(),
                             &output))
            << c.label << ": " << output;
        EXPECT_EQ(c.want, StatedResolution(FileBytes(page))) << c.label;
    }
    // The year's pages and its cover state it too.
    std::string photo = root + "photo.bmp", out = root + "pages\\", output;
    ASSERT_TRUE(WritePlainPhoto(photo, 120, 90));
    ASSERT_EQ(0, RunHost("year 2027 " + QuotedArgument(photo) + " --cover " + QuotedArgument(photo) +
                             " --out " + QuotedArgument(out) + " --format jpg --paper A5 --dpi 60" +
                             Dir(),
                         &output))
        << output;
    for (const char *name : {"cover.jpg", "2027-01.jpg", "2027-12.jpg"})
        EXPECT_EQ("60x60 dpi", StatedResolution(FileBytes(out + name))) << name;
}
