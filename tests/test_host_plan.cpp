// A year's plan: its lines read field by field, its mistakes told by line,
// written back and read the same, its photos found beside it; `year --plan`
// makes the very bytes of `year` given the same choices as flags, and is
// refused before any photo is read; a zoomed page shows its focus larger.
#include "host/page/paper.h"
#include "host/pictures/image_io.h"
#include "host/pictures/picture_write.h"
#include "host/plan/plan_file.h"
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

namespace {

// The length -1 makes the call convert the terminating zero too, so the buffer can be returned as
// a C string. The text has to fit in 4096 bytes of UTF-8 with that zero.
std::string Narrow(const wchar_t *text)
{
    char bytes[4096];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    return bytes;
}

// "PHOTO|FOCUS|ZOOM|CAPTION" of one page.
std::string PageSummary(const PlanPage &page)
{
    char zoom[32];
    // %g drops zeros at the end, so a zoom of 1.0 appears as 1 and 1.30 as 1.3 in the expected
    // texts.
    snprintf(zoom, sizeof zoom, "%g", page.zoom);
    return Narrow(page.photo) + "|" + page.focus + "|" + zoom + "|" + Narrow(page.caption);
}

// The whole plan on one line: "YYYY-MM", the cover's page, then each month's
// page, a star after the ones the file names itself.
std::string PlanSummary(const YearPlan &plan)
{
    char head[32];
    // The year is padded to four digits: the plan "year 100" begins with "0100-01".
    snprintf(head, sizeof head, "%04d-%02d", plan.year, plan.firstMonth);
    std::string text = head;
    text += plan.hasCover ? " cover " + PageSummary(plan.cover) : " no cover";
    // A place counts from the plan's first month, not from January: in a plan from 2027-09 place 0
    // is September, and a line beginning with 01 fills it.
    for (int place = 0; place < 12; place++)
        text += std::string(" ; ") + PageSummary(plan.months[place]) + (plan.given[place] ? "*" : "");
    return text;
}

// The separator goes before each page, so the result can be added straight after a page already
// written out; times of 0 gives an empty text.
std::string Repeat(const std::string &page, int times)
{
    std::string text;
    for (int i = 0; i < times; i++)
        text += " ; " + page;
    return text;
}

class PlanFile : public testing::Test {
protected:
    std::string root;
    void SetUp() override { root = MakeTempFolder("plan"); }
    void TearDown() override { RemoveFolder(root); }
    // The default name matters: the tests of refused plans look for "year.plan:" and a line number
    // in the message.
    std::string Write(const std::string &text, const char *name = "year.plan")
    {
        std::string path = root + name;
        EXPECT_TRUE(WriteFileBytes(path, text.data(), text.size()));
        return path;
    }
    // Each call writes over the same year.plan. The message is replaced on success too, so what an
    // earlier read said does not linger.
    int Read(const std::string &text, YearPlan *plan, std::string *message)
    {
        char said[2048] = "";
        int ok = ReadPlanFile(Wide(Write(text)).c_str(), plan, said, sizeof said);
        *message = said;
        return ok;
    }
};

}  // namespace

TEST_F(PlanFile, EveryFieldIsRead)
{
    // Some literals are split before an e or f because a hex escape in C++ runs on through every
    // hex digit that follows: \x9F and a letter e in one literal would be read as a single escape.
    struct Case {
        const char *label, *text;
        std::string expected;
    } cases[] = {
        {"every field, a month left out takes the photo before it",
         "# the Smiths\n"
         "year 2027\n"
         "cover photos/front.jpg focus=50%,30% text=\"The Smiths 2027\"  # on the front\n"
         "\n"
         "01 photos/snow.jpg\n"
         "02 photos/cat.jpg focus=40%,25% zoom=1.3 caption=\"Minka\"\n"
         "04 \"my photos/coffee #2.jpg\" focus=auto zoom=2\n",
         "2027-01 cover photos/front.jpg|50%,30%|1|The Smiths 2027 ; photos/snow.jpg||1|* ; "
         "photos/cat.jpg|40%,25%|1.3|Minka* ; photos/cat.jpg|40%,25%|1.3| ; "
         "my photos/coffee #2.jpg|auto|2|*" + Repeat("my photos/coffee #2.jpg|auto|2|", 8)},
        {"a from plan, a BOM, CRLF lines, the months out of order, words in any order",
         "\xEF\xBB\xBF" "from 2027-09\r\n03 c.png caption=\"said \"\"hi\"\"\" focus=top\r\n"
         "01 a.png zoom=8\r\n",
         "2027-09 no cover ; a.png||8|* ; a.png||8| ; c.png|top|1|said \"hi\"*" +
             Repeat("c.png|top|1|", 9)},
        {"no month named: every page without a photo; a caption of UTF-8 text",
         "year 2030\ncover c.jpg text=\"Gr\xC3\xBC\xC3\x9F" "e\"\n",
         "2030-01 cover c.jpg||1|Gr\xC3\xBC\xC3\x9F" "e" + Repeat("||1|", 12)},
        {"the first month left out has no photo, an absolute path kept",
         "year 2027\n02 C:\\photos\\b.png\n",
         "2027-01 no cover ; ||1| ; C:\\photos\\b.png||1|*" + Repeat("C:\\photos\\b.png||1|", 10)},
    };
    for (const Case &c : cases) {
        // The plan is declared without values, so the summary comes out right only if ReadPlanFile
        // fills the pages that no line names as well.
        YearPlan plan;
        std::string message;
        ASSERT_EQ(1, Read(c.text, &plan, &message)) << c.label << ": " << message;
        EXPECT_EQ(c.expected, PlanSummary(plan)) << c.label;
    }
}

TEST_F(PlanFile, ALineItCannotReadIsToldByItsNumber)
{
    struct Case {
        std::string text;
        int line;
        const char *said;
    } cases[] = {
        {"", 1, "names no year"},
        {"# only a comment\n\n", 2, "names no year"},
        {"01 a.jpg\n", 1, "begins with `year YYYY`"},
        {"year 99\n", 1, "from 100 to 2500"},
        {"year 2027 2028\n", 1, "`year` takes a year"},
        {"from 2027-13\n", 1, "`from` takes YYYY-MM"},
        {"from 2500-02\n", 1, "run past 2500"},
        {"year 2027\nyear 2028\n", 2, "named once"},
        {"year 2027\n13 a.jpg\n", 2, "01 to 12"},
        {"year 2027\n1 a.jpg\n", 2, "a month's place"},
        {"year 2027\n\n# x\n02 a.jpg\n02 b.jpg\n", 5, "named twice"},
        {"year 2027\n03\n", 2, "a month takes its photo"},
        {"year 2027\ncover\n", 2, "`cover` takes the cover's photo"},
        {"year 2027\ncover a.jpg\ncover b.jpg\n", 3, "the cover is named twice"},
        {"year 2027\n01 a.jpg crop=2\n", 2, "a word the plan does not know"},
        {"year 2027\n01 a.jpg text=\"x\"\n", 2, "caption="},
        {"year 2027\ncover a.jpg caption=\"x\"\n", 2, "text="},
        {"year 2027\n01 a.jpg focus=middle\n", 2, "focus= takes centre"},
        {"year 2027\n01 a.jpg focus=101%,5%\n", 2, "focus= takes centre"},
        {"year 2027\n01 a.jpg zoom=0.5\n", 2, "zoom= takes a number from 1 to 8"},
        {"year 2027\n01 a.jpg zoom=8.5\n", 2, "zoom= takes"},
        {"year 2027\n01 a.jpg zoom=2.\n", 2, "zoom= takes"},
        {"year 2027\n01 a.jpg zoom=1 zoom=2\n", 2, "the same word twice"},
        {"year 2027\n01 \"a.jpg\n", 2, "a quote is not closed"},
        {"year 2027\n01 \"\"\n", 2, "the photo's name is empty"},
        {"year 2027\n01 a.jpg caption=\"\xC3(\"\n", 2, "not UTF-8"},
        {"year 2027\n01 a.jpg caption=\"" + std::string(121, 'x') + "\"\n", 2, "at most 120"},
    };
    for (const Case &c : cases) {
        YearPlan plan;
        std::string message;
        EXPECT_EQ(0, Read(c.text, &plan, &message)) << c.text;
        char where[32];
        snprintf(where, sizeof where, "year.plan:%d: ", c.line);
        EXPECT_TRUE(Contains(message, where) && Contains(message, c.said))
            << "plan \"" << c.text << "\": got \"" << message << "\", expected line " << c.line
            << " and \"" << c.said << "\"";
    }
}

// Relative names are the plan's folder's, whatever the folder kvhost runs in.
TEST_F(PlanFile, PhotosAreFoundBesideThePlan)
{
    YearPlan plan;
    std::string message;
    ASSERT_EQ(1, Read("year 2027\ncover front.jpg\n01 photos/a.jpg\n03 D:\\b.jpg\n", &plan,
                      &message))
        << message;
    std::wstring planPath = Wide(root + "year.plan");
    struct Case {
        int place;
        std::string expected;   // "" none
    } cases[] = {
        {-1, root + "front.jpg"}, {0, root + "photos\\a.jpg"}, {1, root + "photos\\a.jpg"},
        {2, "D:\\b.jpg"},         {11, "D:\\b.jpg"},           {12, ""},
    };
    for (const Case &c : cases) {
        wchar_t out[MAX_PATH * 2] = L"";
        int got = PlanPhotoPath(planPath.c_str(), &plan, c.place, out, MAX_PATH * 2);
        // Only yes or no is compared, so a path found may be reported by any number but 0.
        EXPECT_EQ(!c.expected.empty(), got != 0) << "place " << c.place;
        if (got) {
            EXPECT_EQ(0, _stricmp(c.expected.c_str(), Narrow(out).c_str()))
                << "place " << c.place << ": got " << Narrow(out) << ", expected " << c.expected;
        }
    }
    // The cover's photo is still in the plan here. Clearing the flag alone must be enough to have
    // no cover.
    plan.hasCover = 0;
    wchar_t out[MAX_PATH] = L"";
    EXPECT_EQ(0, PlanPhotoPath(planPath.c_str(), &plan, -1, out, MAX_PATH)) << "no cover";
}

// What is written reads back the same, quotes, blanks and all; an earlier
// plan is replaced whole.
TEST_F(PlanFile, WrittenPlansReadBackTheSame)
{
    // The names and captions hold the characters that have a meaning in the file: a quote, a # and
    // an = inside a word, and a name that begins with #. They read back only if the writer quotes
    // them. The last plan has no page lines at all.
    static const char *const plans[] = {
        "year 2027\ncover \"a b/c.jpg\" focus=50%,30% zoom=1.25 text=\"The \"\"Smiths\"\" #1\"\n"
        "01 x=y.jpg caption=\"=\"\n02 b.jpg focus=left zoom=8\n12 c.jpg\n",
        "from 2027-09\n05 \"#.jpg\" focus=auto caption=\"Gr\xC3\xBC\xC3\x9F" "e\"\n",
        "year 100\n",
    };
    for (const char *text : plans) {
        YearPlan plan, again;
        std::string message;
        ASSERT_EQ(1, Read(text, &plan, &message)) << text << ": " << message;
        // The same copy.plan is written in every pass, so from the second pass on an earlier plan
        // is there to be replaced. The last plan is far shorter than the one before it, and bytes
        // left over from that one would show when it is read.
        std::wstring copy = Wide(root + "copy.plan");
        char said[1024] = "";
        ASSERT_EQ(1, WritePlanFile(copy.c_str(), &plan, said, sizeof said)) << said;
        ASSERT_EQ(1, ReadPlanFile(copy.c_str(), &again, said, sizeof said)) << text << ": " << said;
        // The summary holds the stars, so a month that took its photo from the one before it must
        // not come back as a month with its own line.
        EXPECT_EQ(PlanSummary(plan), PlanSummary(again)) << text;
        for (const std::string &name : ListFolder(root))
            EXPECT_TRUE(name == "year.plan" || name == "copy.plan") << text << ": left " << name;
    }
    char said[1024] = "";
    YearPlan plan;
    std::wstring missing = Wide(root + "no folder\\x.plan");
    // A good plan is read first, so the failure that follows can come only from the folder that
    // does not exist.
    ASSERT_EQ(1, ReadPlanFile(Wide(Write("year 2027\n")).c_str(), &plan, said, sizeof said));
    EXPECT_EQ(0, WritePlanFile(missing.c_str(), &plan, said, sizeof said));
    EXPECT_TRUE(Contains(said, "cannot write the plan")) << said;
}

namespace {

// A grey field with a checkerboard patch of two saturated colours.
bool WritePatchPhoto(const std::string &path, int width, int height, int x0, int y0, int side)
{
    // The grey's channels lie 10 apart (130 - 120) and both patch colours' 180 apart (220 - 40).
    // SaturatedBox draws its line at 60, between the two.
    Picture picture = {width, height, std::vector<Rgb>((size_t)width * height, {120, 130, 125})};
    // The patch is written without clipping, so it has to lie wholly inside the picture. Its
    // squares are 4 pixels wide, and x / 4 + y / 4 being odd or even picks the colour.
    for (int y = y0; y < y0 + side; y++)
        for (int x = x0; x < x0 + side; x++)
            picture.At(x, y) = (x / 4 + y / 4) % 2 ? Rgb{220, 40, 40} : Rgb{40, 60, 220};
    PackedDib *dib = NewDib(picture);
    bool written = dib && WriteImageFile(Wide(path).c_str(), dib) != 0;
    FreePackedDib(dib);
    return written;
}

// With the far edges one past the last pixel, right - left is the width: a 40-pixel patch from 180
// ends at 220.
struct Box {
    int left, top, right, bottom;   // right and bottom past the last pixel; 0 x 0 none
};

// The box around the picture's saturated pixels.
Box SaturatedBox(const BYTE *dib)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    // The box starts inside out, so the first saturated pixel sets all four sides. When none is
    // found it comes back as it started, with right and bottom 0.
    Box box = {width, height, 0, 0};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            Rgb p = DibPixel((const PackedDib *)dib, x, y);
            int high = p.red > p.green ? p.red : p.green;
            int low = p.red < p.green ? p.red : p.green;
            high = p.blue > high ? p.blue : high;
            low = p.blue < low ? p.blue : low;
            // The spread between the highest and lowest channel tells patch from field: 10 is
            // passed over, 180 is counted. Pixels blended at the patch's edge fall on either side,
            // which is why the callers allow a few pixels of difference.
            if (high - low <= 60)
                continue;
            box.left = x < box.left ? x : box.left;
            box.top = y < box.top ? y : box.top;
            box.right = x + 1 > box.right ? x + 1 : box.right;
            box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
        }
    return box;
}

}  // namespace

// A 40-pixel patch on a 400 x 300 photo; zoom 2 about it makes it 80 pixels
// on a page of the same size, centred on the focus where the photo's edges
// allow and against the edge where they do not.
TEST_F(PlanFile, ZoomEnlargesAboutTheFocus)
{
    // Zoom 2 shows a 200 x 150 window of the 400 x 300 photo. About the middle it starts at
    // 100,75, so the patch's corner 180,130 lands at (180 - 100) * 2 = 160 and (130 - 75) * 2 =
    // 110. A focus of 20%,20% is the point 80,60; a window centred there would start at -20,-15,
    // so it is held at 0,0 and the corner 60,40 lands at 120,80.
    struct Case {
        const char *label;
        int patchX, patchY;
        const char *focus;
        double zoom;
        Box expected;
    } cases[] = {
        {"no zoom", 180, 130, "50%,50%", 1, {180, 130, 220, 170}},
        {"zoom 2 about the middle", 180, 130, NULL, 2, {160, 110, 240, 190}},
        {"zoom 2 about a point", 60, 40, "20%,20%", 2, {120, 80, 200, 160}},
        {"zoom 2 about a point near the corner: the window at the edge", 0, 0, "5%,5%", 2,
         {0, 0, 80, 80}},
    };
    std::string photo = root + "patch.png";
    for (const Case &c : cases) {
        ASSERT_TRUE(WritePatchPhoto(photo, 400, 300, c.patchX, c.patchY, 40)) << c.label;
        HGLOBAL image = ReadImageFile(Wide(photo).c_str());
        ASSERT_TRUE(image) << c.label;
        // With no fit and no paper chosen, the page keeps the photo's own size, which the check of
        // 400 x 300 below relies on.
        PageChoices page = {};
        // Zoom and focus are kept by page, and index 3 is the page that PhotoForPage is asked for
        // below. A case without a focus leaves the text empty and expects the middle.
        page.zoom[3] = c.zoom;
        if (c.focus)
            strcpy(page.focus[3], c.focus);
        HGLOBAL zoomed = PhotoForPage(image, &page, 3);
        ASSERT_TRUE(zoomed) << c.label;
        const BYTE *dib = (const BYTE *)GlobalLock(zoomed);
        int width = 0, height = 0, bitCount = 0;
        GetDibInfo(dib, &width, &height, &bitCount);
        EXPECT_TRUE(width == 400 && height == 300) << c.label << ": got " << width << " x "
                                                   << height;
        Box got = SaturatedBox(dib);
        // Two pixels either way are allowed, since enlarging blends the patch's edge with the grey
        // around it.
        EXPECT_TRUE(abs(got.left - c.expected.left) <= 2 && abs(got.top - c.expected.top) <= 2 &&
                    abs(got.right - c.expected.right) <= 2 &&
                    abs(got.bottom - c.expected.bottom) <= 2)
            << c.label << ": got the patch at " << got.left << "," << got.top << " to "
            << got.right << "," << got.bottom << ", expected " << c.expected.left << ","
            << c.expected.top << " to " << c.expected.right << "," << c.expected.bottom;
        GlobalUnlock(zoomed);
        GlobalFree(zoomed);
    }
    // On paper: the patch's side on the page doubles from zoom 1 to zoom 2.
    ASSERT_TRUE(WritePatchPhoto(photo, 400, 300, 180, 130, 40));
    // On paper the patch's place depends on the paper and the resolution, so the two widths are
    // compared with each other and not with fixed numbers.
    int sides[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        HGLOBAL image = ReadImageFile(Wide(photo).c_str());
        ASSERT_TRUE(image);
        PageChoices page = {};
        ParsePaper(L"A5", &page.paperShort, &page.paperLong);
        // A5 is 210 x 148 mm, so at 60 dots per inch the landscape page is about 496 x 350 pixels:
        // small, yet with a patch wide enough to measure.
        page.dpi = 60;
        page.orientation = PaperLandscape;
        page.zoom[5] = i ? 2 : 1;
        strcpy(page.focus[5], "centre");
        HGLOBAL paged = PhotoForPage(image, &page, 5);
        ASSERT_TRUE(paged);
        Box box = SaturatedBox((const BYTE *)GlobalLock(paged));
        sides[i] = box.right - box.left;
        GlobalUnlock(paged);
        GlobalFree(paged);
    }
    // The width at zoom 1 is doubled, and a pixel of error in it with it, so 3 pixels are allowed
    // here where the cases above allow 2.
    EXPECT_NEAR(2 * sides[0], sides[1], 3) << "on A5 paper: the patch " << sides[0]
                                           << " wide at zoom 1, " << sides[1] << " at zoom 2";
}

namespace {

class YearPlanRun : public testing::Test {
protected:
    std::string root, user;
    void SetUp() override
    {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.shadowOffset = 0;
        ASSERT_TRUE(MakeSettingsFolder("yearplan", record, &root, &user));
        // One photo is wide, one tall and one square, and each has its patch elsewhere, so a page
        // made from the wrong photo has other bytes.
        ASSERT_TRUE(WritePatchPhoto(root + "a.png", 160, 120, 10, 10, 30));
        ASSERT_TRUE(WritePatchPhoto(root + "b.png", 120, 160, 60, 90, 30));
        ASSERT_TRUE(WritePatchPhoto(root + "c.png", 160, 160, 100, 20, 30));
    }
    void TearDown() override { RemoveFolder(root); }
    std::string Dir() { return " --dir " + QuotedArgument(user); }
    std::string Photo(const char *name) { return QuotedArgument(root + name); }
    // The plan lies in a folder below the photos, so its lines name them as ../a.png. Names taken
    // from another folder than the plan's would miss them.
    std::string Plan(const std::string &text)
    {
        std::string path = root + "plans\\year.plan";
        // The result is not looked at, because a test that writes a second plan finds the folder
        // already there. Were the folder missing, the check on the write would tell.
        CreateDirectoryA((root + "plans").c_str(), NULL);
        EXPECT_TRUE(WriteFileBytes(path, text.data(), text.size()));
        return QuotedArgument(path);
    }
};

}  // namespace

// The plan's photos (relative to its folder), cover, focus and captions
// make the same files as the same choices given to year as flags.
TEST_F(YearPlanRun, APlanMakesTheBytesOfItsFlags)
{
    // The flags spell out what the plan leaves to be filled in. Month 03 takes b.png and months 05
    // to 12 take c.png, which gives 1 + 2 + 9 = 12 photos. The focus of month 04 has to be
    // repeated for 5 to 12, while its caption is given for page 4 alone.
    struct Case {
        const char *label, *plan;
        std::string flags;
        const char *firstPage;
    } cases[] = {
        {"a calendar year with a cover, focus and captions on paper",
         "year 2027\ncover ../c.png text=\"The Smiths\"\n01 ../a.png focus=top\n"
         "02 ../b.png caption=\"Minka\"\n04 ../c.png focus=10%,90% caption=\"x\"\n",
         "2027 " + Photo("a.png") + " " + Photo("b.png") + " " + Photo("b.png") + " " +
             Photo("c.png") + " " + Photo("c.png") + " " + Photo("c.png") + " " + Photo("c.png") +
             " " + Photo("c.png") + " " + Photo("c.png") + " " + Photo("c.png") + " " +
             Photo("c.png") + " " + Photo("c.png") + " --cover " + Photo("c.png") +
             " --cover-text \"The Smiths\" --focus 1=top --caption 2=Minka --focus 4=10%,90% "
             "--focus 5=10%,90% --focus 6=10%,90% --focus 7=10%,90% --focus 8=10%,90% --focus "
             "9=10%,90% --focus 10=10%,90% --focus 11=10%,90% --focus 12=10%,90% --caption 4=x",
         "2027-01"},
        {"a year from September, one photo for every page, the wall page",
         "from 2027-09\n01 ../a.png\n",
         "--from 2027-09 " + Photo("a.png"), "2027-09"},
    };
    for (const Case &c : cases) {
        std::string planned = root + "planned\\", flagged = root + "flagged\\", output;
        std::string common = " --photo-area top-half --paper 105x148mm --dpi 72";
        // The PDF is put among the pages, so it is listed and compared byte by byte with them.
        ASSERT_EQ(0, RunHost("year --plan " + Plan(c.plan) + " --out " + QuotedArgument(planned) +
                                 " --pdf " + QuotedArgument(planned + "year.pdf") + common + Dir(),
                             &output, 180000))
            << c.label << ": " << output;
        ASSERT_EQ(0, RunHost("year " + c.flags + " --out " + QuotedArgument(flagged) + " --pdf " +
                                 QuotedArgument(flagged + "year.pdf") + common + Dir(),
                             &output, 180000))
            << c.label << ": " << output;
        std::vector<std::string> names = ListFolder(planned);
        // The lists of names are compared first: the loop below goes through the planned folder,
        // and a file found only in the flagged one would not come up there.
        EXPECT_EQ(ListFolder(flagged), names) << c.label;
        // Two folders that agree could both be wrong; this pins the first page to the month the
        // plan starts with.
        EXPECT_TRUE(FileExists(planned + c.firstPage + ".png")) << c.label;
        // The year's list beside the pages holds their write times.
        for (const std::string &name : names) {
            bool same = name == ".kvhost-year" ||
                        ReadFileBytes(planned + name) == ReadFileBytes(flagged + name);
            EXPECT_TRUE(same) << c.label << ": " << name << " differs";
        }
        // The next case writes to the same two folders, and pages of another year left there would
        // join its lists.
        RemoveFolder(planned);
        RemoveFolder(flagged);
    }
}

// A plan refused by a line names it, before any photo is looked at (the
// plan's photos are not there at all), and every folder stays as it was.
TEST_F(YearPlanRun, ABadPlanIsRefusedBeforeAnyPhoto)
{
    std::string out = root + "out\\", output;
    CreateDirectoryA(out.c_str(), NULL);
    // This page is the user's own and stands where the run would put its first page, so a run that
    // began to write before it had checked the plan could show in the comparison.
    ASSERT_TRUE(WriteFileBytes(out + "2027-01.png", "mine", 4));
    struct Case {
        const char *plan, *said;
    } cases[] = {
        {"year 2027\n01 missing.png\n02 gone.png\n\n03 none.png zoom=9\n", "year.plan:5: zoom="},
        {"year 2027\n03 missing.png\n", "page 01 has no photo"},
    };
    for (const Case &c : cases) {
        std::string plan = Plan(c.plan);
        // The snapshot follows the writing of the plan, which lies under root too and would
        // otherwise count as a change.
        std::vector<FileState> before = FolderState(root);
        EXPECT_EQ(2, RunHost("year --plan " + plan + " --out " + QuotedArgument(out) + Dir(),
                             &output))
            << c.plan;
        EXPECT_TRUE(Contains(output, c.said) && !Contains(output, "cannot read the photo"))
            << c.plan << ": got " << output << "expected " << c.said;
        EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.plan;
    }
    struct Refusal {
        const char *words, *said;
    } refusals[] = {
        {" 2027", "--plan names the year"},
        {" --cover a.png", "--plan names the year"},
        {" --from 2027-09", "--plan names the year"},
    };
    // The plan is a good one, so a refusal can come only from the words added after it.
    std::string plan = Plan("year 2027\n01 ../a.png\n");
    for (const Refusal &r : refusals) {
        EXPECT_EQ(2, RunHost("year --plan " + plan + r.words + " --out " + QuotedArgument(out) +
                                 Dir(),
                             &output))
            << r.words;
        EXPECT_TRUE(Contains(output, r.said)) << r.words << ": got " << output;
    }
}

// kvhost plan makes a plan of the photos given, named beside it, that reads
// back with them; a plan that is there is not made again.
TEST_F(YearPlanRun, PlanMakesAPlanThatReadsBack)
{
    std::string output, photos;
    // Twelve names of equal length, which the last check relies on when it cuts the joined text in
    // half.
    const char *names[12] = {"a.png", "b.png", "c.png", "a.png", "b.png", "c.png",
                             "a.png", "b.png", "c.png", "a.png", "b.png", "c.png"};
    for (const char *name : names)
        photos += " " + Photo(name);
    // The photos are given by their full paths, and the plan must name them as c.png, without a
    // folder, since it lies beside them. Twelve photos make twelve lines, each starred; a single
    // photo makes the line of page 01, and the other 11 pages take it over.
    struct Case {
        const char *label;
        std::string words, expected;
    } cases[] = {
        {"twelve photos and a cover, a calendar year", "--year 2027" + photos + " --cover " +
                                                           Photo("c.png"),
         "2027-01 cover c.png||1| ; a.png||1|* ; b.png||1|* ; c.png||1|* ; a.png||1|* ; "
         "b.png||1|* ; c.png||1|* ; a.png||1|* ; b.png||1|* ; c.png||1|* ; a.png||1|* ; "
         "b.png||1|* ; c.png||1|*"},
        {"one photo, from September", "--from 2027-09 " + Photo("b.png"),
         "2027-09 no cover ; b.png||1|*" + Repeat("b.png||1|", 11)},
        {"no photos yet", "--year 2031", "2031-01 no cover" + Repeat("||1|", 12)},
    };
    std::string path = root + "year.plan";
    for (const Case &c : cases) {
        // A plan that is there is refused, so the one from the case before has to go first.
        DeleteFileA(path.c_str());
        // The window opens on the plan made; closed, kvhost ends.
        ASSERT_EQ(0, RunHostClosingWindow("plan " + QuotedArgument(path) + " " + c.words + Dir(),
                                          L"KvHostPlan", &output))
            << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, "plan: ")) << c.label << ": " << output;
        YearPlan plan;
        char said[1024] = "";
        ASSERT_EQ(1, ReadPlanFile(Wide(path).c_str(), &plan, said, sizeof said)) << said;
        EXPECT_EQ(c.expected, PlanSummary(plan)) << c.label;
    }
    // The file still holds the last case's plan for 2031. The refused command asks for 2028 with a
    // photo, so a write would change these bytes.
    std::vector<unsigned char> before = ReadFileBytes(path);
    EXPECT_EQ(2, RunHost("plan " + QuotedArgument(path) + " --year 2028 " + Photo("a.png") + Dir(),
                         &output));
    EXPECT_TRUE(Contains(output, "the plan is there already")) << output;
    EXPECT_TRUE(before == ReadFileBytes(path)) << "an existing plan was written";
    EXPECT_EQ(2, RunHost("plan " + QuotedArgument(root + "new.plan") + Dir(), &output));
    EXPECT_TRUE(Contains(output, "name its year")) << output;
    // Half of the text is exactly six photos, a number that is neither one nor twelve.
    EXPECT_EQ(2, RunHost("plan " + QuotedArgument(root + "new.plan") + " --year 2027" +
                             photos.substr(0, photos.size() / 2) + Dir(),
                         &output));
    EXPECT_TRUE(Contains(output, "one photo for every month or twelve")) << output;
}

// A zoom or focus in the plan reaches its own pages and no others: a month
// left out takes the zoom of the photo before it, the cover's are its own.
TEST_F(YearPlanRun, APagesZoomAndFocusReachItsPages)
{
    // In the base plan the cover is c.png, page 1 is a.png and pages 2 to 12 are b.png. The plans
    // below keep the same photos, so a page that differs does so by its zoom or focus.
    static const char base[] = "year 2027\ncover ../c.png\n01 ../a.png\n02 ../b.png\n";
    struct Case {
        const char *label, *plan;
        const char *changed;   // the pages that differ from the base plan's, by place; C the cover
    } cases[] = {
        {"page 2 zoomed, the pages after it with it",
         "year 2027\ncover ../c.png\n01 ../a.png\n02 ../b.png zoom=2\n", "23456789abc"},
        {"page 3 zoomed alone", "year 2027\ncover ../c.png\n01 ../a.png\n02 ../b.png\n"
                                "03 ../b.png zoom=1.5\n04 ../b.png\n", "3"},
        {"the cover zoomed", "year 2027\ncover ../c.png zoom=2\n01 ../a.png\n02 ../b.png\n", "C"},
        {"the cover's own focus", "year 2027\ncover ../c.png focus=0%,0%\n01 ../a.png\n"
                                  "02 ../b.png\n", "C"},
    };
    std::string common = " --paper 105x148mm --dpi 72" + Dir(), output;
    std::string baseOut = root + "base\\";
    ASSERT_EQ(0, RunHost("year --plan " + Plan(base) + " --out " + QuotedArgument(baseOut) + common,
                         &output, 180000))
        << output;
    for (const Case &c : cases) {
        std::string out = root + "changed\\";
        ASSERT_EQ(0, RunHost("year --plan " + Plan(c.plan) + " --out " + QuotedArgument(out) +
                                 common,
                             &output, 180000))
            << c.label << ": " << output;
        std::string changed;
        // One character stands for each page, indexed by place: C for the cover at 0, the digits 1
        // to 9, then a, b and c for pages 10, 11 and 12.
        static const char places[] = "C123456789abc";
        for (int place = 0; place <= 12; place++) {
            char name[32];
            if (place)
                snprintf(name, sizeof name, "2027-%02d.png", place);
            else
                snprintf(name, sizeof name, "cover.png");
            // The characters are added in the order of the places, so the text can be compared as
            // a whole: a page that should have changed and did not fails the case just as one that
            // changed and should not have.
            if (ReadFileBytes(out + name) != ReadFileBytes(baseOut + name))
                changed += places[place];
        }
        EXPECT_EQ(c.changed, changed) << c.label << ": the pages that changed";
        // The folder goes after each case so that the next one starts without it; the base folder
        // stays, as the later cases are compared with it too.
        RemoveFolder(out);
    }
}
