// The page's small extras beyond the grid, through the DLL: the months
// before and after the page's (MiniMonths) and the photo's caption
// (Caption). Each changes only its own place: never the photo, the grid or
// the rest of the page; the mini months keep the page's first day and
// holidays, the caption's characters are drawn in any script.
#include "calendar/caption.h"
#include "calendar/page_parts.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

Rgb Photo(int x, int y)
{
    return Rgb{(BYTE)(40 + x % 170), (BYTE)(60 + y % 150), 140};
}

bool IsRed(const Rgb &c)
{
    return c.red > c.green + 60 && c.red > c.blue + 60;
}

bool IsDark(const Rgb &c)
{
    return c.red < 110 && c.green < 110 && c.blue < 110;
}

class MiniMonths : public RobustHostTest {
protected:
    void SetUp() override { OpenHost("minimonths"); }
    void TearDown() override { CloseHost(); }

    // May 2027 on a photo, the numbers at their cells' top-left.
    Picture Paint(const std::string &ini, int width, int height, int numberPosition = 1,
                  int shadow = 1)
    {
        CalendarSettings record = DefaultRecord();
        if (!shadow)
            record.shadowOffset = 0;
        record.year = 2027;
        record.month = 5;
        record.numberPosition = numberPosition;
        std::vector<BYTE> bytes = RecordBytes(record);
        EXPECT_TRUE(WriteSettingsBytes(folder, bytes.data(), bytes.size()));
        std::string text = "[Calendar]\n" + ini;
        EXPECT_TRUE(WriteFileBytes(folder + "kv_calen.ini", text.data(), text.size()));
        PackedDib *dib = NewDib(MakePicture(width, height, Photo));
        EXPECT_EQ(1, GuardedFilterProc(&plugin, host, dib, 0, folder.c_str()));
        Picture page = DibPicture(dib);
        FreePackedDib(dib);
        return page;
    }
};

// Where got differs from plain: the first such pixel outside allowed, and
// the count inside.
std::string ChangedOutside(const Picture &got, const Picture &plain, RECT allowed, int *inside)
{
    *inside = 0;
    for (int y = 0; y < got.height; y++)
        for (int x = 0; x < got.width; x++) {
            if (got.At(x, y) == plain.At(x, y))
                continue;
            if (x < allowed.left || x >= allowed.right || y < allowed.top || y >= allowed.bottom)
                return "changed at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            ++*inside;
        }
    return "";
}

PageGeometry PageOf(int width, int height, int kind)
{
    PageGeometry g;
    WorkOutPageGeometry(width, height, kind, 16, &g);   // the record's margin
    return g;
}

// The free places beside the photo: the wall page's band between the photo
// and the grid, the quarter page's upper left quarter down to the photo's
// foot.
RECT FreePlace(const PageGeometry &g, int kind)
{
    if (kind == PageTopHalf)
        return RECT{g.margin, g.height / 2, g.width - g.margin, g.gridTop};
    return RECT{g.margin, g.margin, g.width / 2, g.margin + (g.height - 2 * g.margin) / 2};
}

struct PlaceCase {
    const char *label;
    const char *ini;      // with the extra asked for; the plain page has none
    int width, height, kind, numberPosition;
};

}  // namespace

// Mini months and captions letter only inside their free place: not on the
// photo, not on the grid, not elsewhere on the page.
TEST_F(MiniMonths, StayInTheirPlace)
{
    const PlaceCase cases[] = {
        {"mini months, wall, A4 300 dpi", "MiniMonths=1\n", 2480, 3508, PageTopHalf, 1},
        {"mini months, wall, centred title", "MiniMonths=1\n", 2480, 3508, PageTopHalf, 0},
        {"mini months, quarter", "MiniMonths=1\n", 2480, 3508, PageQuarter, 1},
        {"mini months, quarter, landscape", "MiniMonths=1\n", 1800, 1200, PageQuarter, 1},
        {"caption, wall", "Caption=Minka &#321;eba\n", 2480, 3508, PageTopHalf, 1},
        {"caption, quarter", "Caption=Minka &#321;eba\n", 2480, 3508, PageQuarter, 1},
        {"caption and mini months, wall", "Caption=Minka\nMiniMonths=1\n", 2480, 3508,
         PageTopHalf, 0},
        {"caption and mini months, quarter", "Caption=Minka\nMiniMonths=1\n", 1800, 1200,
         PageQuarter, 1},
    };
    for (const PlaceCase &c : cases) {
        std::string base = "Dpi=300\nAutoSize=1\n";
        if (c.kind == PageTopHalf)
            base += "PhotoArea=TopHalf\n";
        Picture plain = Paint(base, c.width, c.height, c.numberPosition);
        Picture got = Paint(base + c.ini, c.width, c.height, c.numberPosition);
        CalendarSettings record = DefaultRecord();
        record.margin = c.width < c.height ? c.width / 50 : c.height / 50;   // AutoSize's
        PageGeometry g = PageOf(c.width, c.height, c.kind);
        WorkOutPageGeometry(c.width, c.height, c.kind, record.margin, &g);
        int inside = 0;
        EXPECT_EQ("", ChangedOutside(got, plain, FreePlace(g, c.kind), &inside)) << c.label;
        EXPECT_GT(inside, 0) << c.label << ": nothing lettered";
    }
}

// The mini months' columns follow FirstDay: Sunday's red ink left of every
// other day's black with Sunday first, right of it with Monday first. A
// holiday of the next month (16 June, a Wednesday) is in the holiday ink in
// the next month's grid only.
TEST_F(MiniMonths, TakeThePagesFirstDayAndHolidays)
{
    ASSERT_TRUE(WriteFileBytes(folder + "june.txt", "2027-06-16 Test\n", 16));
    const int width = 2480, height = 3508;
    PageGeometry g;
    WorkOutPageGeometry(width, height, PageQuarter, width / 50, &g);
    RECT place = FreePlace(g, PageQuarter);
    // The quarter's two grids: the previous month's left half, the next's right.
    int middle = (place.left + place.right) / 2;
    struct Span {
        int redLeft = 1 << 30, redRight = -1, darkLeft = 1 << 30, darkRight = -1, red = 0;
    };
    auto spans = [&](const Picture &p, int x0, int x1) {
        Span s;
        int top = g.margin + height / 40;   // below the title
        for (int y = top; y < place.bottom; y++)
            for (int x = x0; x < x1; x++) {
                const Rgb &c = p.At(x, y);
                if (IsRed(c)) {
                    s.red++;
                    s.redLeft = std::min(s.redLeft, x);
                    s.redRight = std::max(s.redRight, x);
                } else if (IsDark(c)) {
                    s.darkLeft = std::min(s.darkLeft, x);
                    s.darkRight = std::max(s.darkRight, x);
                }
            }
        return s;
    };
    std::string base = "Dpi=300\nAutoSize=1\nMiniMonths=1\n";
    // Without shadows, whose dark would lie beside the red.
    Picture sunday = Paint(base + "FirstDay=0\n", width, height, 1, 0);
    Picture monday = Paint(base + "FirstDay=1\n", width, height, 1, 0);
    Span first = spans(sunday, place.left, middle), last = spans(monday, place.left, middle);
    EXPECT_LT(first.redRight, first.darkLeft) << "Sunday first: red from " << first.redLeft
                                              << " to " << first.redRight << ", black from "
                                              << first.darkLeft;
    EXPECT_GT(last.redLeft, last.darkRight) << "Monday first: red from " << last.redLeft
                                            << ", black to " << last.darkRight;
    Picture holiday = Paint(base + "Holidays=june.txt\n", width, height, 1, 0);
    Span plainNext = spans(sunday, middle, place.right), holidayNext = spans(holiday, middle, place.right);
    Span plainPrevious = spans(sunday, place.left, middle),
         holidayPrevious = spans(holiday, place.left, middle);
    EXPECT_GT(holidayNext.red, plainNext.red) << "red pixels in June's grid";
    EXPECT_LT(plainNext.redRight, holidayNext.redRight) << "the holiday right of Sunday's column";
    EXPECT_EQ(plainPrevious.red, holidayPrevious.red) << "red pixels in April's grid";
}

// A caption in a script outside the system's code page is drawn in its
// own glyphs: two different kanji letter two different inks, where boxes
// or question marks would be alike.
TEST_F(MiniMonths, CaptionShowsItsCharacters)
{
    const char *const captions[] = {"&#26085;", "&#26412;", "&#321;&#243;d&#378;"};
    std::string base = "Dpi=300\nAutoSize=1\nPhotoArea=TopHalf\n";
    Picture plain = Paint(base, 1240, 1754);
    std::vector<std::vector<int>> inks;
    for (const char *caption : captions) {
        Picture got = Paint(base + "Caption=" + caption + "\n", 1240, 1754);
        std::vector<int> changed;
        for (size_t i = 0; i < got.pixels.size(); i++)
            if (!(got.pixels[i] == plain.pixels[i]))
                changed.push_back((int)i);
        EXPECT_FALSE(changed.empty()) << caption << ": nothing lettered";
        inks.push_back(changed);
    }
    EXPECT_NE(inks[0], inks[1]) << "two kanji lettered alike";
}

// The caption's "&#N;" are its characters, whatever the code page: one
// UTF-16 unit or a surrogate pair; anything else that merely starts like
// one stays as it is.
TEST(CaptionText, CharacterReferencesAreCharacters)
{
    const struct {
        const char *given;
        std::wstring want;
    } cases[] = {
        {"Minka", L"Minka"},
        {"&#26085;&#26412;", L"\u65E5\u672C"},
        {"&#321;eba", L"\u0141eba"},
        {"&#128512;!", L"\xD83D\xDE00!"},
        {"Tom & Jerry &#; &#x41; &#1114112; &#65", L"Tom & Jerry &#; &#x41; &#1114112; &#65"},
    };
    for (const auto &c : cases) {
        CalendarExtras extras;
        SetDefaultExtras(&extras);
        strcpy(extras.caption, c.given);
        wchar_t text[MaxCaptionChars + 1];
        int length = CaptionText(&extras, text, MaxCaptionChars + 1);
        EXPECT_EQ(c.want, std::wstring(text, length > 0 ? length : 0)) << c.given;
    }
}
