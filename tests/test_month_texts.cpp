// The month's texts as the cells get them: note lists (yearly, one-off,
// birthdays with the age turned), holiday lists' names, the built-in
// Japanese names, and what bad bytes and sizes become.
#include "dates/full_path.h"
#include "dates/month_texts.h"
#include "dates/week_numbers.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

struct MonthTextsBlock {
    MonthTexts *texts;
    MonthTextsBlock(int year, int month) : texts((MonthTexts *)malloc(sizeof(MonthTexts)))
    {
        ClearMonthTexts(texts, year, month);
    }
    ~MonthTextsBlock() { free(texts); }
};

std::wstring TextOf(const MonthTexts *texts, const MonthText *t)
{
    return std::wstring(texts->chars + t->offset, t->length);
}

// "day:text|day:text" of every text kept, in lettering order per day.
std::wstring Listing(const MonthTexts *texts)
{
    std::wstring out;
    for (int day = 1; day <= 31; day++) {
        const MonthText *found[64];
        int count = DayTexts(texts, day, found, 64);
        for (int i = 0; i < count; i++)
            out += (out.empty() ? L"" : L"|") + std::to_wstring(day) + L":" + TextOf(texts, found[i]);
    }
    return out;
}

}  // namespace

// Each line kind, the year's edges and the 29th of February: a yearly note
// or birthday on that day shows on the 28th in a common year.
TEST(NoteLists, LinesBecomeTheMonthsTexts)
{
    struct Case {
        const char *label;
        int year, month;
        std::string list;
        std::wstring want;
        int skipped;
    } cases[] = {
        {"yearly and one-off", 2027, 7, "07-04 Picnic\n2027-07-10 Dentist\n2026-07-11 gone\n",
         L"4:Picnic|10:Dentist", 0},
        {"birthday with the age", 2027, 7, "07-04 *1950 Grandma\n", L"4:Grandma 77", 0},
        {"birth year: no age yet", 1950, 7, "07-04 *1950 Grandma\n", L"4:Grandma", 0},
        {"before the birth: nothing", 1949, 7, "07-04 *1950 Grandma\n", L"", 0},
        {"29 February in a common year", 2027, 2, "02-29 *2000 Leap\n02-29 Yearly\n",
         L"28:Leap 27|28:Yearly", 0},
        {"29 February in a leap year", 2028, 2, "02-29 *2000 Leap\n", L"29:Leap 28", 0},
        {"December's last and January's first", 2027, 12, "12-31 *1999 Eve\n01-01 New\n",
         L"31:Eve 28", 0},
        {"January's first", 2028, 1, "12-31 Eve\n01-01 *2027 Baby\n", L"1:Baby 1", 0},
        {"CRLF, BOM, blanks, comments", 2027, 7,
         "\xEF\xBB\xBF  07-01   one  \r\n# 07-02 no\r\n; 07-03 no\r\n\r\n07-05\ttab\r\n",
         L"1:one|5:tab", 0},
        {"malformed lines are skipped and counted", 2027, 7,
         "7-4 a\n07-32 b\n2027-7-04 c\n07-04-1 d\n07-04\nhello\n", L"", 6},
        {"a date ends at any byte but a digit or '-'", 2027, 7, "07-04x d\n", L"4:x d", 0},
        {"a star that is no year is text", 2027, 7, "07-04 *19 x\n", L"4:*19 x", 0},
        {"UTF-8 kept, bad bytes become U+FFFD", 2027, 7,
         "07-01 Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\n07-02 a\xFF" "b\xC3(\xE2\x82\n07-03 \xF0\x9F\x8E\x82!\n",
         L"1:Za\u017C\u00F3\u0142\u0107|2:a\uFFFDb\uFFFD(\uFFFD|3:\U0001F382!", 0},
        {"NUL and controls", 2027, 7, std::string("07-01 a\0b\x01" "c\n", 12), L"1:a\uFFFDb c", 0},
    };
    for (const Case &c : cases) {
        MonthTextsBlock block(c.year, c.month);
        int skipped = 0;
        ParseMonthTexts(block.texts, c.list.data(), (DWORD)c.list.size(), 0, &skipped);
        EXPECT_EQ(c.want, Listing(block.texts)) << c.label;
        EXPECT_EQ(c.skipped, skipped) << c.label;
    }
}

// Sizes past every limit: a line of 60,000 characters keeps its first
// MaxNoteLength; lines of other months cost nothing however many there are
// (4,097 of them, then July's); a line that the byte limit cuts is dropped
// with all after it.
TEST(NoteLists, LimitsHold)
{
    MonthTextsBlock a(2027, 7);
    std::string long60 = "07-01 " + std::string(60000, 'x') + "\n07-02 after\n";
    ParseMonthTexts(a.texts, long60.data(), (DWORD)long60.size(), 0, NULL);
    EXPECT_EQ(L"1:" + std::wstring(MaxNoteLength, L'x') + L"|2:after", Listing(a.texts));

    MonthTextsBlock b(2027, 7);
    std::string many;
    for (int i = 0; i < 4097; i++)
        many += i == 4096 ? "07-09 last\n" : "01-01 n\n";
    ParseMonthTexts(b.texts, many.data(), (DWORD)many.size(), 0, NULL);
    EXPECT_EQ(L"9:last", Listing(b.texts)) << "the 4,097th entry is July's own";

    MonthTextsBlock c(2027, 7);
    std::string big(HolidayListByteLimit + 5000, '#');
    big[HolidayListByteLimit - 6] = '\n';
    big += "\n07-09 past the bytes\n";
    ParseMonthTexts(c.texts, big.data(), (DWORD)big.size(), 0, NULL);
    EXPECT_EQ(L"", Listing(c.texts));
}

// A family calendar over eight years in date order, some 2,900 events in
// over 100 KiB: each month keeps its own lines wherever they stand in the list,
// the birthday on the last line included, and a list past the byte limit
// is reported cut.
class NoteListFiles : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "kv-notes-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), NULL);
    }
    void TearDown() override
    {
        for (const char *name : {"family.txt", "huge.txt"})
            DeleteFileA((folder + name).c_str());
        RemoveDirectoryA(folder.c_str());
    }
    void Write(const char *name, const std::string &text)
    {
        HANDLE file = CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD put = 0;
        WriteFile(file, text.data(), (DWORD)text.size(), &put, NULL);
        CloseHandle(file);
        ASSERT_EQ(put, text.size());
    }
};

TEST_F(NoteListFiles, EveryMonthKeepsItsOwnLines)
{
    std::string family;
    for (int year = 2022; year <= 2029; year++)
        for (int month = 1; month <= 12; month++)
            for (int day = 1; day <= 30; day++) {
                if (month == 2 && day > 28)
                    break;
                char line[96];
                snprintf(line, sizeof line, "%04d-%02d-%02d Event of the %d. day of %04d-%02d\n", year,
                         month, day, day, year, month);
                family += line;
            }
    family += "07-20 *1990 Anna\n";
    ASSERT_GT(family.size(), (size_t)(72 * 1024));
    Write("family.txt", family);
    struct Case {
        const char *label;
        int year, month;
        int texts;
        const wchar_t *last;   // of day 20
    } cases[] = {
        {"January 2027", 2027, 1, 30, L"Event of the 20. day of 2027-01"},
        {"July 2027: its notes and the birthday", 2027, 7, 31, L"Anna 37"},
        {"December 2029, the list's last month", 2029, 12, 30, L"Event of the 20. day of 2029-12"},
        {"July 2031, past the dated lines", 2031, 7, 1, L"Anna 41"},
    };
    for (const Case &c : cases) {
        MonthTextsBlock block(c.year, c.month);
        NoteSourceReport report = {};
        int seen = 0;
        EXPECT_EQ(1, LoadMonthTexts(block.texts, "family.txt", folder.c_str(), 0, 0, &report, 1, &seen))
            << c.label;
        EXPECT_EQ(c.texts, block.texts->count) << c.label << ": texts of the month";
        const MonthText *found[64];
        int day20 = DayTexts(block.texts, 20, found, 64);
        ASSERT_GT(day20, 0) << c.label;
        EXPECT_EQ(std::wstring(c.last), TextOf(block.texts, found[day20 - 1])) << c.label;
        EXPECT_EQ(ListWhole, report.cut) << c.label;
        EXPECT_EQ(family.size(), report.bytes) << c.label;
    }
}

TEST_F(NoteListFiles, AListPastTheByteLimitIsReportedCut)
{
    std::string huge = "07-01 first\n";
    while (huge.size() < (size_t)HolidayListByteLimit + 100)
        huge += "# " + std::string(97, '.') + "\n";
    huge += "07-02 past the limit\n";
    Write("huge.txt", huge);
    MonthTextsBlock block(2027, 7);
    NoteSourceReport report = {};
    int seen = 0;
    LoadMonthTexts(block.texts, "huge.txt", folder.c_str(), 0, 0, &report, 1, &seen);
    EXPECT_EQ(L"1:first", Listing(block.texts));
    EXPECT_EQ(ListCutByBytes, report.cut) << "got " << report.cut;
    EXPECT_EQ((DWORD)HolidayListByteLimit, report.bytes);
}

// Holiday lists: the text after the date is the day's name; a line without
// one is a holiday all the same but has no name; names come before notes.
TEST(HolidayNames, ListTextIsTheName)
{
    MonthTextsBlock block(2027, 8);
    std::string holidays = "2027-08-02 Civic Holiday\n08-20\n02-29 never in August\n";
    std::string notes = "08-02 *2000 Sam\n";
    ParseMonthTexts(block.texts, notes.data(), (DWORD)notes.size(), 0, NULL);
    EXPECT_EQ(3, ParseMonthTexts(block.texts, holidays.data(), (DWORD)holidays.size(), 1, NULL));
    EXPECT_EQ(L"2:Civic Holiday|2:Sam 27", Listing(block.texts));
}

// The built-in holidays' names in both languages, the two made days off
// among them.
TEST(HolidayNames, JapaneseNamesInBothLanguages)
{
    struct Case {
        int year, month, day;
        const wchar_t *english, *japanese;
    } cases[] = {
        {2027, 1, 1, L"New Year's Day", L"元日"},
        {2027, 9, 20, L"Respect for the Aged Day", L"敬老の日"},
        {2027, 9, 23, L"Autumnal Equinox Day", L"秋分の日"},
        {2026, 9, 22, L"Citizens' Holiday", L"国民の休日"},
        {2027, 3, 22, L"Substitute Holiday", L"振替休日"},
        {1988, 4, 29, L"Emperor's Birthday", L"天皇誕生日"},
        {2000, 4, 29, L"Greenery Day", L"みどりの日"},
        {2027, 4, 29, L"Showa Day", L"昭和の日"},
        {2027, 10, 11, L"Sports Day", L"スポーツの日"},
        {2019, 5, 1, L"Accession Day", L"天皇の即位の日"},
    };
    for (const Case &c : cases) {
        const wchar_t *english = JapaneseHolidayName(c.year, c.month, c.day, 0);
        const wchar_t *japanese = JapaneseHolidayName(c.year, c.month, c.day, 1);
        std::string label = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                            std::to_string(c.day);
        ASSERT_TRUE(english && japanese) << label;
        EXPECT_EQ(std::wstring(c.english), english) << label;
        EXPECT_EQ(std::wstring(c.japanese), japanese) << label;
    }
    EXPECT_TRUE(JapaneseHolidayName(2027, 7, 20, 0) == NULL) << "not a holiday";

    MonthTextsBlock block(2027, 9);
    EXPECT_EQ(1, LoadMonthTexts(block.texts, "jp", "", 1, 0, NULL, 0, NULL));
    EXPECT_EQ(L"20:Respect for the Aged Day|23:Autumnal Equinox Day", Listing(block.texts));
}

// A row's week number for years whose 1 January falls on each weekday:
// January's first row and December's last, Monday first (ISO 8601) and
// Sunday first (the week of 1 January is week 1).
TEST(WeekNumbers, FirstAndLastRows)
{
    struct Case {
        int year, firstDay;
        int januaryFirstRow, decemberLastRow;
    } cases[] = {
        {2023, 1, 52, 52},  // 1 January a Sunday
        {2024, 1, 1, 1},    // Monday
        {2019, 1, 1, 1},    // Tuesday
        {2020, 1, 1, 53},   // Wednesday
        {2015, 1, 1, 53},   // Thursday
        {2021, 1, 53, 52},  // Friday
        {2022, 1, 52, 52},  // Saturday
        {2023, 0, 1, 1},
        {2024, 0, 1, 1},
        {2022, 0, 1, 53},
        {2027, 0, 1, 1},
    };
    for (const Case &c : cases) {
        int januaryColumn = (DayNumber(c.year, 1, 1) + 3 - c.firstDay + 7 * 1000) % 7;
        int decemberColumn = (DayNumber(c.year, 12, 1) + 3 - c.firstDay + 7 * 1000) % 7;
        int lastRow = (decemberColumn + 31 - 1) / 7;
        std::string label = std::to_string(c.year) + (c.firstDay ? " Monday" : " Sunday");
        EXPECT_EQ(c.januaryFirstRow, RowWeekNumber(c.year, 1, januaryColumn, 0, c.firstDay))
            << label;
        EXPECT_EQ(c.decemberLastRow, RowWeekNumber(c.year, 12, decemberColumn, lastRow, c.firstDay))
            << label;
    }
}

// The one test both list readers share for a source named by its full path.
TEST(ListPaths, FullPathsAreToldFromRelativeNames)
{
    struct Case {
        const char *name;
        int length, want;
    };
    const Case cases[] = {
        {"C:\\notes.txt", 12, 1}, {"c:notes.txt", 11, 1}, {"\\\\server\\n.txt", 14, 1},
        {"\\notes.txt", 10, 1},   {"/notes.txt", 10, 1},  {"notes.txt", 9, 0},
        {"sub\\notes.txt", 13, 0}, {"C:", 1, 0},          {"x", 1, 0},
        {"", 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsFullPath(c.name, c.length), c.want) << c.name << " (" << c.length << ")";
}
