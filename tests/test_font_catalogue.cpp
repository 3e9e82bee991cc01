// The font catalogue: built from the faces Wine really has (DejaVu, IPA and
// the replacement names), and the enumeration callback fed crafted font
// descriptions to show what it stores, what it skips and where it stops.
#include "text/font_catalogue.h"
#include "raster/dib.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

struct SeenFace {
    std::string name;
    int pitchAndFamily;
    int charSet;
};

// What the system enumerates, filtered the way the catalogue should filter.
int CALLBACK RecordFace(const LOGFONTA *description, const TEXTMETRICA *, DWORD fontType,
                        LPARAM context)
{
    if ((fontType & TRUETYPE_FONTTYPE) && description->lfFaceName[0] != '@')
        ((std::vector<SeenFace> *)context)
            ->push_back({description->lfFaceName, description->lfPitchAndFamily,
                         description->lfCharSet});
    return 1;
}

std::vector<SeenFace> SystemTrueTypeFaces()
{
    std::vector<SeenFace> faces;
    HDC dc = GetDC(NULL);
    EnumFontsA(dc, NULL, RecordFace, (LPARAM)&faces);
    ReleaseDC(NULL, dc);
    return faces;
}

// A catalogue in a block of `capacity` entries followed by one guard entry
// of 0xCC bytes, in the filling state.
struct CraftedCatalogue : public testing::Test {
    enum { Capacity = 3 };
    FontEntry *block;

    void SetUp() override
    {
        block = (FontEntry *)AllocLockedBlock(sizeof(FontEntry) * (Capacity + 1));
        ASSERT_TRUE(block != NULL);
        memset(&block[Capacity], 0xCC, sizeof(FontEntry));
        fontCatalogue.entries = block;
        fontCatalogue.count = 0;
        fontCatalogue.capacity = Capacity;
        fontCatalogue.filling = 1;
    }
    void TearDown() override
    {
        FreeLockedBlock(block);
        fontCatalogue.entries = NULL;
        fontCatalogue.count = 0;
        fontCatalogue.capacity = 0;
        fontCatalogue.filling = 0;
    }
    void Reset()
    {
        memset(block, 0, sizeof(FontEntry) * Capacity);
        fontCatalogue.count = 0;
    }
    // A description whose bytes after the face name's terminator are 0xCC.
    static int Offer(const char *name, DWORD fontType, int pitchAndFamily = 0x22,
                     int charSet = 0)
    {
        LOGFONTA description;
        memset(&description, 0xCC, sizeof description);
        strcpy(description.lfFaceName, name);
        description.lfPitchAndFamily = (BYTE)pitchAndFamily;
        description.lfCharSet = (BYTE)charSet;
        return CollectFontFace(&description, NULL, fontType, 0);
    }
};

}  // namespace

TEST(FontCatalogue, HoldsEveryTrueTypeFaceInEnumerationOrder)
{
    std::vector<SeenFace> want = SystemTrueTypeFaces();
    ASSERT_FALSE(want.empty()) << "no TrueType face installed under Wine";
    HWND window = CreateWindowA("STATIC", "fonts", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                NULL, NULL);
    ASSERT_TRUE(window != NULL);
    EXPECT_EQ(1, EnumerateFonts(window));
    ASSERT_TRUE(fontCatalogue.entries != NULL);
    ASSERT_EQ((int)want.size(), fontCatalogue.count);
    EXPECT_GE(fontCatalogue.capacity, fontCatalogue.count + 5);
    EXPECT_EQ(0, fontCatalogue.filling);
    for (int i = 0; i < fontCatalogue.count; i++) {
        const FontEntry &entry = fontCatalogue.entries[i];
        EXPECT_EQ(want[i].name, entry.name) << "entry " << i;
        EXPECT_EQ(want[i].pitchAndFamily, entry.pitchAndFamily) << entry.name;
        EXPECT_EQ(want[i].charSet, entry.charSet) << entry.name;
        size_t length = strlen(entry.name);
        for (size_t k = length; k < sizeof entry.name; k++)
            EXPECT_EQ(0, entry.name[k]) << entry.name << " byte " << k;
    }
    FreeFontCatalogue();
    DestroyWindow(window);
}

TEST(FontCatalogue, LooksUpRealFacesByExactName)
{
    struct Case {
        const char *label;
        const char *query;
        int charSet;
        int pitchAndFamily;
    } cases[] = {
        {"sans", "DejaVu Sans", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS},
        {"serif", "DejaVu Serif", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN},
        {"mono", "DejaVu Sans Mono", ANSI_CHARSET, FIXED_PITCH | FF_MODERN},
        {"default face, first entry is Shift-JIS",
         "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", SHIFTJIS_CHARSET,
         VARIABLE_PITCH | FF_SWISS},
        {"one @ skipped", "@DejaVu Sans", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS},
        {"one @ skipped, vertical default face",
         "@\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", SHIFTJIS_CHARSET,
         VARIABLE_PITCH | FF_SWISS},
        {"two @ match nothing", "@@DejaVu Sans", 0, 0},
        {"lower case", "dejavu sans", 0, 0},
        {"upper case", "DEJAVU SANS", 0, 0},
        {"prefix of a name", "DejaVu", 0, 0},
        {"trailing space", "DejaVu Sans ", 0, 0},
        {"empty", "", 0, 0},
        {"lone @", "@", 0, 0},
        {"not installed", "Comic Sans MS", 0, 0},
    };
    EnumerateFonts(NULL);
    for (const Case &c : cases) {
        EXPECT_EQ(c.charSet, FindFontCharSet(&fontCatalogue, c.query)) << c.label;
        EXPECT_EQ(c.pitchAndFamily, FindFontPitchAndFamily(&fontCatalogue, c.query)) << c.label;
    }
    FreeFontCatalogue();
}

TEST(FontCatalogue, RebuildsFromScratchAndAnswersNothingWhenReleased)
{
    EnumerateFonts(NULL);
    int first = fontCatalogue.count;
    FreeFontCatalogue();
    EXPECT_TRUE(fontCatalogue.entries == NULL);
    EXPECT_EQ(0, FindFontCharSet(&fontCatalogue,
                                 "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"));
    EXPECT_EQ(0, FindFontPitchAndFamily(&fontCatalogue, "DejaVu Sans"));
    FreeFontCatalogue();  // a second release is harmless

    EnumerateFonts(NULL);
    EXPECT_EQ(first, fontCatalogue.count) << "the count carried over from the last build";
    FreeFontCatalogue();
}

TEST_F(CraftedCatalogue, StoresOnlyTrueTypeFacesWithoutAtSign)
{
    struct Case {
        const char *label;
        const char *name;
        DWORD fontType;
        bool stored;
    } cases[] = {
        {"TrueType", "Alpha", TRUETYPE_FONTTYPE, true},
        {"TrueType device font", "Beta", TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, true},
        {"raster", "Gamma", RASTER_FONTTYPE, false},
        {"device only", "Delta", DEVICE_FONTTYPE, false},
        {"vector (no type bits)", "Epsilon", 0, false},
        {"vertical face", "@Zeta", TRUETYPE_FONTTYPE, false},
        {"lone @", "@", TRUETYPE_FONTTYPE, false},
        {"@ inside the name", "Eta@", TRUETYPE_FONTTYPE, true},
    };
    for (const Case &c : cases) {
        Reset();
        EXPECT_EQ(1, Offer(c.name, c.fontType)) << c.label;
        EXPECT_EQ(c.stored ? 1 : 0, fontCatalogue.count) << c.label;
        EXPECT_STREQ(c.stored ? c.name : "", block[0].name) << c.label;
    }
}

TEST_F(CraftedCatalogue, CopiesNameAndBytesExactly)
{
    Offer("Kappa", TRUETYPE_FONTTYPE, 0x31, SHIFTJIS_CHARSET);
    // 31 bytes, the longest a description carries with its terminator.
    Offer("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", TRUETYPE_FONTTYPE, 0x12, 238);
    ASSERT_EQ(2, fontCatalogue.count);
    EXPECT_STREQ("Kappa", block[0].name);
    EXPECT_EQ(0x31, block[0].pitchAndFamily);
    EXPECT_EQ(SHIFTJIS_CHARSET, block[0].charSet);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", block[1].name);
    EXPECT_EQ(0x12, block[1].pitchAndFamily);
    EXPECT_EQ(238, block[1].charSet);
    for (int i = 0; i < 2; i++)
        for (size_t k = strlen(block[i].name); k < sizeof block[i].name; k++)
            EXPECT_EQ(0, block[i].name[k]) << "entry " << i << " byte " << k;
}

TEST_F(CraftedCatalogue, CutsAnUnterminatedFaceFieldAt31Bytes)
{
    LOGFONTA description;
    memset(&description, 'Q', sizeof description);
    description.lfCharSet = 7;
    EXPECT_EQ(1, CollectFontFace(&description, NULL, TRUETYPE_FONTTYPE, 0));
    ASSERT_EQ(1, fontCatalogue.count);
    EXPECT_EQ(std::string(31, 'Q'), block[0].name);
    EXPECT_EQ(0, block[0].name[31]);
    EXPECT_EQ(7, block[0].charSet);
}

TEST_F(CraftedCatalogue, CountingPassStoresNothing)
{
    fontCatalogue.filling = 0;
    fontCatalogue.entries = NULL;  // a store would crash
    Offer("Alpha", TRUETYPE_FONTTYPE);
    Offer("@Alpha", TRUETYPE_FONTTYPE);
    Offer("Beta", RASTER_FONTTYPE);
    Offer("Gamma", TRUETYPE_FONTTYPE | DEVICE_FONTTYPE);
    EXPECT_EQ(2, fontCatalogue.count);
    fontCatalogue.entries = block;
    EXPECT_STREQ("", block[0].name);
}

TEST_F(CraftedCatalogue, FillingStopsAtCapacity)
{
    const char *names[] = {"One", "Two", "Three", "Four", "Five"};
    for (const char *name : names)
        EXPECT_EQ(1, Offer(name, TRUETYPE_FONTTYPE)) << name;
    EXPECT_EQ((int)Capacity, fontCatalogue.count);
    EXPECT_STREQ("Three", block[Capacity - 1].name);
    const BYTE *guard = (const BYTE *)&block[Capacity];
    for (size_t k = 0; k < sizeof(FontEntry); k++)
        ASSERT_EQ(0xCC, guard[k]) << "stored past the block at byte " << k;
    EXPECT_EQ(0, FindFontCharSet(&fontCatalogue, "Four"));
}

TEST_F(CraftedCatalogue, DuplicateNamesAnswerFromTheFirst)
{
    Offer("Same", TRUETYPE_FONTTYPE, 0x31, SHIFTJIS_CHARSET);
    Offer("Same", TRUETYPE_FONTTYPE, 0x22, ANSI_CHARSET);
    ASSERT_EQ(2, fontCatalogue.count);
    EXPECT_EQ(SHIFTJIS_CHARSET, FindFontCharSet(&fontCatalogue, "Same"));
    EXPECT_EQ(0x31, FindFontPitchAndFamily(&fontCatalogue, "Same"));
    EXPECT_EQ(SHIFTJIS_CHARSET, FindFontCharSet(&fontCatalogue, "@Same"));
    EXPECT_EQ(0, FindFontCharSet(&fontCatalogue, "same"));
}
