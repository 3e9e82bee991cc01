// Lettered pages through the DLL as a host calls it, held byte for byte
// against hashes recorded from the lettering that built every text on a
// surface of its own: other faces, sizes, bold and italic, blur passes,
// corner numbers, the tiniest size, kanji in a Latin face, locales, notes
// with holiday names and week numbers, AutoSize and the wall page. A
// lettering that shares its drawing surface between texts must not change
// one pixel of any of them. A page whose font files are not all installed
// is reported by the package that brings them, not by its hash.
//
// Re-recording (only ever for a deliberate change of the page):
//   test_lettering_pages.exe --gtest_also_run_disabled_tests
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

struct LetteringCase {
    const char *label;
    int width, height;
    LetteringLook look;
    unsigned long long hash;  // FNV-1a of the painted DIB, header included
};

// Notes beside Japan's holidays: kanji, accents, a birthday, one far too
// long for its cell and two on one day.
const char notesList[] =
    "07-01 \xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5\n"
    "07-04 F\xC3\xAA" "te du jour\n"
    "07-09 *1950 Grandma\n"
    "07-15 A note far too long to be lettered whole in any cell of this page\n"
    "07-15 Second note\n"
    "07-19 Swim\n"
    "07-28 \xC5\x81\xC3\xB3" "d\xC5\xBA\n";

const char personal[] = "Holidays=jp\nHolidayNames=1\nWeekNumbers=1\nNotes=notes.txt\n";

const LetteringCase letteringCases[] = {
    {"DejaVu Sans 30, bold italic, blur 4", 437, 311, {1, 7, "DejaVu Sans", 30, 1, 1, 3, 4, 0, 0,
     NULL}, 0x5F7E1F800DE93996ULL},
    {"DejaVu Serif 9, corner numbers", 437, 311, {0, 2, "DejaVu Serif", 9, 0, 0, 1, 2, 1, 0,
     NULL}, 0x3741F2BC549C73BDULL},
    {"the smallest size", 437, 311, {1, 7, NULL, 2, 0, 0, 1, 2, 0, 0, NULL}, 0x5EEA5AEE66C2BE44ULL},
    {"kanji in DejaVu Sans, bold", 437, 311, {0, 5, "DejaVu Sans", 20, 1, 0, 2, 10, 0, 1, NULL}, 0x00874D326090F55BULL},
    {"no shadow, italic", 437, 311, {1, 12, NULL, 26, 0, 1, 0, 2, 0, 0, NULL}, 0x7A9FA22E4A61B12DULL},
    {"notes, names, week numbers", 900, 700, {1, 7, NULL, 24, 0, 0, 0, 2, 1, 0, personal}, 0x8DB15DC63D17DC16ULL},
    {"notes in DejaVu Serif with shadow", 900, 700, {0, 7, "DejaVu Serif", 28, 1, 0, 2, 3, 1, 0,
     personal}, 0x7D6BD64C3D7580ABULL},
    {"notes in kanji, centred numbers", 800, 600, {1, 7, NULL, 22, 0, 0, 1, 2, 0, 1, personal}, 0x17B6CD480C761C83ULL},
    {"fr-FR with the year", 437, 311, {0, 7, NULL, 24, 0, 0, 1, 2, 0, 0,
     // FirstDay=0 keeps the Sunday week the page was recorded with (the
     // locale's own starts on Monday).
     "Locale=fr-FR\nTitleYear=1\nFirstDay=0\n"}, 0x021D9B40F296097CULL},
    // AutoSize fits the locale's own names here, not the design's.
    {"ar-SA, narrow, AutoSize", 300, 420, {1, 7, "DejaVu Sans", 24, 0, 0, 1, 2, 0, 0,
     "Locale=ar-SA\nAutoSize=1\n"}, 0xEF7DC74DEC727A0BULL},
    {"pl-PL, bold italic", 437, 311, {1, 9, "DejaVu Serif", 18, 1, 1, 2, 2, 0, 0,
     "Locale=pl-PL\nFirstDay=1\n"}, 0x4BDCC8660C6D2D7BULL},
    {"AutoSize on a large page", 1600, 1200, {0, 7, NULL, 24, 0, 0, 1, 2, 0, 0, "AutoSize=1\n"}, 0x6984E04284C06763ULL},
    {"wall page, AutoSize, notes", 800, 1200, {0, 7, "DejaVu Sans", 24, 0, 0, 1, 2, 1, 0,
     "PhotoArea=TopHalf\nAutoSize=1\nHolidays=jp\nHolidayNames=1\nWeekNumbers=1\n"
     "Notes=notes.txt\n"}, 0x8E1E1501CC3DAC31ULL},
};

class LetteringPages : public RobustHostTest {
protected:
    void SetUp() override
    {
        OpenHost("lettering");
        std::string notes = folder + "notes.txt";
        ASSERT_TRUE(WriteFileBytes(notes, notesList, sizeof notesList - 1));
    }
    void TearDown() override { CloseHost(); }

    void WriteCase(const LetteringCase &c) { ASSERT_TRUE(WriteLetteringLook(folder, c.look)); }
    unsigned long long PaintedHash(const LetteringCase &c)
    {
        return Fnv1a(PaintedStripedPage(&plugin, host, c.width, c.height, folder));
    }
};

}  // namespace

TEST_F(LetteringPages, EveryPageIsTheOnePaintedTextByText)
{
    for (const LetteringCase &c : letteringCases) {
        std::string missing = MissingFontFiles(c.look.face, c.look.bold, c.look.italic);
        if (!missing.empty()) {
            ADD_FAILURE() << c.label << ": " << missing;
            continue;
        }
        WriteCase(c);
        EXPECT_EQ(c.hash, PaintedHash(c)) << c.label;
    }
}

TEST_F(LetteringPages, DISABLED_PrintHashes)
{
    for (const LetteringCase &c : letteringCases) {
        WriteCase(c);
        printf("    %s: 0x%016llXULL\n", c.label, PaintedHash(c));
    }
}
