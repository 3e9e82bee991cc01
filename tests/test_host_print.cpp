// kvhost's pages for printing: paper sizes in pixels at a resolution, the
// orientation of the photo or the one asked for, the photo cut to cover the
// paper's shape; AutoSize implied by paper; twelve months from any month;
// a cover page lettered with the span.
#include "host/pictures/image_io.h"
#include "host/page/cover.h"
#include "host/page/paper.h"
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string.h>

namespace {

struct Size {
    int width, height;
};
// Found by argument-dependent lookup from inside EXPECT_EQ, which needs it to compare two sizes;
// both sides must match, so a page turned the wrong way (1754 x 1240 for 1240 x 1754) fails.
bool operator==(const Size &a, const Size &b) { return a.width == b.width && a.height == b.height; }
// Lets a failed EXPECT_EQ print both sizes in words instead of a dump of raw bytes.
std::ostream &operator<<(std::ostream &out, const Size &s)
{
    return out << s.width << " x " << s.height;
}

// Reads the picture back through the host's own reader and takes the size from its DIB header. An
// unreadable file gives 0 x 0, which no test here expects, so it shows up as a failed comparison
// and not as a crash.
Size PictureSize(const std::string &path)
{
    char why[256];
    HGLOBAL image = ReadImageFileWhy(Wide(path).c_str(), why, sizeof why);
    if (!image)
        return {0, 0};
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)GlobalLock(image);
    // Copied out before the unlock, since the header pointer is good only while the block is
    // locked.
    Size size = {header->biWidth, header->biHeight};
    GlobalUnlock(image);
    GlobalFree(image);
    return size;
}

// The bytes of a freshly made 24-bit DIB of the picture.
HGLOBAL HostDibOf(const Picture &picture)
{
    // The picture is built as a PackedDib, copied whole into a movable global block and then
    // freed, so the block is the one thing left to release. The caller owns it and must call
    // GlobalFree.
    PackedDib *dib = NewDib(picture);
    DWORD bytes = PackedDibSize(dib);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), dib, bytes);
    GlobalUnlock(block);
    FreePackedDib(dib);
    return block;
}

// Each test gets its own fixture object, so SetUp builds a new settings folder for every one and
// TearDown removes the whole tree, pages included.
class HostPrint : public testing::Test {
protected:
    std::string root, user, out;
    void SetUp() override
    {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.shadowOffset = 0;
        // A fatal failure here makes googletest skip the test body, so no test runs the host
        // without its settings; TearDown still runs.
        ASSERT_TRUE(MakeSettingsFolder("print", record, &root, &user));
        // Only a path at this point. It ends in a backslash so that file names can be appended to
        // it directly.
        out = root + "out\\";
    }
    void TearDown() override { RemoveFolder(root); }
    // Starts with a space because it is appended straight after other arguments. Every host run in
    // this fixture needs it, or the command would not be pointed at the test's own settings.
    std::string Dir() { return " --dir " + QuotedArgument(user); }
};

}  // namespace

TEST_F(HostPrint, PaperSizesInPixels)
{
    // Pixels are millimetres / 25.4 * dpi, rounded to the nearest. A4 at 150 dpi: 210 / 25.4 * 150
    // = 1240.2, so 1240, and 297 / 25.4 * 150 = 1753.9, so 1754. The photo's shape picks the
    // orientation unless an option does; a square photo counts as portrait, which turns 150x100mm
    // at 254 dpi into 1000 x 1500.
    struct Case {
        const char *label, *options;
        Size photo, want;
    } cases[] = {
        {"A4 at 150 dpi, portrait photo", "--paper A4 --dpi 150", {300, 400}, {1240, 1754}},
        {"A4 at 150 dpi turns with the photo", "--paper A4 --dpi 150", {400, 300}, {1754, 1240}},
        {"--portrait over a landscape photo", "--paper a4 --dpi 150 --portrait", {400, 300},
         {1240, 1754}},
        {"Letter landscape at 100 dpi", "--paper Letter --dpi 100 --landscape", {300, 400},
         {1100, 850}},
        {"WxHmm, a square photo is portrait", "--paper 150x100mm --dpi 254", {300, 300},
         {1000, 1500}},
        {"A5 at 50 dpi, rounded", "--paper A5 --dpi 50", {300, 400}, {291, 413}},
        {"tenths of a millimetre", "--paper 215.9x279.4mm --dpi 100", {300, 400}, {850, 1100}},
    };
    for (const Case &c : cases) {
        // Both files are written again under the same names in each round, so the exit code is
        // asserted before the page is measured; otherwise a failed run could be judged by the
        // previous round's page.
        std::string photo = root + "photo.png", page = root + "page.png", output;
        ASSERT_TRUE(WriteSamplePhoto(photo, c.photo.width, c.photo.height));
        ASSERT_EQ(0, RunHost("apply " + QuotedArgument(photo) + " " + QuotedArgument(page) + " " +
                                 c.options + Dir(),
                             &output))
            << c.label << ": " << output;
        EXPECT_EQ(c.want, PictureSize(page)) << c.label;
    }
}

TEST_F(HostPrint, PaperRefusalsAndImpliedAutoSize)
{
    // Refusals exit with 2 and must name the accepted values or range. The rows share the
    // fixture's one settings folder and run in this order, with nothing resetting it between them.
    struct Case {
        const char *label, *options;
        int code;
        const char *said;
    } cases[] = {
        {"paper implies AutoSize", "--paper A4", 0, "AutoSize: 1"},
        {"a font size keeps the stored sizes", "--paper A4 --font-size 30", 0, ""},
        {"--no-auto-size wins", "--paper A4 --no-auto-size", 0, "AutoSize: 0"},
        {"unknown paper", "--paper B7", 2, "A5, A4, A3, Letter, Legal, Tabloid or WxHmm"},
        {"no unit", "--paper 210x297", 2, "WxHmm"},
        {"too small", "--paper 5x5mm", 2, "10-2000 mm"},
        {"dpi out of range", "--paper A4 --dpi 20", 2, "from 50 to 1200"},
        {"photo area", "--photo-area middle", 2, "quarter, top-half"},
        {"the PDF belongs to apply and year", "--pdf year.pdf", 2, "--pdf is not an option of settings"},
    };
    for (const Case &c : cases) {
        std::string output;
        EXPECT_EQ(c.code, RunHost(std::string("settings ") + c.options + Dir(), &output))
            << c.label << ": " << output;
        // An empty text is found at position 0 of any output, so this check passes by itself for
        // the row without one; the check below does that row's work.
        EXPECT_NE(std::string::npos, output.find(c.said)) << c.label << ": " << output;
        // A font size given by hand must keep paper from switching AutoSize on, so the output may
        // not mention AutoSize at all.
        if (!*c.said) {
            EXPECT_EQ(std::string::npos, output.find("AutoSize")) << c.label << ": " << output;
        }
    }
}

// The photo's middle in the target's shape: columns of a picture whose
// every column has its own colour show which part was kept.
TEST(CoverDib, KeepsTheMiddleOfTheShape)
{
    // The surplus is cut equally from both sides. A 30 x 10 photo on a 10 x 10 target has 20
    // columns too many, so 10 go on the left and column 10 comes first; 10 x 40 loses 30 rows, 15
    // of them above.
    struct Case {
        const char *label;
        Size photo, target;
        int firstColumn, firstRow;  // of the photo, at the target's top-left
        int repeat;                 // target pixels per photo pixel
    } cases[] = {
        {"wide photo on a square: the middle third", {30, 10}, {10, 10}, 10, 0, 1},
        {"tall photo on a square: the middle rows", {10, 40}, {10, 10}, 0, 15, 1},
        {"same shape, same size", {12, 8}, {12, 8}, 0, 0, 1},
        {"small photo enlarged by repeats", {4, 3}, {8, 6}, 0, 0, 2},
    };
    for (const Case &c : cases) {
        // Red tells the column and green the row. The factors keep the largest photos within a
        // byte: column 29 gives 232 and row 39 gives 234. A larger photo in the table needs
        // smaller factors.
        Picture picture = MakePicture(c.photo.width, c.photo.height, [](int x, int y) {
            return Rgb{x * 8, y * 6, 77};
        });
        HGLOBAL photo = HostDibOf(picture);
        HGLOBAL covered = CoverDib((const BYTE *)GlobalLock(photo), c.target.width, c.target.height, NULL);
        // The photo is released before the result is looked at, so the covered picture has to hold
        // its own pixels.
        GlobalUnlock(photo);
        GlobalFree(photo);
        ASSERT_TRUE(covered != NULL) << c.label;
        const PackedDib *dib = (const PackedDib *)GlobalLock(covered);
        int width = 0, height = 0;
        DibSize(dib, &width, &height);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        EXPECT_EQ(c.target, (Size{width, height})) << c.label;
        EXPECT_EQ(picture.At(c.firstColumn, c.firstRow), DibPixel(dib, 0, 0)) << c.label;
        // The last target pixel mapped back to the photo. For 4 x 3 enlarged to 8 x 6 with repeat
        // 2, column 7 / 2 = 3 and row 5 / 2 = 2, the photo's own last pixel. Checking both corners
        // catches a wrong scale as well as a wrong offset.
        int lastX = c.firstColumn + (width - 1) / c.repeat, lastY = c.firstRow + (height - 1) / c.repeat;
        EXPECT_EQ(picture.At(lastX, lastY), DibPixel(dib, width - 1, height - 1)) << c.label;
        GlobalUnlock(covered);
        GlobalFree(covered);
    }
}

TEST_F(HostPrint, TwelveMonthsFromAnyMonth)
{
    std::string photo = root + "photo.png", output;
    ASSERT_TRUE(WriteSamplePhoto(photo, 160, 120));
    ASSERT_EQ(0, RunHost("year --from 2027-09 " + QuotedArgument(photo) + " --out " +
                             QuotedArgument(out) + Dir(),
                         &output))
        << output;
    std::vector<std::string> want = {".kvhost-year"};
    for (int i = 0; i < 12; i++) {
        char name[32];
        // Months are counted from zero, so September is 8. i = 3 gives 11, December 2027; i = 4
        // gives 12, which carries into the year and leaves 0 + 1, January 2028; i = 11 ends at
        // August 2028.
        sprintf(name, "%04d-%02d.png", 2027 + (8 + i) / 12, (8 + i) % 12 + 1);
        want.push_back(name);
    }
    std::sort(want.begin(), want.end());
    // Compares the whole listing, so a stray or missing file fails as surely as a misnamed one.
    EXPECT_EQ(want, ListFolder(out));
    // February 2028 is the page a single apply of that month paints.
    std::string single = root + "single.png", applied;
    ASSERT_EQ(0, RunHost("apply " + QuotedArgument(photo) + " " + QuotedArgument(single) +
                             " --year 2028 --month 2" + Dir(),
                         &applied))
        << applied;
    // Compared as pixels, not file bytes, and through EXPECT_TRUE so that a mismatch doesn't print
    // two whole pictures. The month lies past the turn of the year, where a page could be painted
    // with the starting year by mistake.
    EXPECT_TRUE(PicturePixels(out + "2028-02.png") == PicturePixels(single));

    // A start in the last year is a YYYY-MM: what is wrong is that its
    // twelve pages would run into the next.
    struct Bad {
        // 2500-02 is the earliest start that runs over: eleven months later is January 2501, while
        // 2500-01 would still end in December 2500.
        const char *from, *reason;
    } bad[] = {{"2027-13", "YYYY-MM"},
               {"2027-9", "YYYY-MM"},
               {"27-09", "YYYY-MM"},
               {"2027-00", "YYYY-MM"},
               {"2500-02", "--from 2500-02 would run past 2500: its twelve pages end in 2501"},
               {"2500-12", "--from 2500-12 would run past 2500: its twelve pages end in 2501"},
               {"2501-01", "YYYY-MM, a year from 100 to 2500"},
               {"2027/09", "YYYY-MM"}};
    for (const Bad &b : bad) {
        std::string other = root + "other\\";
        EXPECT_EQ(2, RunHost(std::string("year --from ") + b.from + " " + QuotedArgument(photo) +
                                 " --out " + QuotedArgument(other) + Dir(),
                             &output))
            << b.from << ": " << output;
        EXPECT_NE(std::string::npos, output.find(b.reason))
            << b.from << ": got " << output << "expected " << b.reason;
        EXPECT_FALSE(FileExists(other)) << b.from;
    }
}

// The cover is listed with the pages, has the page's size, comes first on
// the sheet and carries the span in its light or dark ink near its top,
// nowhere in its lower half.
TEST_F(HostPrint, CoverPageWithTheSpan)
{
    std::string photo = root + "photo.png", coverPhoto = root + "cover photo.png", output;
    ASSERT_TRUE(WriteSamplePhoto(photo, 160, 120));
    ASSERT_TRUE(WriteSamplePhoto(coverPhoto, 300, 200));
    ASSERT_EQ(0, RunHost("year 2027 " + QuotedArgument(photo) + " --cover " +
                             QuotedArgument(coverPhoto) + " --paper A5 --dpi 60 --out " +
                             QuotedArgument(out) + " --sheet " + QuotedArgument(root + "sheet.png") +
                             Dir(),
                         &output))
        << output;
    EXPECT_EQ(14u, ListFolder(out).size()) << "twelve pages, the cover and the list";
    EXPECT_NE(std::string::npos, output.find("cover: ")) << output;
    EXPECT_TRUE(FileExists(out + "cover.png"));
    // A5 lying on its side at 60 dpi: 210 / 25.4 * 60 = 496.1 and 148 / 25.4 * 60 = 349.6, so 496
    // x 350. Both photos are landscape, and cover and month page must agree.
    EXPECT_EQ((Size{496, 350}), PictureSize(out + "cover.png"));
    EXPECT_EQ((Size{496, 350}), PictureSize(out + "2027-01.png"));
    // Four rows on the sheet: the cover first, then the months.
    EXPECT_EQ((Size{1340, 1020}), PictureSize(root + "sheet.png"));
    char why[256];
    HGLOBAL image = ReadImageFileWhy(Wide(out + "cover.png").c_str(), why, sizeof why);
    ASSERT_TRUE(image != NULL) << why;
    const PackedDib *dib = (const PackedDib *)GlobalLock(image);
    int inkTop = 0, inkBottom = 0;  // the letters' light or dark ink
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 496; x++) {
            Rgb c = DibPixel(dib, x, y);
            // Exact matches count only the solid parts of the letters; edge pixels blended with
            // the photo are neither colour. The sample photo must not contain either ink itself,
            // or the count below the letters would not be zero.
            bool white = c.red == 255 && c.green == 255 && c.blue == 255;
            bool dark = c.red == 24 && c.green == 24 && c.blue == 24;
            // 350 / 3 is 116, so rows 0 to 115 count as the top and everything from row 116 down
            // must be free of ink.
            if (white || dark)
                (y < 350 / 3 ? inkTop : inkBottom)++;
        }
    GlobalUnlock(image);
    GlobalFree(image);
    EXPECT_GT(inkTop, 500) << "the span's ink";
    EXPECT_EQ(0, inkBottom);

    wchar_t text[64];
    // A year starting in January is lettered as the year alone; any other start needs both ends of
    // the span, joined by an en dash. The last argument counts wide characters, not bytes.
    CoverText(2027, 1, 0, text, 64);
    EXPECT_STREQ(L"2027", text);
    CoverText(2027, 9, 0, text, 64);
    EXPECT_STREQ(L"Sep 2027 \u2013 Aug 2028", text);
}

// The columns of a cover's letters (its light or dark ink) near its top.
int InkedColumns(const std::string &path)
{
    char why[256];
    HGLOBAL image = ReadImageFileWhy(Wide(path).c_str(), why, sizeof why);
    // -1 can't be mistaken for a cover without letters, which gives 0, and it fails the caller's
    // lower limit too.
    if (!image)
        return -1;
    const PackedDib *dib = (const PackedDib *)GlobalLock(image);
    int width = 0, height = 0, bitCount = 0, columns = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    for (int x = 0; x < width; x++) {
        bool inked = false;
        // Stops at the first inked pixel, so a column counts once however tall its stroke. The
        // total therefore follows the width of the lettering, not its weight, and gaps between
        // letters add nothing.
        for (int y = 0; y < height / 3 && !inked; y++) {
            Rgb c = DibPixel(dib, x, y);
            inked = (c.red == 255 && c.green == 255 && c.blue == 255) ||
                    (c.red == 24 && c.green == 24 && c.blue == 24);
        }
        columns += inked;
    }
    GlobalUnlock(image);
    GlobalFree(image);
    return columns;
}

// --cover-text letters the user's words on the cover, wider than the year
// alone; without --cover it is refused before anything is read.
TEST_F(HostPrint, CoverTextSetsTheWords)
{
    std::string photo = root + "photo.png", coverPhoto = root + "cover photo.png", output;
    ASSERT_TRUE(WriteSamplePhoto(photo, 160, 120));
    ASSERT_TRUE(WriteSamplePhoto(coverPhoto, 600, 400));
    struct Case {
        // The words carry their own leading space and quotes, so the empty row adds nothing to the
        // command line.
        const char *label, *words;
        int exit;
    } cases[] = {
        {"the year", "", 0},
        {"the user's words", " --cover-text \"The Smiths 2027\"", 0},
    };
    int columns[2] = {};
    for (int i = 0; i < 2; i++) {
        const Case &c = cases[i];
        // A folder for each round, covered0 and covered1, keeps the two covers apart.
        std::string folder = root + "covered" + std::to_string(i) + "\\";
        ASSERT_EQ(c.exit, RunHost("year 2027 " + QuotedArgument(photo) + " --cover " +
                                      QuotedArgument(coverPhoto) + c.words + " --out " +
                                      QuotedArgument(folder) + Dir(),
                                  &output))
            << c.label << ": " << output;
        columns[i] = InkedColumns(folder + "cover.png");
        EXPECT_GT(columns[i], 50) << c.label << ": inked columns";
    }
    // Integer arithmetic: if the year inks 61 columns, the limit is 183 / 2 = 91 and the words
    // need at least 92.
    EXPECT_GT(columns[1], columns[0] * 3 / 2) << "the words' columns beside the year's";

    EXPECT_EQ(2, RunHost("year 2027 " + QuotedArgument(photo) + " --cover-text Smiths --out " +
                             QuotedArgument(root + "none\\") + Dir(),
                         &output));
    EXPECT_TRUE(Contains(output, "--cover-text letters the cover: give --cover PHOTO too"))
        << output;
    // The first month's page stands for the rest: a refused command must not have begun painting.
    EXPECT_FALSE(FileExists(root + "none\\2027-01.png"));
}
