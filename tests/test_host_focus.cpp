// What a cut keeps: a detailed patch (a checkerboard of two saturated
// colours) on a plain grey field, placed off the middle, must stay on the
// page when the photo is cut for paper and again for the wall page's photo
// area; the middle keeps its old bytes; the spellings, the month prefix and
// a year's page of its own focus.
#include "host/cli/month_values.h"
#include "host/page/paper.h"
#include "host/pictures/image_io.h"
#include "host/pictures/picture_write.h"
#include "raster/attention.h"
#include "raster/cut_focus.h"
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct Patch {
    int x, y, width, height;
};

std::ostream &operator<<(std::ostream &out, const Patch &p)
{
    return out << p.width << " x " << p.height << " at " << p.x << "," << p.y;
}

// The field is grey, so only the patch (and its averaged edges) is
// saturated: the patch's share of a page is the count of saturated pixels.
Picture SubjectPicture(int width, int height, const Patch &patch)
{
    Picture picture = {width, height, std::vector<Rgb>((size_t)width * height, {120, 130, 125})};
    for (int y = patch.y; y < patch.y + patch.height; y++)
        for (int x = patch.x; x < patch.x + patch.width; x++)
            picture.At(x, y) = (x / 6 + y / 6) % 2 ? Rgb{220, 40, 40} : Rgb{40, 60, 220};
    return picture;
}

bool WriteSubjectPhoto(const std::string &path, int width, int height, const Patch &patch)
{
    PackedDib *dib = NewDib(SubjectPicture(width, height, patch));
    bool written = dib && WriteImageFile(Wide(path).c_str(), dib) != 0;
    FreePackedDib(dib);
    return written;
}

bool Saturated(const BYTE *p)
{
    int high = p[0], low = p[0];
    for (int i = 1; i < 3; i++) {
        high = p[i] > high ? p[i] : high;
        low = p[i] < low ? p[i] : low;
    }
    return high - low > 60;
}

// The saturated pixels of the page's upper half (the wall page's photo and
// the margin around it; the title lies below); -1 when it cannot be read.
long SubjectPixels(const std::string &path)
{
    HGLOBAL image = ReadImageFile(Wide(path).c_str());
    if (!image)
        return -1;
    const PackedDib *dib = (const PackedDib *)GlobalLock(image);
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    int stride = DibStride(24, width);
    long count = 0;
    for (int y = 0; y < height / 2; y++) {
        const BYTE *row = DibRowAt(dib, height, stride, y);
        for (int x = 0; x < width; x++)
            count += Saturated(row + 3 * x);
    }
    GlobalUnlock(image);
    GlobalFree(image);
    return count;
}

class HostFocus : public testing::Test {
protected:
    std::string root, user;
    void SetUp() override
    {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.shadowOffset = 0;
        record.year = 2027;
        record.month = 5;
        ASSERT_TRUE(MakeSettingsFolder("focus", record, &root, &user));
    }
    void TearDown() override { RemoveFolder(root); }
    std::string Dir() { return " --dir " + QuotedArgument(user); }
    // The subject pixels of the page of a photo with the patch, or -1 with
    // kvhost's words in *output.
    long PageSubject(int width, int height, const Patch &patch, const std::string &options,
                     std::string *output)
    {
        std::string photo = root + "photo.png", page = root + "page.png";
        if (!WriteSubjectPhoto(photo, width, height, patch))
            return -1;
        if (RunHost("apply " + QuotedArgument(photo) + " " + QuotedArgument(page) + " " + options +
                        Dir(),
                    output) != 0)
            return -1;
        return SubjectPixels(page);
    }
};

}  // namespace

// The reference is the same patch in the photo's middle, cut in the middle:
// all of it stays. The off-centre patch must stay as whole by default
// (auto) and lose most of it with --focus centre, which shows the case is
// one a centred cut gets wrong.
TEST_F(HostFocus, AutoKeepsASubjectPlacedOffCentre)
{
    static const char portrait[] = "--paper A5 --dpi 60 --portrait --photo-area top-half",
                      landscape[] = "--paper A5 --dpi 60 --landscape --photo-area top-half",
                      noPaper[] = "--photo-area top-half --focus auto";
    struct Case {
        const char *label;
        int width, height;
        Patch patch;
        const char *options;
    } cases[] = {
        {"square, top left, portrait paper", 480, 480, {20, 20, 100, 100}, portrait},
        {"square, top left, landscape paper", 480, 480, {20, 20, 100, 100}, landscape},
        {"square, bottom right, portrait paper", 480, 480, {360, 360, 100, 100}, portrait},
        {"square, bottom right, landscape paper", 480, 480, {360, 360, 100, 100}, landscape},
        {"portrait photo, top, portrait paper", 320, 480, {110, 8, 100, 100}, portrait},
        {"portrait photo, top, landscape paper", 320, 480, {110, 8, 100, 100}, landscape},
        {"panorama, right, portrait paper", 1200, 150, {1120, 45, 60, 60}, portrait},
        {"panorama, right, landscape paper", 1200, 150, {1120, 45, 60, 60}, landscape},
        {"no paper: the wall cut alone, top", 400, 400, {150, 10, 100, 100}, noPaper},
    };
    for (const Case &c : cases) {
        std::string output;
        Patch middle = {(c.width - c.patch.width) / 2, (c.height - c.patch.height) / 2,
                        c.patch.width, c.patch.height};
        std::string centred = std::string(c.options) + " --focus centre";
        long whole = PageSubject(c.width, c.height, middle, centred, &output);
        ASSERT_GT(whole, 0) << c.label << ": the centred patch: " << output;
        long got = PageSubject(c.width, c.height, c.patch, c.options, &output);
        EXPECT_GE(got, whole * 9 / 10) << c.label << ", patch " << c.patch << ": got " << got
                                       << " subject pixels, expected about " << whole << "; "
                                       << output;
        long cut = PageSubject(c.width, c.height, c.patch, centred, &output);
        EXPECT_LT(cut, whole / 2) << c.label << ": --focus centre kept " << cut << " of " << whole;
    }
}

// The middle is where every cut stood before there was a focus: spelt or
// left out, the bytes are the same.
TEST_F(HostFocus, TheMiddleKeepsItsBytes)
{
    Patch patch = {20, 20, 100, 100};
    struct Case {
        const char *label, *without, *with;
    } cases[] = {
        {"the wall page without paper", "--photo-area top-half",
         "--photo-area top-half --focus centre"},
        {"the picture-on-top page ignores the focus", "", "--focus top"},
        {"the semi-transparent page ignores it", "--layout 1", "--layout 1 --focus auto"},
    };
    for (const Case &c : cases) {
        std::string photo = root + "photo.png", a = root + "a.png", b = root + "b.png", output;
        ASSERT_TRUE(WriteSubjectPhoto(photo, 300, 200, patch));
        ASSERT_EQ(0, RunHost("apply " + QuotedArgument(photo) + " " + QuotedArgument(a) + " " +
                                 c.without + Dir(),
                             &output))
            << c.label << ": " << output;
        ASSERT_EQ(0, RunHost("apply " + QuotedArgument(photo) + " " + QuotedArgument(b) + " " +
                                 c.with + Dir(),
                             &output))
            << c.label << ": " << output;
        EXPECT_TRUE(PicturePixels(a) == PicturePixels(b)) << c.label;
    }
    // The paper cut: the middle spelt gives the cut made without a focus.
    struct Cover {
        int width, height, targetWidth, targetHeight;
    } covers[] = {{300, 200, 100, 141}, {37, 23, 64, 20}, {200, 300, 141, 100}};
    for (const Cover &c : covers) {
        PackedDib *picture = NewDib(SubjectPicture(c.width, c.height, {2, 2, 10, 10}));
        HGLOBAL plain = CoverDib(picture, c.targetWidth, c.targetHeight, NULL);
        HGLOBAL middle = CoverDib(picture, c.targetWidth, c.targetHeight, "centre");
        ASSERT_TRUE(plain && middle);
        EXPECT_EQ(0, memcmp(GlobalLock(plain), GlobalLock(middle), GlobalSize(plain)))
            << c.width << " x " << c.height << " to " << c.targetWidth << " x " << c.targetHeight;
        GlobalUnlock(plain);
        GlobalUnlock(middle);
        GlobalFree(plain);
        GlobalFree(middle);
        FreePackedDib(picture);
    }
}

// Each spelling's window in a 400 x 300 picture: a cut 100 wide (room 300
// across) and one 100 high (room 200 down).
TEST(CutFocus, EachSpellingPlacesItsWindow)
{
    struct Case {
        const char *text;
        int cutWidth, cutHeight, left, top;
    } cases[] = {
        {"centre", 100, 300, 150, 0},  {"CENTER", 400, 100, 0, 100}, {"top", 400, 100, 0, 0},
        {"bottom", 400, 100, 0, 200},  {"Left", 100, 300, 0, 0},     {"right", 100, 300, 300, 0},
        {"0%,0%", 100, 300, 0, 0},     {"100%,100%", 100, 300, 300, 0},
        {"30%,50%", 100, 300, 70, 0},  {"50%,10%", 400, 100, 0, 0},  {"50%,60%", 400, 100, 0, 130},
        {"90%,90%", 400, 100, 0, 200}, {"20%,0%", 100, 100, 30, 0},
    };
    PackedDib *picture = AllocPackedDib(400, 300, 24);
    ASSERT_TRUE(picture);
    for (const Case &c : cases) {
        CutFocus focus = {};
        ASSERT_EQ(1, ParseCutFocus(c.text, &focus)) << c.text;
        int left = -1, top = -1;
        PlaceCut(picture, &focus, c.cutWidth, c.cutHeight, &left, &top);
        EXPECT_EQ(c.left, left) << c.text << " " << c.cutWidth << " x " << c.cutHeight;
        EXPECT_EQ(c.top, top) << c.text << " " << c.cutWidth << " x " << c.cutHeight;
    }
    FreePackedDib(picture);
    static const char *const refused[] = {"", "middle", "auto ", "40%", "40%,", "40,25",
                                          "101%,5%", "-1%,5%", "40%,25%,", "4 0%,25%"};
    for (const char *text : refused) {
        CutFocus focus = {FocusTop, 1, 2};
        EXPECT_EQ(0, ParseCutFocus(text, &focus)) << "\"" << text << "\"";
        EXPECT_EQ(FocusTop, focus.kind) << "\"" << text << "\" changed the focus";
    }
}

// The search alone, at odd sizes and shapes: the window it answers holds
// the whole patch, and a plain picture is cut in its middle.
TEST(CutFocus, TheSearchFindsThePatch)
{
    struct Case {
        int width, height;
        Patch patch;
        int cutWidth, cutHeight;
    } cases[] = {
        {1001, 333, {900, 100, 60, 60}, 333, 333},   {333, 1001, {40, 20, 80, 80}, 333, 300},
        {3000, 40, {10, 5, 30, 30}, 200, 40},        {37, 23, {1, 1, 8, 8}, 12, 23},
        {600, 400, {250, 300, 90, 90}, 600, 150},    {4100, 2300, {3700, 1900, 300, 300}, 1200, 900},
    };
    for (const Case &c : cases) {
        PackedDib *picture = NewDib(SubjectPicture(c.width, c.height, c.patch));
        int left = -1, top = -1;
        ASSERT_EQ(1, FindAttentionCut(picture, c.cutWidth, c.cutHeight, &left, &top));
        EXPECT_TRUE(left <= c.patch.x && left + c.cutWidth >= c.patch.x + c.patch.width &&
                    top <= c.patch.y && top + c.cutHeight >= c.patch.y + c.patch.height)
            << c.width << " x " << c.height << ", patch " << c.patch << ": got the window "
            << c.cutWidth << " x " << c.cutHeight << " at " << left << "," << top;
        FreePackedDib(picture);
        PackedDib *plain = NewDib(SubjectPicture(c.width, c.height, {0, 0, 0, 0}));
        ASSERT_EQ(1, FindAttentionCut(plain, c.cutWidth, c.cutHeight, &left, &top));
        EXPECT_LE(abs(2 * left - (c.width - c.cutWidth)), 2 * (c.width / ReducedSide + 1))
            << c.width << " x " << c.height << ": a plain picture's window at " << left;
        EXPECT_LE(abs(2 * top - (c.height - c.cutHeight)), 2 * (c.height / ReducedSide + 1))
            << c.width << " x " << c.height << ": a plain picture's window at " << top;
        FreePackedDib(plain);
    }
}

TEST(MonthValues, APrefixNamesAPage)
{
    struct Case {
        const wchar_t *text;
        int ok, month;
        const wchar_t *value;
    } cases[] = {
        {L"3=top", 1, 3, L"top"},       {L"12=40%,25%", 1, 12, L"40%,25%"}, {L"top", 1, 0, L"top"},
        {L"40%,25%", 1, 0, L"40%,25%"}, {L"a=b", 1, 0, L"a=b"},             {L"03=x", 1, 3, L"x"},
        {L"13=top", 0, 0, NULL},        {L"0=top", 0, 0, NULL},             {L"3=", 0, 0, NULL},
        {L"", 0, 0, NULL},
    };
    for (const Case &c : cases) {
        int month = -1;
        const wchar_t *value = NULL;
        EXPECT_EQ(c.ok, ParseMonthPrefixed(c.text, &month, &value)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.month, month) << c.text;
            EXPECT_STREQ(c.value, value) << c.text;
        }
    }
}

TEST_F(HostFocus, BadValuesAreRefusedWithTheirSpellings)
{
    struct Case {
        const char *value, *said;
    } cases[] = {
        {"middle", "give centre, top, bottom, left, right, X%,Y% (whole percents 0-100) or auto"},
        {"40%", "X%,Y%"},
        {"101%,5%", "whole percents 0-100"},
        {"13=top", "a page's number before = is 1-12"},
        {"3=", "a page's number before = is 1-12"},
        {"3=sideways", "for one page of a year N=FOCUS"},
    };
    for (const Case &c : cases) {
        std::string output;
        EXPECT_EQ(2, RunHost(std::string("settings --focus ") + c.value + Dir(), &output))
            << c.value << ": " << output;
        EXPECT_TRUE(Contains(output, std::string("--focus ") + c.value + ": ") &&
                    Contains(output, c.said))
            << c.value << ": got " << output << "expected " << c.said;
    }
}

// One photo for the whole year, the patch at its bottom: only the page in
// third place shows it.
TEST_F(HostFocus, AYearsPageTakesItsOwnFocus)
{
    std::string photo = root + "photo.png", out = root + "out\\", output;
    ASSERT_TRUE(WriteSubjectPhoto(photo, 300, 300, {100, 232, 100, 66}));
    ASSERT_EQ(0, RunHost("year 2027 " + QuotedArgument(photo) + " --out " + QuotedArgument(out) +
                             " --photo-area top-half --focus 3=bottom" + Dir(),
                         &output, 180000))
        << output;
    long shown = 0, hidden = 0;
    for (int month = 1; month <= 12; month++) {
        char name[32];
        sprintf(name, "2027-%02d.png", month);
        long subject = SubjectPixels(out + name);
        ASSERT_GE(subject, 0) << name;
        if (month == 3)
            shown = subject;
        else
            hidden = subject > hidden ? subject : hidden;
    }
    EXPECT_GT(shown, 4000) << "page 3 with --focus 3=bottom";
    EXPECT_LT(hidden, shown / 4) << "the most any other page showed, beside page 3's " << shown;
}
