// Pages without kv_calen.ini, with an ini that spells out every default,
// and with one whose every value is refused, through the DLL as a host
// calls it: all three are the same bytes, and those are the bytes the
// plug-in painted before the ini existed (hashes recorded from that DLL, on
// this test rig's fonts), over both layouts, both languages and a spread of
// months (Sunday or Saturday first, 28 to 31 days, four to six rows).
// Without the default face's font files the test names their package
// instead of a hash.
//
// Re-recording (only ever for a deliberate change of the page):
//   test_calendar_compat.exe --gtest_also_run_disabled_tests
//     --gtest_filter=*PrintHashes
#include "settings/settings.h"
#include "tests/support/font_files.h"
#include "tests/support/picture_reference.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

namespace {

const int pageWidth = 437, pageHeight = 311;

struct PageCase {
    const char *label;
    int layout, year, month, language, shadowOffset, numberPosition;
    unsigned long long hash;  // FNV-1a of the painted DIB, header included
};

const PageCase pageCases[] = {
    {"July 2000, picture on top", 0, 2000, 7, 0, 1, 0, 0xF609177F794D736FULL},
    {"July 2000, semi-transparent", 1, 2000, 7, 0, 1, 0, 0xD1382EF0BC514A64ULL},
    {"February 2015, 4 rows", 0, 2015, 2, 0, 1, 0, 0x33DFB8393AD4E100ULL},
    {"February 2015, 4 rows, semi", 1, 2015, 2, 1, 3, 1, 0x3302975B9498BB15ULL},
    {"February 2024, leap", 0, 2024, 2, 1, 0, 0, 0x58550622AFFF9EA9ULL},
    {"May 2027, kanji", 0, 2027, 5, 1, 1, 0, 0x49658ED7327E0467ULL},
    {"May 2027, kanji, semi", 1, 2027, 5, 1, 2, 1, 0xACBFF6515681C3E1ULL},
    {"August 2027, 6 rows", 1, 2027, 8, 0, 0, 0, 0x86823B644BE77867ULL},
    {"April 1949", 0, 1949, 4, 0, 1, 1, 0xE1B62B8F9FB7AF17ULL},
    {"December 2099, semi", 1, 2099, 12, 0, 1, 0, 0xBFC491A854218EBEULL},
};

const char everyDefault[] =
    "[Calendar]\r\nFirstDay=0\r\nHolidays=\r\nHolidayColour=255,0,0\r\n"
    "SaturdayColour=0,0,0\r\nSundayColour=255,0,0\r\nTitleYear=0\r\nAutoSize=0\r\n"
    "PhotoArea=Quarter\r\n";
const char everyValueRefused[] =
    "[Calendar]\nFirstDay=7\nHolidayColour=0,0\nSaturdayColour=1,2,3,4\n"
    "SundayColour=-1,0,0\nTitleYear=yes\nAutoSize=2\nFirstWeekday=1\nPhotoArea=Top\n";

class CalendarCompat : public RobustHostTest {
protected:
    void SetUp() override { OpenHost("compat"); }
    void TearDown() override { CloseHost(); }

    void WriteRecord(const PageCase &c)
    {
        CalendarSettings record = DefaultRecord();
        record.layout = c.layout;
        record.year = c.year;
        record.month = c.month;
        record.language = c.language;
        record.shadowOffset = c.shadowOffset;
        record.numberPosition = c.numberPosition;
        std::vector<BYTE> bytes = RecordBytes(record);
        ASSERT_TRUE(WriteSettingsBytes(folder, bytes.data(), bytes.size()));
    }
    void WriteIni(const char *text)
    {
        std::string path = folder + "kv_calen.ini";
        if (!text)
            DeleteFileA(path.c_str());
        else
            ASSERT_TRUE(WriteFileBytes(path, text, strlen(text)));
    }
    unsigned long long PaintedHash()
    {
        return Fnv1a(PaintedStripedPage(&plugin, host, pageWidth, pageHeight, folder));
    }
};

}  // namespace

TEST_F(CalendarCompat, PagesWithoutOrWithADefaultIniAreTodays)
{
    struct Ini {
        const char *label, *text;
    } inis[] = {
        {"no ini", NULL},
        {"every default spelt out", everyDefault},
        {"every value refused", everyValueRefused},
        {"an empty ini", ""},
    };
    CalendarSettings record = DefaultRecord();
    std::string missing = MissingFontFiles(NULL, record.bold, record.italic);
    if (!missing.empty())
        FAIL() << missing;
    for (const PageCase &c : pageCases) {
        WriteRecord(c);
        for (const Ini &ini : inis) {
            WriteIni(ini.text);
            EXPECT_EQ(c.hash, PaintedHash()) << c.label << ", " << ini.label;
        }
    }
}

TEST_F(CalendarCompat, DISABLED_PrintHashes)
{
    WriteIni(NULL);
    for (const PageCase &c : pageCases) {
        WriteRecord(c);
        printf("    {\"%s\", %d, %d, %d, %d, %d, %d, 0x%016llXULL},\n", c.label, c.layout, c.year,
               c.month, c.language, c.shadowOffset, c.numberPosition, PaintedHash());
    }
}
