// A locale brings its own first day of the week when kv_calen.ini names no
// FirstDay: the system's answer for the locale (counted from Monday) is the
// page's first column (counted from Sunday). An explicit FirstDay, Sunday
// included, still wins, and a locale the system does not know leaves
// Sunday. The answers are the system's own, asked here, never a copied
// table.
#include "dates/locale_names.h"
#include "calendar/page_extras.h"
#include "settings/calendar_ini.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

typedef int(WINAPI *LocaleInfoCall)(LPCWSTR, LCTYPE, LPWSTR, int);

// The system's first day of the week for locale as a page's first column
// (0 Sunday ... 6 Saturday); -1 when the system gives none.
int SystemFirstColumn(const char *locale)
{
    LocaleInfoCall call = (LocaleInfoCall)(void *)GetProcAddress(
        GetModuleHandleA("kernel32.dll"), "GetLocaleInfoEx");
    std::wstring wide(locale, locale + strlen(locale));
    wchar_t text[8] = L"";
    if (!call || call(wide.c_str(), LOCALE_IFIRSTDAYOFWEEK, text, 8) <= 0)
        return -1;
    return (text[0] - L'0' + 1) % 7;
}

const char *const someLocales[] = {"fr-FR", "pl-PL", "de-DE", "en-GB", "en-US", "ja-JP", "fa-IR"};

class LocaleWeekPages : public RobustHostTest {
protected:
    void SetUp() override { OpenHost("week"); }
    void TearDown() override { CloseHost(); }

    // July 2027 (the 1st a Thursday) on a white page with the ini's keys.
    Picture Paint(const std::string &ini)
    {
        CalendarSettings record = DefaultRecord();
        record.year = 2027;
        record.month = 7;
        std::vector<BYTE> bytes = RecordBytes(record);
        EXPECT_TRUE(WriteSettingsBytes(folder, bytes.data(), bytes.size()));
        EXPECT_TRUE(WriteFileBytes(folder + "kv_calen.ini", ini.data(), ini.size()));
        Picture white = MakePicture(420, 300, [](int, int) { return Rgb{255, 255, 255}; });
        PackedDib *dib = NewDib(white);
        EXPECT_EQ(1, GuardedFilterProc(&plugin, host, dib, 0, folder.c_str()));
        Picture page = DibPicture(dib);
        FreePackedDib(dib);
        return page;
    }
};

}  // namespace

TEST(LocaleWeek, FirstDayIsTheSystemsAnswer)
{
    for (const char *locale : someLocales) {
        int want = SystemFirstColumn(locale);
        ASSERT_GE(want, 0) << locale << ": the system gives no first day";
        int got = -1;
        EXPECT_EQ(1, LocaleFirstDay(locale, &got)) << locale;
        EXPECT_EQ(want, got) << locale;
    }
    const char *const strangers[] = {"", "xx-YY-ZZ", "fr FR", "../fr-FR"};
    for (const char *name : strangers) {
        int got = 4;
        EXPECT_EQ(0, LocaleFirstDay(name, &got)) << '"' << name << '"';
        EXPECT_EQ(4, got) << '"' << name << "\": left as it was";
    }
}

// What the page's preparation makes of the ini's keys: want -1 stands for
// fr-FR's own first day, -2 for fa-IR's.
TEST(LocaleWeek, FirstDayFromTheIni)
{
    struct Case {
        const char *label, *ini;
        int want;
    } cases[] = {
        {"a locale alone", "[Calendar]\r\nLocale=fr-FR\r\n", -1},
        {"a locale of a Saturday week", "[Calendar]\r\nLocale=fa-IR\r\n", -2},
        {"FirstDay=0 wins", "[Calendar]\r\nLocale=fr-FR\r\nFirstDay=0\r\n", 0},
        {"FirstDay=3 wins", "[Calendar]\r\nFirstDay=3\r\nLocale=fr-FR\r\n", 3},
        {"a FirstDay out of range is none", "[Calendar]\r\nLocale=fr-FR\r\nFirstDay=9\r\n", -1},
        {"an empty FirstDay is none", "[Calendar]\r\nLocale=fr-FR\r\nFirstDay=\r\n", -1},
        {"an unknown locale leaves Sunday", "[Calendar]\r\nLocale=xx-YY\r\n", 0},
        {"FirstDay without a locale", "[Calendar]\r\nFirstDay=2\r\n", 2},
        {"no keys", "[Calendar]\r\n", 0},
    };
    std::string folder = MakeTempFolder("weekini");
    for (const Case &c : cases) {
        ASSERT_TRUE(WriteFileBytes(folder + "kv_calen.ini", c.ini, strlen(c.ini))) << c.label;
        CalendarExtras extras;
        LoadCalendarExtras(folder.c_str(), &extras);
        SettleFirstDay(&extras);
        int want = c.want == -1 ? SystemFirstColumn("fr-FR")
                 : c.want == -2 ? SystemFirstColumn("fa-IR") : c.want;
        EXPECT_EQ(want, extras.firstDay) << c.label;
    }
    RemoveFolder(folder);
}

// The page with a locale alone is the page with the locale and its own
// first day given as FirstDay, byte for byte; FirstDay=0 keeps Sunday
// first where the locale's week starts on another day.
TEST_F(LocaleWeekPages, LocalePageStartsOnItsOwnDay)
{
    const char *const locales[] = {"fr-FR", "pl-PL", "en-US", "fa-IR"};
    for (const char *locale : locales) {
        int own = SystemFirstColumn(locale);
        ASSERT_GE(own, 0) << locale;
        std::string keys = std::string("[Calendar]\r\nLocale=") + locale + "\r\n";
        Picture alone = Paint(keys);
        Picture given = Paint(keys + "FirstDay=" + std::to_string(own) + "\r\n");
        EXPECT_EQ("", FirstDifference(alone, given)) << locale;
        if (own != 0) {
            Picture sunday = Paint(keys + "FirstDay=0\r\n");
            EXPECT_NE("", FirstDifference(sunday, alone))
                << locale << ": FirstDay=0 painted the locale's own week";
        }
    }
}
