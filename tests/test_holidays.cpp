// Holidays: Japanese years checked by hand against the Act, the rules at
// the edges of their eras, the list file's line forms, its limits and files
// that cannot be read, the sources of a Holidays= value and the month mask.
// Every day 1948-2099 against two independent sources: holidays_compare.py.
#include "dates/holidays.h"
#include "dates/calendar_math.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>

static HolidayList list;   // 16 KiB: kept off the stack

// Every holiday of a year as "MM-DD MM-DD ...".
static std::string JapaneseYear(int year)
{
    std::string days;
    for (int month = 1; month <= 12; month++) {
        DWORD mask = JapaneseHolidayMask(year, month);
        for (int day = 1; day <= 31; day++) {
            if (mask & (1u << (day - 1))) {
                char text[8];
                snprintf(text, sizeof text, "%02d-%02d", month, day);
                days += (days.empty() ? "" : " ") + std::string(text);
            }
        }
    }
    return days;
}

static int IsJapaneseHoliday(int year, int month, int day)
{
    return (JapaneseHolidayMask(year, month) >> (day - 1)) & 1;
}

struct HandYear {
    int year;
    const char *days;
};

// Each year worked out from the Act's text as it stood that year, weekdays
// from a printed calendar.
TEST(JapaneseHolidays, YearsCheckedByHand)
{
    const HandYear years[] = {
        // The first substitute days (29 April and 23 September on Sundays);
        // 11 February, a Sunday before the amendment, has none.
        {1973, "01-01 01-15 02-11 03-21 04-29 04-30 05-03 05-05 09-15 09-23 09-24 10-10 11-03 11-23"},
        // The first citizens' holiday (Wednesday 4 May); the last 29 April
        // as the Emperor's Birthday; 20 March a Sunday.
        {1988, "01-01 01-15 02-11 03-20 03-21 04-29 05-03 05-04 05-05 09-15 09-23 10-10 11-03 11-23"},
        // Showa Day and Greenery Day on 4 May; the Monday holidays.
        {2007, "01-01 01-08 02-11 02-12 03-21 04-29 04-30 05-03 05-04 05-05 07-16 09-17 09-23 09-24 "
               "10-08 11-03 11-23 12-23 12-24"},
        // Accession and enthronement; 30 April and 2 May between holidays;
        // no Emperor's Birthday at all.
        {2019, "01-01 01-14 02-11 03-21 04-29 04-30 05-01 05-02 05-03 05-04 05-05 05-06 07-15 08-11 "
               "08-12 09-16 09-23 10-14 10-22 11-03 11-04 11-23"},
        // The Games: Marine Day, Sports Day and Mountain Day moved; 3 May a
        // Sunday, its substitute after 4 and 5 May.
        {2020, "01-01 01-13 02-11 02-23 02-24 03-20 04-29 05-03 05-04 05-05 05-06 07-23 07-24 08-10 "
               "09-21 09-22 11-03 11-23"},
        // The Games put off: moved again, Mountain Day on a Sunday.
        {2021, "01-01 01-11 02-11 02-23 03-20 04-29 05-03 05-04 05-05 07-22 07-23 08-08 08-09 09-20 "
               "09-23 11-03 11-23"},
        {2027, "01-01 01-11 02-11 02-23 03-21 03-22 04-29 05-03 05-04 05-05 07-19 08-11 09-20 09-23 "
               "10-11 11-03 11-23"},
    };
    for (const HandYear &c : years)
        EXPECT_EQ(JapaneseYear(c.year), c.days) << c.year;
}

struct HolidayDay {
    int year, month, day, want;
    const char *label;
};

TEST(JapaneseHolidays, RulesAtTheEdgesOfTheirEras)
{
    const HolidayDay cases[] = {
        {1948, 1, 1, 0, "before the Act"},
        {1948, 9, 23, 1, "the Act's first holiday"},
        {1949, 1, 1, 1, "the first New Year's Day"},
        {1966, 2, 11, 0, "Foundation Day not yet"},
        {1967, 2, 11, 1, "the first Foundation Day"},
        {1965, 9, 15, 0, "Respect for the Aged Day not yet"},
        {1966, 9, 15, 1, "the first Respect for the Aged Day"},
        {1972, 1, 16, 0, "no substitute before 12 April 1973"},
        {1985, 5, 4, 0, "Saturday between holidays, before the 1985 amendment"},
        {1986, 5, 5, 1, "Children's Day"},
        {1992, 5, 4, 1, "Monday after Sunday 3 May: substitute"},
        {1997, 5, 4, 0, "Sunday between holidays: no citizens' holiday before 2007"},
        {1995, 7, 20, 0, "Marine Day not yet"},
        {1996, 7, 20, 1, "the first Marine Day"},
        {1999, 1, 15, 1, "the last fixed Coming of Age Day"},
        {2000, 1, 10, 1, "the first Monday Coming of Age Day"},
        {2000, 1, 15, 0, "15 January no more"},
        {2002, 9, 15, 1, "the last fixed Respect for the Aged Day"},
        {2003, 9, 15, 1, "the first Monday one (third Monday is the 15th)"},
        {2006, 5, 4, 1, "citizens' holiday, Thursday"},
        {2008, 5, 6, 1, "Sunday 4 May: the substitute after 5 May"},
        {2009, 9, 22, 1, "between Respect for the Aged Day and the equinox"},
        {2015, 9, 22, 1, "the same, 2015"},
        {2016, 8, 11, 1, "the first Mountain Day"},
        {2015, 8, 11, 0, "Mountain Day not yet"},
        {2018, 12, 23, 1, "the last Heisei Emperor's Birthday"},
        {2019, 12, 23, 0, "23 December no more"},
        {2019, 2, 23, 0, "23 February not yet"},
        {2020, 10, 12, 0, "Sports Day moved to July"},
        {2020, 8, 11, 0, "Mountain Day moved to 10 August"},
        {2021, 7, 19, 0, "Marine Day moved to 22 July"},
        {2024, 9, 23, 1, "Sunday equinox: Monday substitute"},
        {2025, 2, 24, 1, "Sunday Emperor's Birthday: Monday substitute"},
        {1959, 4, 10, 1, "Crown Prince's wedding"},
        {1989, 2, 24, 1, "funeral of Emperor Showa"},
        {1990, 11, 12, 1, "enthronement ceremony"},
        {1993, 6, 9, 1, "Crown Prince's wedding"},
        {2099, 11, 23, 1, "the table's last year"},
        {2100, 1, 1, 0, "after the table"},
    };
    for (const HolidayDay &c : cases)
        EXPECT_EQ(IsJapaneseHoliday(c.year, c.month, c.day), c.want)
            << c.year << "-" << c.month << "-" << c.day << ": " << c.label;
}

TEST(JapaneseHolidays, OutsideTheTableAndBadMonthsGiveNone)
{
    const int months[][2] = {{1947, 11}, {1948, 7}, {2100, 5}, {2019, 0}, {2019, 13},
                             {-1, 1},    {0, 1},    {1000000, 5}};
    for (const auto &m : months) {
        EXPECT_EQ(JapaneseHolidayMask(m[0], m[1]), 0u) << m[0] << "-" << m[1];
        EXPECT_EQ(JapaneseTableMask(m[0], m[1]), 0u) << m[0] << "-" << m[1];
    }
    EXPECT_EQ(JapaneseHolidayMask(1948, 9), 1u << 22);
}

// The table's days are holidays, and no mask reaches past its month's end.
TEST(JapaneseHolidays, MasksHoldTheTableAndStayInTheirMonth)
{
    for (int year = 1948; year <= 2099; year++) {
        for (int month = 1; month <= 12; month++) {
            DWORD all = JapaneseHolidayMask(year, month), table = JapaneseTableMask(year, month);
            ASSERT_EQ(table & ~all, 0u) << year << "-" << month;
            ASSERT_EQ(all >> MonthLength(year, month), 0u) << year << "-" << month;
        }
    }
}

// ---- list files ----

struct LineCase {
    const char *line;
    int year, month, day;   // month 0: no entry
};

TEST(HolidayList, EveryLineForm)
{
    const LineCase cases[] = {
        {"2027-05-03 Constitution Memorial Day", 2027, 5, 3},
        {"2027-05-03", 2027, 5, 3},
        {"2027-05-03\tname after a tab", 2027, 5, 3},
        {"2027-05-03,name after a comma", 2027, 5, 3},
        {"  \t2027-05-03 leading blanks", 2027, 5, 3},
        {"12-25 Christmas Day", 0, 12, 25},
        {"12-25", 0, 12, 25},
        {"02-29 every leap year", 0, 2, 29},
        {"2028-02-29 leap day", 2028, 2, 29},
        {"0001-01-01", 1, 1, 1},
        {"9999-12-31", 9999, 12, 31},
        {"\xEF\xBB\xBF" "2027-01-01 after a byte order mark", 2027, 1, 1},
        {"2027-04-30 \xE6\x98\xAD\xE5\x92\x8C name in UTF-8", 2027, 4, 30},
        // comments, blanks and malformed lines
        {"", 0, 0, 0},
        {"   ", 0, 0, 0},
        {"# 2027-05-03", 0, 0, 0},
        {"; 12-25", 0, 0, 0},
        {"2027-02-29 not a leap year", 0, 0, 0},
        {"2027-02-30", 0, 0, 0},
        {"02-30", 0, 0, 0},
        {"04-31", 0, 0, 0},
        {"2027-13-01", 0, 0, 0},
        {"2027-00-10", 0, 0, 0},
        {"2027-01-00", 0, 0, 0},
        {"2027-01-32", 0, 0, 0},
        {"13-01", 0, 0, 0},
        {"0000-01-01 year 0", 0, 0, 0},
        {"10000-01-01", 0, 0, 0},
        {"-2027-01-01", 0, 0, 0},
        {"2027-1-01", 0, 0, 0},
        {"2027-01-1", 0, 0, 0},
        {"1-01", 0, 0, 0},
        {"2027/01/01", 0, 0, 0},
        {"2027-01-011", 0, 0, 0},
        {"2027-01-01-", 0, 0, 0},
        {"12-25-2027 month, day, year", 0, 0, 0},
        {"x2027-01-01", 0, 0, 0},
        {"２０２７-01-01 wide digits", 0, 0, 0},
        {"2027-0a-01", 0, 0, 0},
    };
    for (const LineCase &c : cases) {
        ClearHolidayList(&list);
        int taken = ParseHolidayList(&list, c.line, (DWORD)strlen(c.line));
        int want = c.month ? 1 : 0;
        ASSERT_EQ(taken, want) << "\"" << c.line << "\"";
        ASSERT_EQ(list.count, want) << "\"" << c.line << "\"";
        if (want) {
            EXPECT_EQ(list.dates[0].year, c.year) << c.line;
            EXPECT_EQ(list.dates[0].month, c.month) << c.line;
            EXPECT_EQ(list.dates[0].day, c.day) << c.line;
        }
    }
}

static std::string ListDates(const HolidayList *l)
{
    std::string text;
    for (int i = 0; i < l->count; i++) {
        char one[16];
        snprintf(one, sizeof one, "%s%04d-%02d-%02d", i ? " " : "", l->dates[i].year, l->dates[i].month,
                 l->dates[i].day);
        text += one;
    }
    return text;
}

struct ListCase {
    const char *label;
    std::string text;
    const char *want;
};

TEST(HolidayList, LineEndsByteOrderMarksAndTheLastLine)
{
    const ListCase cases[] = {
        {"CRLF, LF, lone CR, no end", "2027-01-01 a\r\n2027-01-02 b\n2027-01-03 c\r2027-01-04 d",
         "2027-01-01 2027-01-02 2027-01-03 2027-01-04"},
        {"blank lines and comments between", "\r\n\r\n# x\r\n12-24\r\n\n; y\n\n2027-12-31\n",
         "0000-12-24 2027-12-31"},
        {"a byte order mark only at the start", "\xEF\xBB\xBF" "2027-01-01\n\xEF\xBB\xBF" "2027-01-02\n",
         "2027-01-01"},
        {"a byte order mark alone", "\xEF\xBB\xBF", ""},
        {"a lone byte order mark line, then a date", "\xEF\xBB\xBF\r\n05-05", "0000-05-05"},
        {"half a byte order mark", "\xEF\xBB" "2027-01-01", ""},
        {"a NUL in a name", std::string("2027-01-01 a\0b\n2027-01-02", 26), "2027-01-01 2027-01-02"},
        {"a NUL in a date", std::string("2027-01\0-01\n2027-01-02", 22), "2027-01-02"},
    };
    for (const ListCase &c : cases) {
        ClearHolidayList(&list);
        ParseHolidayList(&list, c.text.data(), (DWORD)c.text.size());
        EXPECT_EQ(ListDates(&list), c.want) << c.label;
    }
}

// Distinct dates, one a line, 11 bytes each.
static std::string DateLines(int count, int firstYear)
{
    std::string text;
    for (int i = 0; i < count; i++) {
        char line[16];
        snprintf(line, sizeof line, "%04d-%02d-%02d\n", firstYear + i / 336, 1 + i / 28 % 12, 1 + i % 28);
        text += line;
    }
    return text;
}

// Filler comment lines of 100 bytes up to length bytes.
static std::string Filler(size_t length)
{
    std::string text;
    while (text.size() + 100 <= length)
        text += "#" + std::string(98, '.') + "\n";
    text += std::string(length - text.size(), '\n');
    return text;
}

TEST(HolidayList, EntryLimitKeepsTheFirst4096OverAllSources)
{
    ClearHolidayList(&list);
    std::string text = DateLines(5000, 2000);
    ASSERT_LT(text.size(), (size_t)HolidayListByteLimit);
    EXPECT_EQ(ParseHolidayList(&list, text.data(), (DWORD)text.size()), HolidayListCapacity);
    EXPECT_EQ(list.count, HolidayListCapacity);
    EXPECT_EQ(ListDates(&list).substr(0, 10), "2000-01-01");
    // The 4096th line's date is the last kept.
    std::string last = text.substr(11 * (HolidayListCapacity - 1), 10);
    EXPECT_EQ(ListDates(&list).substr(11 * (HolidayListCapacity - 1)), last);
    EXPECT_EQ(ParseHolidayList(&list, "2027-01-01\n", 11), 0) << "a further source adds nothing";
}

TEST(HolidayList, ByteLimitDropsTheLineItCuts)
{
    struct ByteCase {
        const char *label;
        std::string text;
        const char *want;
    };
    std::string upToLimit = Filler(HolidayListByteLimit - 10);
    const ByteCase cases[] = {
        {"a date ending at the limit, the text ending there too", upToLimit + "2027-06-01", "2027-06-01"},
        {"a date ending at the limit, cut from its next byte", upToLimit + "2027-06-012", ""},
        {"a date ending at the limit, its line end just past it", upToLimit + "2027-06-01\n", "2027-06-01"},
        {"a date past the limit", upToLimit + "\n\n2027-06-01\n", ""},
        {"a date cut in half", Filler(HolidayListByteLimit - 5) + "2027-06-01\n", ""},
        {"10 MB: a date early, a date late",
         "2027-06-01\n" + Filler(5000000) + "2027-06-02\n" + Filler(5000000), "2027-06-01"},
    };
    for (const ByteCase &c : cases) {
        ClearHolidayList(&list);
        ParseHolidayList(&list, c.text.data(), (DWORD)c.text.size());
        EXPECT_EQ(ListDates(&list), c.want) << c.label;
        EXPECT_LE(list.bytesRead, (DWORD)HolidayListByteLimit) << c.label;
    }
}

TEST(HolidayList, LongLines)
{
    // Under the limit a long name costs nothing and the next line counts.
    std::string longName = "2027-03-03 " + std::string(60000, 'x') + "\n2027-03-04\n";
    ClearHolidayList(&list);
    ParseHolidayList(&list, longName.data(), (DWORD)longName.size());
    EXPECT_EQ(ListDates(&list), "2027-03-03 2027-03-04");
    // A line that runs past the limit: cut, so not taken, and nothing after
    // it is read.
    std::string huge = "2027-03-03 " + std::string(HolidayListByteLimit, 'x') + "\n2027-03-04\n";
    ClearHolidayList(&list);
    ParseHolidayList(&list, huge.data(), (DWORD)huge.size());
    EXPECT_EQ(ListDates(&list), "");
    std::string hugeDigits(100000, '2');
    ClearHolidayList(&list);
    ParseHolidayList(&list, hugeDigits.data(), (DWORD)hugeDigits.size());
    EXPECT_EQ(list.count, 0);
}

TEST(HolidayList, NullAndEmptyTexts)
{
    ClearHolidayList(&list);
    EXPECT_EQ(ParseHolidayList(&list, 0, 0), 0);
    EXPECT_EQ(ParseHolidayList(&list, 0, 10), 0);
    EXPECT_EQ(ParseHolidayList(0, "2027-01-01", 10), 0);
    EXPECT_EQ(ParseHolidayList(&list, "", 0), 0);
    EXPECT_EQ(list.count, 0);
}

// ---- files and sources ----

class HolidayFiles : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override
    {
        folder = MakeTempFolder("holidays");
        ClearHolidayList(&list);
    }
    void TearDown() override { RemoveFolder(folder); }
    std::string Write(const char *name, const std::string &text)
    {
        std::string path = folder + name;
        EXPECT_TRUE(WriteFileBytes(path, text.data(), text.size())) << path;
        return path;
    }
};

TEST_F(HolidayFiles, ReadsAFileAndRefusesWhatIsNone)
{
    std::string path = Write("de.txt", "\xEF\xBB\xBF# Germany\r\n2027-10-03 Tag der Deutschen Einheit\r\n12-25\r\n");
    EXPECT_EQ(ReadHolidayListFile(&list, path.c_str()), 1);
    EXPECT_EQ(ListDates(&list), "2027-10-03 0000-12-25");

    std::string empty = Write("empty.txt", "");
    CreateDirectoryA((folder + "sub").c_str(), 0);
    struct Refused {
        const char *label;
        std::string path;
        int want;
    };
    const Refused cases[] = {
        {"an empty file is read", empty, 1},
        {"a folder", folder + "sub", 0},
        {"a folder with its backslash", folder + "sub\\", 0},
        {"a missing file", folder + "missing.txt", 0},
        {"a missing folder", folder + "nowhere\\x.txt", 0},
        {"an empty path", "", 0},
        {"the null device", "NUL", 0},
        {"the console", "CON", 0},
        {"a name of 300 bytes", folder + std::string(300, 'n') + ".txt", 0},
    };
    for (const Refused &c : cases) {
        ClearHolidayList(&list);
        EXPECT_EQ(ReadHolidayListFile(&list, c.path.c_str()), c.want) << c.label;
        EXPECT_EQ(list.count, 0) << c.label;
    }
    EXPECT_EQ(ReadHolidayListFile(&list, 0), 0);
    EXPECT_EQ(ReadHolidayListFile(0, path.c_str()), 0);
}

TEST_F(HolidayFiles, AFileLockedByAnotherCannotBeOpened)
{
    std::string path = Write("locked.txt", "2027-01-01\n");
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadHolidayListFile(&list, path.c_str()), 0);
    EXPECT_EQ(list.count, 0);
    CloseHandle(lock);
    EXPECT_EQ(ReadHolidayListFile(&list, path.c_str()), 1);
    EXPECT_EQ(list.count, 1);
}

TEST_F(HolidayFiles, FileLimitsMatchTheTextLimits)
{
    std::string upToLimit = Filler(HolidayListByteLimit - 10);
    struct FileCase {
        const char *label;
        std::string text;
        const char *want;
    };
    const FileCase cases[] = {
        {"ending at the limit", upToLimit + "2027-06-01", "2027-06-01"},
        {"cut at the limit", upToLimit + "2027-06-012", ""},
        {"its line end the first byte past the limit", upToLimit + "2027-06-01\r\n", "2027-06-01"},
        {"10 MB", "2027-06-01\n" + Filler(5000000) + "2027-06-02\n" + Filler(5000000), "2027-06-01"},
        {"a line past the limit", "2027-03-03 " + std::string(HolidayListByteLimit, 'x') + "\n2027-03-04\n", ""},
    };
    for (const FileCase &c : cases) {
        ClearHolidayList(&list);
        std::string path = Write("limit.txt", c.text);
        EXPECT_EQ(ReadHolidayListFile(&list, path.c_str()), 1) << c.label;
        EXPECT_EQ(ListDates(&list), c.want) << c.label;
    }
    // 5,000 entries from a file: the first 4,096.
    ClearHolidayList(&list);
    std::string path = Write("many.txt", DateLines(5000, 2000));
    EXPECT_EQ(ReadHolidayListFile(&list, path.c_str()), 1);
    EXPECT_EQ(list.count, HolidayListCapacity);
}

// Two files of over half the limit each: the second is read up to the
// limit over both.
TEST_F(HolidayFiles, TheByteLimitCountsOverAllFiles)
{
    const size_t half = HolidayListByteLimit / 2 + 100000;
    std::string first = Write("first.txt", "2027-01-01\n" + Filler(half));
    std::string second = Write("second.txt", "2027-02-01\n" + Filler(half) + "2027-02-02\n");
    EXPECT_EQ(ReadHolidayListFile(&list, first.c_str()), 1);
    EXPECT_EQ(ReadHolidayListFile(&list, second.c_str()), 1);
    EXPECT_EQ(ListDates(&list), "2027-01-01 2027-02-01");
    EXPECT_EQ(list.bytesRead, (DWORD)HolidayListByteLimit);
}

// A page's list keeps only the dates that can fall in its month, so a list
// of more dates than the capacity still gives the page all of its own,
// wherever they stand; the report counts every dated line and tells a cut.
TEST_F(HolidayFiles, APageKeepsItsOwnDatesPastTheCapacity)
{
    std::string text = DateLines(5000, 2000) + "2027-07-19\n07-20\n2026-07-21\n";
    Write("many.txt", text);
    std::string huge = "07-01\n" + Filler(HolidayListByteLimit) + "07-02\n";
    Write("huge.txt", huge);
    struct Case {
        const char *label;
        const char *sources;
        int year, month;
        DWORD mask;
        int dates, cut;
    } cases[] = {
        // Unfiltered, as listings read it, the list holds more than is kept.
        {"July 2027 after 5,000 dates", "many.txt", 2027, 7, (1u << 18) | (1u << 19), 5003,
         ListCutByEntries},
        {"July 2026", "many.txt", 2026, 7, (1u << 19) | (1u << 20), 5003, ListCutByEntries},
        {"a list past the byte limit", "huge.txt", 2027, 7, 1u, 1, ListCutByBytes},
    };
    for (const Case &c : cases) {
        LoadMonthHolidaySources(&list, c.sources, folder.c_str(), c.year, c.month);
        EXPECT_EQ(c.mask, MonthHolidayMask(&list, c.year, c.month)) << c.label;
        HolidaySourceReport report = {};
        int seen = 0;
        LoadHolidaySourcesReported(&list, c.sources, folder.c_str(), &report, 1, &seen);
        EXPECT_EQ(c.dates, report.dates) << c.label;
        EXPECT_EQ(c.cut, report.cut) << c.label;
    }
}

struct SourceCase {
    const char *label;
    std::string sources;
    int wantLoaded, wantJapanese;
    const char *wantDates;
};

TEST_F(HolidayFiles, SourcesOfAHolidaysValue)
{
    Write("a.txt", "2027-01-02\n");
    Write("b.txt", "12-24\n");
    CreateDirectoryA((folder + "sub").c_str(), 0);
    std::string other = MakeTempFolder("holidays_other");
    std::string full = other + "full.txt";
    ASSERT_TRUE(WriteFileBytes(full, "2027-03-03\n", 11));
    const SourceCase cases[] = {
        {"nothing", "", 0, 0, ""},
        {"jp", "jp", 1, 1, ""},
        {"JP in capitals", "JP", 1, 1, ""},
        {"blanks around", " \tjp , a.txt\t", 2, 1, "2027-01-02"},
        {"two files", "a.txt,b.txt", 2, 0, "2027-01-02 0000-12-24"},
        {"empty items", ",a.txt,,b.txt,", 2, 0, "2027-01-02 0000-12-24"},
        {"a missing file among others", "a.txt,missing.txt,jp", 2, 1, "2027-01-02"},
        {"a full path", full, 1, 0, "2027-03-03"},
        {"a folder", "sub", 0, 0, ""},
        {"jp with more letters is a file name", "jpx,japan", 0, 0, ""},
        {"a name of 300 bytes", "jp," + std::string(300, 'n'), 1, 1, ""},
        {"only commas and blanks", " , ,, ", 0, 0, ""},
    };
    for (const SourceCase &c : cases) {
        list.count = 99;   // Load starts from an empty list
        list.japanese = 1;
        EXPECT_EQ(LoadHolidaySources(&list, c.sources.c_str(), folder.c_str()), c.wantLoaded) << c.label;
        EXPECT_EQ(list.japanese, c.wantJapanese) << c.label;
        EXPECT_EQ(ListDates(&list), c.wantDates) << c.label;
    }
    EXPECT_EQ(LoadHolidaySources(&list, full.c_str(), 0), 1) << "a full path needs no folder";
    EXPECT_EQ(LoadHolidaySources(&list, 0, folder.c_str()), 0);
    EXPECT_EQ(LoadHolidaySources(0, "jp", folder.c_str()), 0);
    // A folder and name longer than a path can be.
    std::string deep = std::string(250, 'd') + "\\";
    EXPECT_EQ(LoadHolidaySources(&list, "a.txt", deep.c_str()), 0);
    RemoveFolder(other);
}

// ---- the month ----

struct MonthCase {
    const char *label;
    int year, month;
    DWORD want;
};

TEST(MonthHolidayMask, JapanAndListsTogether)
{
    ClearHolidayList(&list);
    const char text[] = "02-29 leap day\n2027-05-10 one day\n2028-05-11 another year\n12-31\n05-04 again\n";
    ParseHolidayList(&list, text, sizeof text - 1);
    const MonthCase withoutJapan[] = {
        {"every-year 29 February in a common year", 2027, 2, 0},
        {"in a leap year", 2028, 2, 1u << 28},
        {"a day of its own year", 2027, 5, (1u << 9) | (1u << 3)},
        {"and of another", 2028, 5, (1u << 10) | (1u << 3)},
        {"the 31st", 2027, 12, 1u << 30},
        {"no month 0", 2027, 0, 0},
        {"no month 13", 2027, 13, 0},
    };
    for (const MonthCase &c : withoutJapan)
        EXPECT_EQ(MonthHolidayMask(&list, c.year, c.month), c.want) << c.label;
    list.japanese = 1;
    // Golden Week 2027: 3, 4, 5 May, with the list's 10 May and 4 May.
    EXPECT_EQ(MonthHolidayMask(&list, 2027, 5), (1u << 2) | (1u << 3) | (1u << 4) | (1u << 9));
    EXPECT_EQ(MonthHolidayMask(&list, 2027, 2), JapaneseHolidayMask(2027, 2));
    EXPECT_EQ(MonthHolidayMask(&list, 1900, 5), 1u << 3) << "Japan's table ends; the list does not";
    EXPECT_EQ(MonthHolidayMask(0, 2027, 5), 0u);
}
