// Nothing of one FilterProc call's lettering reaches the next. Each page is
// first painted by a freshly loaded DLL, alone; then one loaded DLL paints
// them all in turn, several rounds, in other faces, sizes, weights and
// scripts one after another (kanji after Latin, a locale's wide names with
// notes after byte texts), and every page must be its own fresh one byte
// for byte. Across the rounds the process must get back every GDI object:
// a drawing surface, a font or a DIB section kept from one call to the next
// would show there even where it changes no pixel.
#include "settings/settings.h"
#include "tests/support/picture_reference.h"
#include "tests/support/random_images.h"
#include "tests/support/robust_counts.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

struct CallCase {
    const char *label;
    LetteringLook look;
};

const CallCase callCases[] = {
    {"DejaVu Sans 30 bold", {1, 7, "DejaVu Sans", 30, 1, 0, 3, 2, 0, 0, ""}},
    {"DejaVu Serif 16 italic, corner numbers", {0, 2, "DejaVu Serif", 16, 0, 1, 1, 2, 1, 0, ""}},
    {"kanji in the default face", {0, 5, NULL, 22, 0, 0, 2, 2, 0, 1, "TitleYear=1\n"}},
    {"ar-SA with notes and week numbers", {1, 7, "DejaVu Sans", 26, 0, 0, 1, 2, 1, 0,
     "Locale=ar-SA\nNotes=notes.txt\nWeekNumbers=1\nHolidays=jp\nHolidayNames=1\n"}},
    {"the smallest size", {1, 9, "DejaVu Serif", 2, 1, 1, 1, 2, 0, 0, ""}},
};
const int caseCount = sizeof callCases / sizeof callCases[0];
const int pageWidth = 613, pageHeight = 427;

const char notesList[] = "07-03 Picnic\n07-14 *1961 Uncle\n07-21 "
                         "\xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5\n";

// The DLL is loaded by the test itself, never held by the fixture, so that
// each load that follows a release is a fresh module with fresh state.
class LetteringCalls : public testing::Test {
protected:
    void SetUp() override
    {
        host = CreateHostWindow();
        temp = MakeTempFolder("calls_temp");
        for (int i = 0; i < caseCount; i++)
            folders.push_back(MakeTempFolder(("calls_case" + std::to_string(i)).c_str()));
        for (int i = 0; i < caseCount; i++)
            WriteCase(callCases[i], folders[i]);
        RedirectTempFolder(temp);
    }
    void TearDown() override
    {
        RestoreTempFolder();
        EXPECT_TRUE(ListFolder(temp).empty());
        for (const std::string &f : folders)
            RemoveFolder(f);
        RemoveFolder(temp);
        DestroyWindow(host);
    }

    void WriteCase(const CallCase &c, const std::string &dir)
    {
        ASSERT_TRUE(WriteLetteringLook(dir, c.look));
        ASSERT_TRUE(WriteFileBytes(dir + "notes.txt", notesList, sizeof notesList - 1));
    }
    std::vector<unsigned char> Paint(const Plugin *dll, int i)
    {
        return PaintedStripedPage(dll, host, pageWidth, pageHeight, folders[i]);
    }

    HWND host = NULL;
    std::string temp;
    std::vector<std::string> folders;
};

}  // namespace

TEST_F(LetteringCalls, EveryPageIsItsOwnFreshPageAndNoObjectIsKept)
{
    std::vector<std::vector<unsigned char>> fresh;
    for (int i = 0; i < caseCount; i++) {
        Plugin alone = {};
        ASSERT_TRUE(LoadRobustPlugin(&alone));
        fresh.push_back(Paint(&alone, i));
        UnloadPlugin(&alone);
        wchar_t path[PluginPathSize];
        PluginPath(path);
        ASSERT_EQ(NULL, GetModuleHandleW(path)) << "the DLL stayed loaded";
    }
    Plugin dll = {};
    ASSERT_TRUE(LoadRobustPlugin(&dll));
    ResourceCounts before = CountResources();
    for (int round = 0; round < 3; round++)
        for (int i = 0; i < caseCount; i++)
            EXPECT_EQ("", FirstDifference(Paint(&dll, i), fresh[i], pageWidth, pageHeight))
                << callCases[i].label << ", round " << round + 1;
    ResourceCounts after = CountResources();
    UnloadPlugin(&dll);
    EXPECT_EQ(before.gdiFree, after.gdiFree)
        << "GDI objects kept over the rounds: " << DescribeCounts(before) << " -> "
        << DescribeCounts(after);
}
