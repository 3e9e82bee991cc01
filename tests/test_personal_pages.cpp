// Pages of one's own through the DLL: names from the system's locale data,
// a script outside code page 932 really drawn, the kanji in a face without
// Japanese glyphs, and the cells' notes, holiday names and week numbers,
// each inside its cell and clear of the day numbers. References are drawn
// here with the system's wide text calls, not with the plug-in's code.
#include "calendar/locale_names.h"
#include "calendar/page_parts.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include "text/font_catalogue.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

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
