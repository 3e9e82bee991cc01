// kv_calen.ini: every key's well-formed values and the ones that keep the
// default (missing, empty, not a number, out of range, too long), read as
// one section and, when the section is too large for that, key by key; the
// folder forms the host may name, and that reading leaves the folder as it
// was.
#include "settings/calendar_ini.h"
#include "settings/ini_keys.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <ctype.h>
#include <string.h>
#include <string>

namespace {

CalendarExtras Defaults()
{
    CalendarExtras extras;
    SetDefaultExtras(&extras);
    return extras;
}

// Every field named, so that a failure says which.
std::string Describe(const CalendarExtras &e)
{
    char text[MaxHolidaySourcesLength + 200];
    snprintf(text, sizeof text,
             "firstDay %d holidays \"%.60s\" (%d bytes) holiday %d,%d,%d saturday %d,%d,%d "
             "sunday %d,%d,%d titleYear %d autoSize %d title %d,%d,%d",
             e.firstDay, e.holidaySources, (int)strlen(e.holidaySources), e.holidayInk.red,
             e.holidayInk.green, e.holidayInk.blue, e.saturdayInk.red, e.saturdayInk.green,
             e.saturdayInk.blue, e.sundayInk.red, e.sundayInk.green, e.sundayInk.blue,
             e.titleYear, e.autoSize, e.titleInk.red, e.titleInk.green, e.titleInk.blue);
    return text;
}

// A record full of other values, so that the loader's defaults show.
CalendarExtras Scribbled()
{
    CalendarExtras e;
    memset(&e, 0x5A, sizeof e);
    e.holidaySources[sizeof e.holidaySources - 1] = 0;
    return e;
}

class CalendarIni : public testing::Test {
protected:
    std::string folder;
    void SetUp() override { folder = MakeTempFolder("calini"); }
    void TearDown() override { RemoveFolder(folder); }
    void WriteIni(const std::string &text)
    {
        ASSERT_TRUE(WriteFileBytes(folder + "kv_calen.ini", text.data(), text.size()));
    }
    CalendarExtras Load(const std::string &text)
    {
        WriteIni(text);
        CalendarExtras e = Scribbled();
        LoadCalendarExtras(folder.c_str(), &e);
        return e;
    }
};

}  // namespace

// What the table does, whatever it holds: every key is found by its name in
// any case, names are unique, an integer's default lies in its range, and a
// value the table refuses says why. Names that are no key are not found.
TEST(IniKeys, EveryRowIsFoundByName)
{
    ASSERT_GT(iniKeyCount, 0);
    for (int i = 0; i < iniKeyCount; i++) {
        const IniKey *key = &iniKeys[i];
        std::string lower = key->name, upper = key->name;
        for (char &c : lower)
            c = (char)tolower((unsigned char)c);
        for (char &c : upper)
            c = (char)toupper((unsigned char)c);
        EXPECT_EQ(key, FindIniKey(key->name)) << key->name;
        EXPECT_EQ(key, FindIniKey(lower.c_str())) << lower;
        EXPECT_EQ(key, FindIniKey(upper.c_str())) << upper;
        EXPECT_TRUE(key->offset + sizeof(int) <= sizeof(CalendarExtras)) << key->name;
        if (key->kind == IniInteger) {
            EXPECT_LE(key->minimum, key->defaultValue) << key->name;
            EXPECT_LE(key->defaultValue, key->maximum) << key->name;
            const char *why = NULL;
            char above[16];
            snprintf(above, sizeof above, "%d", key->maximum + 1);
            EXPECT_EQ(0, CheckCalendarIniValue(key->name, above, &why)) << key->name;
            EXPECT_STRNE("", why) << key->name << ": a refusal without its reason";
            snprintf(above, sizeof above, "%d", key->defaultValue);
            EXPECT_EQ(1, CheckCalendarIniValue(key->name, above, &why)) << key->name;
        }
        for (int j = 0; j < i; j++) {
            EXPECT_TRUE(FindIniKey(iniKeys[j].name) != key) << key->name << " twice";
        }
    }
    const char *const strangers[] = {"", "First", "FirstDayX", "First Day", "Colour"};
    for (const char *name : strangers)
        EXPECT_TRUE(FindIniKey(name) == NULL) << '"' << name << '"';
    EXPECT_TRUE(FindIniKey(NULL) == NULL);
}

// The extensions' defaults, written out: the page the record alone paints.
TEST(IniKeys, DefaultsAreThePlainPage)
{
    CalendarExtras e = Scribbled();
    SetDefaultExtras(&e);
    EXPECT_EQ("firstDay 0 holidays \"\" (0 bytes) holiday 255,0,0 saturday 0,0,0 "
              "sunday 255,0,0 titleYear 0 autoSize 0 title 0,0,255",
              Describe(e));
    EXPECT_EQ(0u, e.monthHolidays);
}

TEST(ParseIniInteger, FormsAndRanges)
{
    struct Case {
        const char *text;
        int ok, want;
    } cases[] = {
        {"0", 1, 0},      {"6", 1, 6},         {" 3 ", 1, 3},  {"\t4", 1, 4},  {"0003", 1, 3},
        {"7", 0, -9},     {"-1", 0, -9},       {"+1", 0, -9},  {"", 0, -9},    {"x", 0, -9},
        {"1x", 0, -9},    {"1 2", 0, -9},      {"1,2", 0, -9}, {"0x3", 0, -9}, {"3.0", 0, -9},
        {"4294967297", 0, -9}, {"000000000000001", 0, -9},
    };
    for (const Case &c : cases) {
        int value = -9;
        EXPECT_EQ(c.ok, ParseIniInteger(c.text, 0, 6, &value)) << "\"" << c.text << "\"";
        EXPECT_EQ(c.want, value) << "\"" << c.text << "\"";
    }
    // A range below 0 takes a minus, once, before the digits.
    const Case below[] = {
        {"-1", 1, -1}, {" -1 ", 1, -1}, {"5", 1, 5},     {"-2", 0, -9},
        {"--1", 0, -9}, {"- 1", 0, -9}, {"1-", 0, -9},   {"-", 0, -9},
    };
    for (const Case &c : below) {
        int value = -9;
        EXPECT_EQ(c.ok, ParseIniInteger(c.text, -1, 10, &value)) << "\"" << c.text << "\" in -1..10";
        EXPECT_EQ(c.want, value) << "\"" << c.text << "\" in -1..10";
    }
}

TEST(ParseIniColour, FormsAndRanges)
{
    struct Case {
        const char *text;
        int ok;
        InkColour want;
    } cases[] = {
        {"0,0,255", 1, {0, 0, 255}},     {"255,255,255", 1, {255, 255, 255}},
        {" 1 , 2 ,3 ", 1, {1, 2, 3}},    {"256,0,0", 0, {-1, -1, -1}},
        {"1,2", 0, {-1, -1, -1}},        {"1,2,3,4", 0, {-1, -1, -1}},
        {"1,,3", 0, {-1, -1, -1}},       {"a,b,c", 0, {-1, -1, -1}},
        {"1;2;3", 0, {-1, -1, -1}},      {"-1,0,0", 0, {-1, -1, -1}},
        {"1,2,3,", 0, {-1, -1, -1}},     {"", 0, {-1, -1, -1}},
    };
    for (const Case &c : cases) {
        InkColour ink = {-1, -1, -1};
        EXPECT_EQ(c.ok, ParseIniColour(c.text, &ink)) << "\"" << c.text << "\"";
        EXPECT_EQ(c.want.red, ink.red) << c.text;
        EXPECT_EQ(c.want.green, ink.green) << c.text;
        EXPECT_EQ(c.want.blue, ink.blue) << c.text;
    }
}

TEST_F(CalendarIni, EveryKeyItsValuesAndItsDefaults)
{
    typedef void (*Edit)(CalendarExtras *);
    std::string longList(MaxHolidaySourcesLength, 'a');
    std::string longestList(MaxHolidaySourcesLength - 1, 'b');
    struct Case {
        const char *label;
        std::string ini;
        Edit want;  // from the defaults
    } cases[] = {
        {"empty file", "", [](CalendarExtras *) {}},
        {"section only", "[Calendar]\r\n", [](CalendarExtras *) {}},
        {"every key",
         "[Calendar]\r\nFirstDay=1\r\nHolidays=jp,de.txt\r\nHolidayColour=1,2,3\r\n"
         "SaturdayColour=0,0,255\r\nSundayColour=200,0,10\r\nTitleYear=1\r\nAutoSize=1\r\n",
         [](CalendarExtras *e) {
             e->firstDay = 1;
             strcpy(e->holidaySources, "jp,de.txt");
             e->holidayInk = {1, 2, 3};
             e->saturdayInk = {0, 0, 255};
             e->sundayInk = {200, 0, 10};
             e->titleYear = 1;
             e->autoSize = 1;
         }},
        {"the wall page by its word", "[Calendar]\nPhotoArea=TopHalf\n",
         [](CalendarExtras *e) { e->photoArea = PhotoTopHalf; }},
        {"the photo area's words in any case", "[Calendar]\nphotoarea=tophalf\n",
         [](CalendarExtras *e) { e->photoArea = PhotoTopHalf; }},
        {"the photo area as a number", "[Calendar]\nPhotoArea=1\n",
         [](CalendarExtras *e) { e->photoArea = PhotoTopHalf; }},
        {"the photo area's default spelt out", "[Calendar]\nPhotoArea=Quarter\n",
         [](CalendarExtras *) {}},
        {"no other word", "[Calendar]\nPhotoArea=Top\nAutoSize=TopHalf\n",
         [](CalendarExtras *) {}},
        {"the title's own ink", "[Calendar]\nTitleColour=20,120,40\n",
         [](CalendarExtras *e) { e->titleInk = {20, 120, 40}; }},
        {"the title's ink refused whole", "[Calendar]\nTitleColour=20,120\nTitleColour=1,2,3\n",
         [](CalendarExtras *) {}},
        {"lower-case names and LF lines", "[calendar]\nfirstday=6\ntitleyear=1\n",
         [](CalendarExtras *e) { e->firstDay = 6; e->titleYear = 1; }},
        {"every default spelt out",
         "[Calendar]\nFirstDay=0\nHolidays=\nHolidayColour=255,0,0\nSaturdayColour=0,0,0\n"
         "SundayColour=255,0,0\nTitleYear=0\nAutoSize=0\n",
         [](CalendarExtras *) {}},
        {"out of range", "[Calendar]\nFirstDay=7\nTitleYear=2\nAutoSize=-1\nSundayColour=0,0,256\n",
         [](CalendarExtras *) {}},
        {"not numbers", "[Calendar]\nFirstDay=Monday\nTitleYear=yes\nAutoSize=1x\n"
                        "HolidayColour=red\nSaturdayColour=0,0\n",
         [](CalendarExtras *) {}},
        {"empty values", "[Calendar]\nFirstDay=\nHolidays=\nSaturdayColour=\n",
         [](CalendarExtras *) {}},
        {"unknown keys and other sections",
         "[Other]\nFirstDay=3\n[Calendar]\nFirstWeekday=2\nColour=1,2,3\n[More]\nTitleYear=1\n",
         [](CalendarExtras *) {}},
        {"one bad key leaves the others", "[Calendar]\nFirstDay=9\nSaturdayColour=0,0,255\n",
         [](CalendarExtras *e) { e->saturdayInk = {0, 0, 255}; }},
        {"a list longer than the field", "[Calendar]\nHolidays=" + longList + "\nFirstDay=2\n",
         [](CalendarExtras *e) { e->firstDay = 2; }},
        {"the longest list kept", "[Calendar]\nHolidays=" + longestList + "\n",
         [](CalendarExtras *e) { memset(e->holidaySources, 'b', MaxHolidaySourcesLength - 1); }},
        {"quoted values, blanks around names", "[Calendar]\n  FirstDay = \"2\"\nTitleYear='1'\n",
         [](CalendarExtras *e) { e->firstDay = 2; e->titleYear = 1; }},
        {"a key's first entry counts", "[Calendar]\nFirstDay=9\nFirstDay=2\nAutoSize=1\nautosize=0\n",
         [](CalendarExtras *e) { e->autoSize = 1; }},
        {"comments and lines without a value", "[Calendar]\n;FirstDay=3\nFirstDay\nTitleYear=1\n",
         [](CalendarExtras *e) { e->titleYear = 1; }},
        {"a section too large to read at once",
         "[Calendar]\nJunk=" + std::string(40000, 'x') + "\nFirstDay=5\nFirstDay=1\n" +
             std::string(50000, 'y') + "\nSundayColour=1,2,3\n",
         [](CalendarExtras *e) { e->firstDay = 5; e->sundayInk = {1, 2, 3}; }},
    };
    for (const Case &c : cases) {
        CalendarExtras want = Defaults();
        c.want(&want);
        EXPECT_EQ(Describe(want), Describe(Load(c.ini))) << c.label;
        // The same with the section too large for one call: read key by key.
        size_t head = c.ini.find("alendar]");
        if (head == std::string::npos || c.ini.find("[Other]") != std::string::npos)
            continue;
        head = c.ini.find('\n', head) + 1;
        std::string padded = c.ini.substr(0, head) + "Padding=" + std::string(40000, 'p') +
                             "\n" + c.ini.substr(head);
        EXPECT_EQ(Describe(want), Describe(Load(padded))) << c.label << ", key by key";
    }
}

// No file, a folder in its place, a directory too long for the settings
// file: the defaults, and 0.
TEST_F(CalendarIni, NoFileGivesTheDefaults)
{
    CalendarExtras e = Scribbled();
    EXPECT_EQ(0, LoadCalendarExtras(folder.c_str(), &e));
    EXPECT_EQ(Describe(Defaults()), Describe(e));

    ASSERT_TRUE(CreateDirectoryA((folder + "kv_calen.ini").c_str(), NULL));
    e = Scribbled();
    EXPECT_EQ(0, LoadCalendarExtras(folder.c_str(), &e));
    EXPECT_EQ(Describe(Defaults()), Describe(e));
    RemoveDirectoryA((folder + "kv_calen.ini").c_str());

    e = Scribbled();
    EXPECT_EQ(0, LoadCalendarExtras(NULL, &e));
    EXPECT_EQ(Describe(Defaults()), Describe(e));
}

// The directory limit is the settings file's: 243 bytes and a name.
TEST_F(CalendarIni, DirectoryLengthsAroundTheLimit)
{
    std::string base = folder;
    std::string deep = base;
    while (deep.size() < 243) {
        deep += std::string(243 - deep.size() > 40 ? 39 : 242 - deep.size(), 'd') + "\\";
        CreateDirectoryA(deep.c_str(), NULL);
    }
    ASSERT_EQ(243u, deep.size());
    std::string ini = "[Calendar]\nFirstDay=3\n";
    ASSERT_TRUE(WriteFileBytes(deep + "kv_calen.ini", ini.data(), ini.size()));
    CalendarExtras e = Scribbled();
    EXPECT_EQ(1, LoadCalendarExtras(deep.c_str(), &e));
    EXPECT_EQ(3, e.firstDay);

    std::string tooLong = deep + "e\\";  // 245 bytes, whatever is there
    e = Scribbled();
    EXPECT_EQ(0, LoadCalendarExtras(tooLong.c_str(), &e));
    EXPECT_EQ(Describe(Defaults()), Describe(e));
}

// A folder named without a full path is the current folder's, as for the
// settings file, never the Windows folder.
TEST_F(CalendarIni, RelativeFolderIsTheCurrentOne)
{
    WriteIni("[Calendar]\nFirstDay=4\n");
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    const char *forms[] = {"", ".\\", "..\\" };
    std::string up = folder.substr(0, folder.size() - 1);
    up = up.substr(up.find_last_of('\\') + 1) + "\\";  // the folder's own name, seen from above
    for (const char *form : forms) {
        CalendarExtras e = Scribbled();
        std::string directory = form;
        if (directory == "..\\")
            directory += up;
        EXPECT_EQ(1, LoadCalendarExtras(directory.c_str(), &e)) << "\"" << directory << "\"";
        EXPECT_EQ(4, e.firstDay) << "\"" << directory << "\"";
    }
    SetCurrentDirectoryA(previous);
}

// Reading writes nothing: the file's bytes and the folder's names stay.
TEST_F(CalendarIni, ReadingLeavesTheFolderAlone)
{
    std::string ini = "[Calendar]\nFirstDay=1\nHolidays=jp\n";
    WriteIni(ini);
    CalendarExtras e = Scribbled();
    LoadCalendarExtras(folder.c_str(), &e);
    std::vector<unsigned char> bytes = ReadFileBytes(folder + "kv_calen.ini");
    EXPECT_EQ(ini, std::string(bytes.begin(), bytes.end()));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    std::vector<std::string> names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(3u, names.size());  // ".", ".." and the ini
}

// The wall photo's focus is kept as written (the page parses it when it
// cuts); the settings listing holds it to its spellings.
TEST_F(CalendarIni, TheFocusIsKeptAndCheckedByItsSpelling)
{
    struct Case {
        const char *value, *kept;
        int taken;
    } cases[] = {
        {"40%,25%", "40%,25%", 1}, {"Top", "Top", 1}, {"auto", "auto", 1},
        {"middle", "middle", 0},   {"40%", "40%", 0}, {"", "", 0},
    };
    for (const Case &c : cases) {
        CalendarExtras e = Load(std::string("[Calendar]\nFocus=") + c.value + "\n");
        EXPECT_STREQ(c.kept, e.focus) << "Focus=" << c.value;
        const char *why = NULL;
        EXPECT_EQ(c.taken, CheckCalendarIniValue("Focus", c.value, &why)) << "Focus=" << c.value;
        EXPECT_EQ(c.taken, why && !*why) << "Focus=" << c.value << ": " << (why ? why : "(none)");
    }
    EXPECT_STREQ("", Defaults().focus) << "without the key the cut stays in the middle";
}
