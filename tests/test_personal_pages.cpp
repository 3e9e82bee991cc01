// Pages of one's own through the DLL: names from the system's locale data,
// a script outside code page 932 really drawn, the kanji in a face without
// Japanese glyphs, and the cells' notes, holiday names and week numbers,
// each inside its cell and clear of the day numbers. References are drawn
// here with the system's wide text calls, not with the plug-in's code.
#include "calendar/auto_size.h"
#include "dates/locale_names.h"
#include "dates/month_texts.h"
#include "calendar/page_parts.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include "settings/calendar_ini.h"
#include "text/font_catalogue.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

typedef int(WINAPI *LocaleInfoCall)(LPCWSTR, LCTYPE, LPWSTR, int);

std::wstring SystemLocaleText(const wchar_t *locale, LCTYPE type)
{
    LocaleInfoCall call = (LocaleInfoCall)(void *)GetProcAddress(
        GetModuleHandleA("kernel32.dll"), "GetLocaleInfoEx");
    wchar_t text[128] = L"";
    if (!call || call(locale, type, text, 128) <= 0)
        return L"";
    return text;
}

bool IsWhite(const Rgb &c)
{
    return c.red == 255 && c.green == 255 && c.blue == 255;
}

// text drawn black on white at (0, 0) as the system draws it in the font
// asked for: the stock system font's description with the height, the
// half-height width, draft quality, the face, its pitch and charSet.
Picture ReferenceText(const std::wstring &text, const char *face, int size, BYTE charSet,
                      BYTE pitch)
{
    LOGFONTW font;
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfHeight = size;
    font.lfWidth = size / 2;
    font.lfCharSet = charSet;
    font.lfQuality = DRAFT_QUALITY;
    font.lfPitchAndFamily = pitch;
    MultiByteToWideChar(CP_ACP, 0, face, -1, font.lfFaceName, LF_FACESIZE);
    HDC dc = CreateCompatibleDC(NULL);
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ previousFont = SelectObject(dc, handle);
    SIZE extent = {};
    std::wstring spaced = text + L" ";
    GetTextExtentPoint32W(dc, spaced.c_str(), (int)spaced.size(), &extent);
    BITMAPINFO info = {};
    SetDibHeader(&info.bmiHeader, extent.cx, -extent.cy, 24);
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, extent.cx, extent.cy};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    ExtTextOutW(dc, 0, 0, 0, NULL, text.c_str(), (int)text.size(), NULL);
    GdiFlush();
    Picture out = {extent.cx, extent.cy, {}};
    int stride = DibStride(24, extent.cx);
    for (int y = 0; y < extent.cy; y++)
        for (int x = 0; x < extent.cx; x++) {
            const BYTE *p = (const BYTE *)bits + y * stride + 3 * x;
            out.pixels.push_back({p[2], p[1], p[0]});
        }
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    SelectObject(dc, previousFont);
    DeleteObject(handle);
    DeleteDC(dc);
    return out;
}

// The coverage of the part of page at (x, y) as large as want, compared
// with want: the green channel, which black and red ink on white both
// carry as the text's coverage.
std::string DifferenceAt(const Picture &page, int x, int y, const Picture &want)
{
    Picture part = {want.width, want.height, {}};
    for (int j = 0; j < want.height; j++)
        for (int i = 0; i < want.width; i++) {
            BYTE cover = x + i < page.width && y + j < page.height ? page.At(x + i, y + j).green : 0;
            part.pixels.push_back({cover, cover, cover});
        }
    return FirstDifference(part, want);
}

bool HasInk(const Picture &p)
{
    for (const Rgb &c : p.pixels)
        if (!IsWhite(c))
            return true;
    return false;
}

class PersonalPages : public RobustHostTest {
protected:
    void SetUp() override
    {
        OpenHost("personal");
        EnumerateFonts(host);
    }
    void TearDown() override
    {
        FreeFontCatalogue();
        CloseHost();
    }

    // A white picture-on-top page without shadows or lines, the numbers
    // at their cells' top-left.
    CalendarSettings Record(int year, int month)
    {
        CalendarSettings record = DefaultRecord();
        record.year = year;
        record.month = month;
        record.shadowOffset = 0;
        record.numberPosition = 1;
        record.horizontalLines = 0;
        record.verticalLines = 0;
        record.italic = 0;
        record.bold = 0;
        return record;
    }
    Picture Paint(const CalendarSettings &record, const std::string &ini, int width, int height)
    {
        std::vector<BYTE> bytes = RecordBytes(record);
        EXPECT_TRUE(WriteSettingsBytes(folder, bytes.data(), bytes.size()));
        EXPECT_TRUE(WriteFileBytes(folder + "kv_calen.ini", ini.data(), ini.size()));
        Picture white = MakePicture(width, height, [](int, int) { return Rgb{255, 255, 255}; });
        PackedDib *dib = NewDib(white);
        EXPECT_EQ(1, GuardedFilterProc(&plugin, host, dib, 0, folder.c_str()));
        Picture page = DibPicture(dib);
        FreePackedDib(dib);
        return page;
    }
    PageGeometry Geometry(int width, int height, int margin)
    {
        PackedDib *probe = NewDib(MakePicture(width, height, StripedPattern));
        PageGeometry g;
        WorkOutGeometry(probe, 2, margin, &g);
        FreePackedDib(probe);
        return g;
    }
};

}  // namespace

// The names the page takes are the system's own answers, for locales of
// several scripts; names the system does not know are none.
TEST(LocaleNames, AreTheSystemsOwn)
{
    const char *const locales[] = {"fr-FR", "de-DE", "pl-PL", "ko-KR", "ar-SA", "ja-JP"};
    for (const char *locale : locales) {
        ASSERT_TRUE(LocaleIsKnown(locale)) << locale;
        std::wstring wide(locale, locale + strlen(locale));
        for (int weekday = 0; weekday < 7; weekday++) {
            wchar_t name[80];
            int length = LocaleWeekdayName(locale, weekday, name, 80);
            EXPECT_EQ(SystemLocaleText(wide.c_str(), LOCALE_SABBREVDAYNAME1 + (weekday + 6) % 7),
                      std::wstring(name, length))
                << locale << " weekday " << weekday;
        }
        for (int month = 1; month <= 12; month++) {
            wchar_t title[160];
            int length = LocaleMonthTitle(locale, 2027, month, 0, title, 160);
            std::wstring want = SystemLocaleText(wide.c_str(), LOCALE_SMONTHNAME1 + month - 1);
            EXPECT_EQ(want, std::wstring(title, length)) << locale << " month " << month;
        }
    }
    wchar_t title[160];
    int length = LocaleMonthTitle("fr-FR", 2027, 7, 1, title, 160);
    EXPECT_EQ(SystemLocaleText(L"fr-FR", LOCALE_SMONTHNAME7) + L" 2027", std::wstring(title, length));
    length = LocaleMonthTitle("ja-JP", 812, 7, 1, title, 160);
    EXPECT_EQ(L"812年7月", std::wstring(title, length)) << "a year before 1601";

    std::string longName(200, 'a');
    const char *const strangers[] = {"", "xx-YY-ZZ", "fr FR", "\xFF\xFE", "fr-FR\x01",
                                     longName.c_str(), "../fr-FR"};
    for (const char *name : strangers) {
        EXPECT_FALSE(LocaleIsKnown(name)) << '"' << name << '"';
        EXPECT_EQ(0, LocaleWeekdayName(name, 1, title, 160)) << '"' << name << '"';
    }
}

// Polish names hold letters outside code page 932 (ś of "śr."): each
// weekday cell holds exactly what the system's wide text call draws.
TEST_F(PersonalPages, LocaleNamesAreDrawnInTheirOwnScript)
{
    CalendarSettings record = Record(2027, 7);
    strcpy(record.faceName, "DejaVu Sans");
    Picture page = Paint(record, "[Calendar]\nLocale=pl-PL\nFirstDay=1\n", 700, 520);
    PageGeometry g = Geometry(700, 520, record.margin);
    BYTE pitch = (BYTE)FindFontPitchAndFamily(&fontCatalogue, record.faceName);
    BYTE charSet = (BYTE)FindFontCharSet(&fontCatalogue, record.faceName);
    for (int column = 0; column < 7; column++) {
        int weekday = (column + 1) % 7;
        std::wstring name = SystemLocaleText(L"pl-PL", LOCALE_SABBREVDAYNAME1 + (weekday + 6) % 7);
        Picture want = ReferenceText(name, record.faceName, record.fontSize, charSet, pitch);
        ASSERT_TRUE(HasInk(want));
        EXPECT_EQ("", DifferenceAt(page, g.margin + column * g.cellWidth + 1, g.gridTop, want))
            << "column " << column;
    }
}

// Kanji in a face without Japanese glyphs: the names are the Japanese
// glyphs that a Shift-JIS request of the face draws, not the code page
// 1252 letters of their bytes.
TEST_F(PersonalPages, KanjiInAFaceWithoutJapaneseGlyphs)
{
    CalendarSettings record = Record(2027, 5);
    record.language = 1;
    strcpy(record.faceName, "DejaVu Serif");
    Picture page = Paint(record, "", 700, 520);
    PageGeometry g = Geometry(700, 520, record.margin);
    BYTE pitch = (BYTE)FindFontPitchAndFamily(&fontCatalogue, record.faceName);
    const wchar_t *const names[] = {L"日", L"月", L"火", L"水", L"木", L"金", L"土"};
    const wchar_t *const mojibake[] = {L"\u201C\u00FA", L"\u0152\u017D"};
    for (int column = 0; column < 7; column++) {
        Picture want =
            ReferenceText(names[column], record.faceName, record.fontSize, SHIFTJIS_CHARSET, pitch);
        EXPECT_EQ("", DifferenceAt(page, g.margin + column * g.cellWidth + 1, g.gridTop, want))
            << "column " << column;
        if (column < 2) {
            Picture wrong = ReferenceText(mojibake[column], record.faceName, record.fontSize,
                                          ANSI_CHARSET, pitch);
            EXPECT_NE("", DifferenceAt(page, g.margin + column * g.cellWidth + 1, g.gridTop, wrong))
                << "column " << column << " is the code page 1252 reading";
        }
    }
}

namespace {

struct Box {
    int x0, y0, x1, y1;   // x1, y1 past the box
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The cell of a day (inside the grid lines) and the part of it the plain
// page's number inks.
struct DayCellBoxes {
    Box cell, number;
};

DayCellBoxes CellOf(const Picture &plain, const PageGeometry &g, int column, int row)
{
    DayCellBoxes b;
    b.cell = {g.margin + column * g.cellWidth + 1, g.gridTop + (row + 1) * g.cellHeight + 1,
              g.margin + (column + 1) * g.cellWidth, g.gridTop + (row + 2) * g.cellHeight};
    b.number = {b.cell.x1, b.cell.y1, b.cell.x0, b.cell.y0};
    for (int y = b.cell.y0; y < b.cell.y1; y++)
        for (int x = b.cell.x0; x < b.cell.x1; x++)
            if (!IsWhite(plain.At(x, y))) {
                b.number.x0 = std::min(b.number.x0, x);
                b.number.y0 = std::min(b.number.y0, y);
                b.number.x1 = std::max(b.number.x1, x + 1);
                b.number.y1 = std::max(b.number.y1, y + 1);
            }
    return b;
}

// Every pixel where got differs from plain must lie in the cell of a day
// of `days` (column/row given by the month's first column; a day below 1
// is a cell before the first), and none in that cell's number; answers the
// first fault, or "".
std::string ChangesOnlyInCells(const Picture &got, const Picture &plain, const PageGeometry &g,
                               int firstColumn, const std::vector<int> &days, int *changedCells)
{
    std::vector<DayCellBoxes> boxes;
    for (int day : days) {
        int cell = firstColumn + day - 1;
        boxes.push_back(CellOf(plain, g, cell % 7, cell / 7));
    }
    std::vector<int> changed(boxes.size(), 0);
    for (int y = 0; y < got.height; y++)
        for (int x = 0; x < got.width; x++) {
            if (got.At(x, y) == plain.At(x, y))
                continue;
            size_t i = 0;
            while (i < boxes.size() && !boxes[i].cell.Holds(x, y))
                i++;
            if (i == boxes.size())
                return "a change outside the cells at (" + std::to_string(x) + ", " +
                       std::to_string(y) + ")";
            if (boxes[i].number.Holds(x, y))
                return "a change over day " + std::to_string(days[i]) + "'s number at (" +
                       std::to_string(x) + ", " + std::to_string(y) + ")";
            changed[i] = 1;
        }
    *changedCells = 0;
    for (int c : changed)
        *changedCells += c;
    return "";
}

}  // namespace

// Notes, holiday names and week numbers change only the cells they belong
// to, never a day number; texts too long, too many, right-to-left or with
// combining marks stay in their cells too. July 2027 begins on a Thursday.
TEST_F(PersonalPages, CellTextsStayInTheirCells)
{
    std::string fifty;
    for (int i = 0; i < 50; i++)
        fifty += "07-14 note number " + std::to_string(i) + "\n";
    std::string notes = "07-04 *1950 Grandma\n2027-07-10 Dentist\n07-20 " + std::string(10000, 'W') +
                        "\n07-21 \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85" 
                        "\n07-22 e\xCC\x81\xCC\x81\xCC\x81 combining\n" + fifty;
    ASSERT_TRUE(WriteFileBytes(folder + "notes.txt", notes.data(), notes.size()));
    // Over 100 KiB of other months first, July's lines and a birthday last.
    std::string family;
    for (int i = 0; family.size() < 100000; i++)
        family += "2027-0" + std::to_string(1 + i % 6) + "-1" + std::to_string(i % 9) + " Event " +
                  std::to_string(i) + "\n";
    family += "2027-07-14 Dentist\n07-20 *1990 Anna\n";
    ASSERT_TRUE(WriteFileBytes(folder + "family.txt", family.data(), family.size()));
    struct Case {
        const char *label;
        std::string ini;
        int firstColumn;
        std::vector<int> days;
        int wantChanged;
    } cases[] = {
        {"notes", "Notes=notes.txt\n", 4, {4, 10, 14, 20, 21, 22}, 6},
        {"a long list in date order", "Notes=family.txt\n", 4, {14, 20}, 2},
        {"holiday names, English", "Holidays=jp\nHolidayNames=1\n", 4, {19}, 1},
        {"holiday names, Japanese locale", "Holidays=jp\nHolidayNames=1\nLocale=ja-JP\n", 4, {19}, 1},
        {"week numbers, Sunday first", "WeekNumbers=1\n", 4, {-3, 4, 11, 18, 25}, 5},
        {"week numbers, Monday first", "WeekNumbers=1\nFirstDay=1\n", 3, {-2, 5, 12, 19, 26}, 5},
    };
    for (const Case &c : cases) {
        CalendarSettings record = Record(2027, 7);
        std::string base = c.ini.find("Holidays") != std::string::npos ? "Holidays=jp\n" : "";
        if (c.ini.find("FirstDay") != std::string::npos)
            base += "FirstDay=1\n";
        if (c.ini.find("Locale") != std::string::npos)
            base += "Locale=ja-JP\n";
        Picture plain = Paint(record, "[Calendar]\n" + base, 1400, 1400);
        Picture got = Paint(record, "[Calendar]\n" + c.ini, 1400, 1400);
        PageGeometry g = Geometry(1400, 1400, record.margin);
        int changed = 0;
        EXPECT_EQ("", ChangesOnlyInCells(got, plain, g, c.firstColumn, c.days, &changed)) << c.label;
        EXPECT_EQ(c.wantChanged, changed) << c.label << ": cells lettered";
    }
}

// With notes asked for, centred numbers stand at the top of their cells,
// centred across (AutoSize keeps them in the upper half), and the notes
// show under them; a cell too low for a week number under its centred
// number takes it at the number's left.
TEST_F(PersonalPages, CentredNumbersLeaveRoomForTheTexts)
{
    const char notes[] = "07-04 *1950 Grandma\n07-14 Dentist\n07-30 Swim\n";
    ASSERT_TRUE(WriteFileBytes(folder + "notes.txt", notes, sizeof notes - 1));
    // The plain page has one text too: only a page with texts makes room.
    ASSERT_TRUE(WriteFileBytes(folder + "swim.txt", "07-30 Swim\n", 11));
    const struct {
        const char *label;
        int width, height;
        const char *plainIni, *ini;   // [Calendar] lines
        std::vector<int> days;
        bool numbersOnTop;
    } cases[] = {
        {"notes, 24 pixels", 1400, 1000, "Notes=swim.txt\n", "Notes=notes.txt\n", {4, 14}, true},
        {"notes, AutoSize", 1400, 1000, "Notes=swim.txt\nAutoSize=1\n",
         "Notes=notes.txt\nAutoSize=1\n", {4, 14}, true},
        {"week numbers in low cells", 640, 480, "", "WeekNumbers=1\n", {-3, 4, 11, 18, 25}, false},
    };
    for (const auto &c : cases) {
        CalendarSettings record = Record(2027, 7);
        record.numberPosition = 0;
        Picture plain = Paint(record, std::string("[Calendar]\n") + c.plainIni, c.width, c.height);
        Picture got = Paint(record, std::string("[Calendar]\n") + c.ini, c.width, c.height);
        CalendarExtras extras;
        LoadCalendarExtras(folder.c_str(), &extras);
        if (extras.autoSize)
            FitLettering(&fontCatalogue, &record, &extras, c.width, c.height);
        PageGeometry g = Geometry(c.width, c.height, record.margin);
        int changed = 0;
        EXPECT_EQ("", ChangesOnlyInCells(got, plain, g, 4, c.days, &changed)) << c.label;
        EXPECT_EQ((int)c.days.size(), changed) << c.label << ": cells lettered";
        for (int day = 1; c.numbersOnTop && day <= 31; day++) {
            if (day == 30)
                continue;   // its note is inked under its number
            DayCellBoxes b = CellOf(plain, g, (day + 3) % 7, (day + 3) / 7);
            int middleX = (b.cell.x0 + b.cell.x1) / 2, numberX = (b.number.x0 + b.number.x1) / 2;
            EXPECT_LE(b.number.y1, (b.cell.y0 + b.cell.y1) / 2) << c.label << ", day " << day;
            EXPECT_LE(abs(numberX - middleX), g.cellWidth / 8) << c.label << ", day " << day;
        }
    }
}

// Keys that give the month no text to letter leave the page exactly as it
// is without them: centred numbers stay in the middle of their cells and
// AutoSize fits them to the whole cell.
TEST_F(PersonalPages, NoTextsToLetterNoRoomMade)
{
    ASSERT_TRUE(WriteFileBytes(folder + "none.txt", "", 0));
    ASSERT_TRUE(WriteFileBytes(folder + "january.txt", "01-05 Skiing\n2027-01-09 Dentist\n", 32));
    const struct {
        const char *label;
        int month;
        const char *plainIni, *ini;   // [Calendar] lines
    } cases[] = {
        {"an empty note list", 7, "", "Notes=none.txt\n"},
        {"a note list of other months", 7, "", "Notes=january.txt\n"},
        {"a missing note list", 7, "", "Notes=missing.txt\n"},
        {"holiday names without holidays", 7, "", "HolidayNames=1\n"},
        {"holiday names, a month without holidays", 6, "Holidays=jp\n",
         "Holidays=jp\nHolidayNames=1\nNotes=none.txt\n"},
    };
    for (const auto &c : cases)
        for (int autoSize = 0; autoSize <= 1; autoSize++) {
            CalendarSettings record = Record(2027, c.month);
            record.numberPosition = 0;
            std::string extra = autoSize ? "AutoSize=1\n" : "";
            Picture plain = Paint(record, "[Calendar]\n" + extra + c.plainIni, 900, 700);
            Picture got = Paint(record, "[Calendar]\n" + extra + c.ini, 900, 700);
            size_t differ = 0;
            for (size_t i = 0; i < plain.pixels.size() && i < got.pixels.size(); i++)
                differ += memcmp(&plain.pixels[i], &got.pixels[i], sizeof plain.pixels[i]) != 0;
            EXPECT_EQ(0u, differ) << c.label << (autoSize ? ", AutoSize" : "")
                                  << ": pixels that differ from the page without the keys";
        }
}

// A cell text's shadow is half the numbers': with a hard shadow (no blur)
// of offset 4, the note's shadow lies 2 pixels right of and below its ink.
TEST_F(PersonalPages, TextShadowsAreHalfTheNumbers)
{
    ASSERT_TRUE(WriteFileBytes(folder + "notes.txt", "07-14 Dentist\n", 14));
    CalendarSettings record = Record(2027, 7);
    record.fontSize = 40;
    record.shadowOffset = 4;
    record.shadowBlur = 0;
    record.shadowRed = 0;
    record.shadowGreen = 0;
    record.shadowBlue = 160;
    Picture page = Paint(record, "[Calendar]\nNotes=notes.txt\nNoteColour=0,160,0\n", 1400, 1400);
    PageGeometry g = Geometry(1400, 1400, record.margin);
    // 14 July 2027: a Wednesday in the third row. Both inks over white pass
    // the same test at the same coverage, so their far edges compare.
    DayCellBoxes cell = CellOf(page, g, 3, 2);
    Box ink = {cell.cell.x1, cell.cell.y1, cell.cell.x0, cell.cell.y0}, shadow = ink;
    for (int y = cell.cell.y0; y < cell.cell.y1; y++)
        for (int x = cell.cell.x0; x < cell.cell.x1; x++) {
            const Rgb &c = page.At(x, y);
            Box *box = c.green > c.red + 60 && c.green > c.blue + 60   ? &ink
                       : c.blue > c.red + 60 && c.blue > c.green + 60 ? &shadow
                                                                        : NULL;
            if (box) {
                box->x1 = std::max(box->x1, x + 1);
                box->y1 = std::max(box->y1, y + 1);
            }
        }
    ASSERT_GT(ink.x1, cell.cell.x0) << "the note is lettered";
    EXPECT_EQ(2, shadow.x1 - ink.x1);
    EXPECT_EQ(2, shadow.y1 - ink.y1);
}

// The two languages of a holiday's name letter differently, and the note
// colour is the notes' ink.
TEST_F(PersonalPages, NamesByLanguageAndTheNoteColour)
{
    CalendarSettings record = Record(2027, 9);
    Picture plain = Paint(record, "[Calendar]\n", 1400, 1400);
    Picture english = Paint(record, "[Calendar]\nHolidays=jp\nHolidayNames=1\n", 1400, 1400);
    record.language = 1;
    Picture japanese = Paint(record, "[Calendar]\nHolidays=jp\nHolidayNames=1\n", 1400, 1400);
    PageGeometry g = Geometry(1400, 1400, record.margin);
    // 20 September 2027, Respect for the Aged Day, a Monday in the fourth row.
    DayCellBoxes cell = CellOf(plain, g, 1, 3);
    Picture a = {0, 0, {}}, b = {0, 0, {}};
    for (int y = cell.number.y1; y < cell.cell.y1; y++)
        for (int x = cell.cell.x0; x < cell.cell.x1; x++) {
            a.pixels.push_back(english.At(x, y));
            b.pixels.push_back(japanese.At(x, y));
        }
    a.width = b.width = (int)a.pixels.size();
    a.height = b.height = 1;
    EXPECT_TRUE(HasInk(a) && HasInk(b));
    EXPECT_NE("", FirstDifference(a, b));

    ASSERT_TRUE(WriteFileBytes(folder + "notes.txt", "09-08 green\n", 12));
    record.language = 0;
    Picture green = Paint(record, "[Calendar]\nNotes=notes.txt\nNoteColour=0,160,0\n", 1400, 1400);
    DayCellBoxes eighth = CellOf(plain, g, 3, 1);
    int greenPixels = 0, others = 0;
    for (int y = eighth.number.y1; y < eighth.cell.y1; y++)
        for (int x = eighth.cell.x0; x < eighth.cell.x1; x++) {
            const Rgb &c = green.At(x, y);
            greenPixels += c.green > c.red + 40 && c.green > c.blue + 40;
            others += !IsWhite(c) && !(c.green > c.red && c.green > c.blue);
        }
    EXPECT_GT(greenPixels, 10);
    EXPECT_EQ(0, others);
}

// ja-JP's names are the kanji choice's, so the page is the kanji page,
// with and without the year in the title.
TEST_F(PersonalPages, JapaneseLocaleIsTheKanjiPage)
{
    for (const char *titleYear : {"0", "1"}) {
        CalendarSettings record = Record(2027, 7);
        record.shadowOffset = 2;
        Picture byLocale =
            Paint(record, std::string("[Calendar]\nLocale=ja-JP\nTitleYear=") + titleYear + "\n", 700, 520);
        record.language = 1;
        Picture kanji = Paint(record, std::string("[Calendar]\nTitleYear=") + titleYear + "\n", 700, 520);
        EXPECT_EQ("", FirstDifference(byLocale, kanji)) << "TitleYear=" << titleYear;
    }
}

// A locale whose weekday abbreviations are whole words (Arabic, French's
// "dim." beside German's "So." in a narrow page): every name stays inside
// its own header cell, none crosses onto its neighbour's column boundary,
// and every cell still carries its name.
TEST_F(PersonalPages, LongLocaleNamesStayInTheirHeaderCells)
{
    const struct {
        const char *locale;
        int width;
    } cases[] = {{"ar-SA", 300}, {"ar-SA", 700}, {"fr-FR", 240}, {"ko-KR", 240}};
    for (const auto &c : cases) {
        CalendarSettings record = Record(2027, 7);
        record.fontSize = 30;
        strcpy(record.faceName, "DejaVu Sans");
        Picture page = Paint(record, std::string("[Calendar]\nLocale=") + c.locale + "\n", c.width,
                             520);
        PageGeometry g = Geometry(c.width, 520, record.margin);
        for (int column = 0; column <= 7; column++) {
            int boundary = g.margin + column * g.cellWidth;
            for (int y = g.gridTop; y < g.gridTop + g.cellHeight; y++)
                ASSERT_TRUE(IsWhite(page.At(boundary, y)))
                    << c.locale << " at " << c.width << ": ink on the line before column "
                    << column << " at y " << y;
        }
        for (int column = 0; column < 7; column++) {
            bool inked = false;
            for (int y = g.gridTop; y < g.gridTop + g.cellHeight && !inked; y++)
                for (int x = g.margin + column * g.cellWidth + 1;
                     x < g.margin + (column + 1) * g.cellWidth && !inked; x++)
                    inked = !IsWhite(page.At(x, y));
            EXPECT_TRUE(inked) << c.locale << " at " << c.width << ": column " << column
                               << " has no name";
        }
    }
}

namespace {

// The height of the first band of ink rows of one kind of cell text in a
// cell: rows where got differs from plain by a pixel of that kind (notes
// green, holiday names red, week numbers grey), up to the first row
// without; 0 when none.
enum TextKind { NoteText, NameText, WeekText };

int KindOf(const Rgb &c)
{
    if (c.green > c.red + 40 && c.green > c.blue + 40)
        return NoteText;
    if (c.red > c.green + 40)
        return NameText;
    return WeekText;
}

int InkHeight(const Picture &got, const Picture &plain, RECT cell, int kind)
{
    int top = -1, bottom = -1;
    for (int y = cell.top; y < cell.bottom && (top < 0 || bottom == y - 1); y++)
        for (int x = cell.left; x < cell.right; x++)
            if (!(got.At(x, y) == plain.At(x, y)) && KindOf(got.At(x, y)) == kind) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

int ReferenceInkHeight(const std::wstring &text, const char *face, int size)
{
    Picture p = ReferenceText(text, face, size, DEFAULT_CHARSET, DEFAULT_PITCH);
    int top = -1, bottom = -1;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            if (!IsWhite(p.At(x, y))) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

// A page's notes, holiday names and week numbers take one size, whatever
// their lengths and places: all digits, so that every one's ink is a digit's
// height; a note too long for its cell is cut, not shrunk. On paper the size
// is at least 2 mm at the page's dpi. July 2027 begins on a Thursday.
TEST_F(PersonalPages, CellTextsTakeOneSize)
{
    std::string notes = "07-06 34567890123456789\n07-06 12\n07-14 2024\n07-22 " + std::string(300, '7') +
                        "\n07-29 5\n";
    ASSERT_TRUE(WriteFileBytes(folder + "digits.txt", notes.data(), notes.size()));
    ASSERT_TRUE(WriteFileBytes(folder + "hol.txt", "07-08 90210\n", 12));
    // The plain page has the same notes in white, so that its numbers stand
    // where the lettered page's do.
    const std::string texts = "NoteColour=0,160,0\nHolidayNames=1\nWeekNumbers=1\n";
    struct Case {
        const char *label;
        int width, height;
        std::string ini;
        int smallest;   // the size every text is at least
        int fontSize, centred;
    } cases[] = {
        {"A4 at 300 dpi, AutoSize", 2480, 3508, "AutoSize=1\nDpi=300\n", 24, 0, 0},
        {"A4 at 300 dpi, AutoSize, centred", 2480, 3508, "AutoSize=1\nDpi=300\n", 24, 0, 1},
        {"3000 x 2000, AutoSize", 3000, 2000, "AutoSize=1\n", 7, 0, 0},
        {"3000 x 2000, AutoSize, centred", 3000, 2000, "AutoSize=1\n", 7, 0, 1},
        {"small numbers, 150 dpi", 1400, 1400, "Dpi=150\n", 12, 16, 0},
    };
    for (const Case &c : cases) {
        CalendarSettings record = Record(2027, 7);
        if (c.fontSize)
            record.fontSize = c.fontSize;
        record.numberPosition = c.centred ? 0 : 1;
        std::string base = "[Calendar]\nHolidays=hol.txt\nNotes=digits.txt\n" + c.ini;
        Picture plain = Paint(record, base + "NoteColour=255,255,255\n", c.width, c.height);
        Picture got = Paint(record, base + texts, c.width, c.height);
        CalendarSettings sized = record;
        CalendarExtras extras;
        SetDefaultExtras(&extras);
        extras.autoSize = c.ini.find("AutoSize") != std::string::npos;
        static MonthTexts one;
        one.count = 1;
        extras.monthTexts = &one;   // the numbers sized as with texts
        if (extras.autoSize)
            FitLettering(&fontCatalogue, &sized, &extras, c.width, c.height);
        PageGeometry g = Geometry(c.width, c.height, sized.margin);
        struct Seen {
            const char *what;
            int day, kind;
        } seen[] = {
            {"week number, row 1", 1, WeekText}, {"week number, row 2", 4, WeekText},
            {"week number, row 5", 25, WeekText}, {"short note", 29, NoteText},
            {"two notes", 6, NoteText},          {"long note, cut", 22, NoteText},
            {"holiday name", 8, NameText},
        };
        int want = 0;
        for (const Seen &s : seen) {
            int cell = 4 + s.day - 1;
            int column = s.kind == WeekText ? 0 : cell % 7, row = cell / 7;
            RECT box = {g.margin + column * g.cellWidth + 1, g.gridTop + (row + 1) * g.cellHeight + 1,
                        g.margin + (column + 1) * g.cellWidth, g.gridTop + (row + 2) * g.cellHeight};
            int height = InkHeight(got, plain, box, s.kind);
            if (!want)
                want = height;
            EXPECT_GT(height, 0) << c.label << ", " << s.what << ": lettered";
            // Round digits overshoot the flat ones by a pixel or two.
            EXPECT_NEAR(want, height, 1 + want / 16) << c.label << ", " << s.what << ": got " << height
                                         << " px high, the first text " << want;
        }
        int floor = ReferenceInkHeight(L"1234567890", sized.faceName, c.smallest);
        EXPECT_GE(want, floor) << c.label << ": got " << want << " px, digits at " << c.smallest
                               << " px are " << floor;
    }
}
