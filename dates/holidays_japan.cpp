// Japan's national holidays, from the National Holidays Act of 20 July 1948
// and its amendments, to 2099. The holidays themselves are a table of rows,
// each with the years it held; the two rules that make further days off (the
// substitute holiday and the citizens' holiday between two holidays) run over
// the table's days afterwards, with the dates they came into force as data.
// The easy thing to get wrong is the month's edges: a holiday at the end of
// one month can make a day off in the next (30 April 2019 lies between two
// holidays of two months), so the rules see a week on either side.
#include "dates/holidays.h"
#include "dates/calendar_math.h"

enum HolidayKind {
    HolidayFixed,       // month, day
    HolidayMonday,      // month, the day'th Monday of it
    HolidayEquinox,     // month 3 or 9: the equinox day by the formula below
    HolidayOneOff       // month, day of one year, by an act of its own
};

// A row that is not national is a day off that the two rules do not count
// (the one-off days before 2019; the acts of 2019 made theirs national
// holidays, so 30 April and 2 May 2019 lie between two holidays).
struct HolidayRow {
    BYTE kind;
    BYTE month;
    BYTE day;
    BYTE national;
    WORD firstYear;
    WORD lastYear;
};

// {kind, month, day, national, first year, last year}
static const HolidayRow holidayRows[] = {
    {HolidayFixed, 1, 1, 1, 1949, 2099},      // New Year's Day
    {HolidayFixed, 1, 15, 1, 1949, 1999},     // Coming of Age Day ...
    {HolidayMonday, 1, 2, 1, 2000, 2099},     // ... second Monday from the 1998 amendment
    {HolidayFixed, 2, 11, 1, 1967, 2099},     // National Foundation Day (1966 amendment, set by order)
    {HolidayFixed, 2, 23, 1, 2020, 2099},     // Emperor's Birthday (Reiwa)
    {HolidayEquinox, 3, 0, 1, 1949, 2099},    // Vernal Equinox Day
    {HolidayFixed, 4, 29, 1, 1949, 2099},     // Emperor's Birthday to 1988, Greenery Day, Showa Day from 2007
    {HolidayFixed, 5, 3, 1, 1949, 2099},      // Constitution Memorial Day
    {HolidayFixed, 5, 4, 1, 2007, 2099},      // Greenery Day (moved from 29 April by the 2005 amendment)
    {HolidayFixed, 5, 5, 1, 1949, 2099},      // Children's Day
    {HolidayFixed, 7, 20, 1, 1996, 2002},     // Marine Day (1995 amendment) ...
    {HolidayMonday, 7, 3, 1, 2003, 2019},     // ... third Monday from the 2001 amendment
    {HolidayFixed, 7, 23, 1, 2020, 2020},     //     moved for the Tokyo Games
    {HolidayFixed, 7, 22, 1, 2021, 2021},     //     moved again when the Games were put off
    {HolidayMonday, 7, 3, 1, 2022, 2099},
    {HolidayFixed, 8, 11, 1, 2016, 2019},     // Mountain Day (2014 amendment) ...
    {HolidayFixed, 8, 10, 1, 2020, 2020},     //     the Games
    {HolidayFixed, 8, 8, 1, 2021, 2021},      //     the Games, put off
    {HolidayFixed, 8, 11, 1, 2022, 2099},
    {HolidayFixed, 9, 15, 1, 1966, 2002},     // Respect for the Aged Day (1966 amendment) ...
    {HolidayMonday, 9, 3, 1, 2003, 2099},     // ... third Monday from the 2001 amendment
    {HolidayEquinox, 9, 0, 1, 1948, 2099},    // Autumnal Equinox Day (the Act's first holiday, 1948)
    {HolidayFixed, 10, 10, 1, 1966, 1999},    // Sports Day (1966 amendment) ...
    {HolidayMonday, 10, 2, 1, 2000, 2019},    // ... second Monday from the 1998 amendment
    {HolidayFixed, 7, 24, 1, 2020, 2020},     //     the Games
    {HolidayFixed, 7, 23, 1, 2021, 2021},     //     the Games, put off
    {HolidayMonday, 10, 2, 1, 2022, 2099},
    {HolidayFixed, 11, 3, 1, 1948, 2099},     // Culture Day
    {HolidayFixed, 11, 23, 1, 1948, 2099},    // Labour Thanksgiving Day
    {HolidayFixed, 12, 23, 1, 1989, 2018},    // Emperor's Birthday (Heisei)
    {HolidayOneOff, 4, 10, 0, 1959, 1959},    // wedding of Crown Prince Akihito
    {HolidayOneOff, 2, 24, 0, 1989, 1989},    // funeral of Emperor Showa
    {HolidayOneOff, 11, 12, 0, 1990, 1990},   // enthronement ceremony
    {HolidayOneOff, 6, 9, 0, 1993, 1993},     // wedding of Crown Prince Naruhito
    {HolidayOneOff, 5, 1, 1, 2019, 2019},     // accession of the Emperor
    {HolidayOneOff, 10, 22, 1, 2019, 2019},   // enthronement ceremony
};

// Each row's name, in Japanese and in its usual English form; the rows
// whose name changed over the years carry the later names below.
struct HolidayName {
    const wchar_t *japanese;
    const wchar_t *english;
};

static const HolidayName holidayNames[] = {
    {L"元日", L"New Year's Day"},
    {L"成人の日", L"Coming of Age Day"},
    {L"成人の日", L"Coming of Age Day"},
    {L"建国記念の日", L"National Foundation Day"},
    {L"天皇誕生日", L"Emperor's Birthday"},
    {L"春分の日", L"Vernal Equinox Day"},
    {L"昭和の日", L"Showa Day"},
    {L"憲法記念日", L"Constitution Memorial Day"},
    {L"みどりの日", L"Greenery Day"},
    {L"こどもの日", L"Children's Day"},
    {L"海の日", L"Marine Day"},
    {L"海の日", L"Marine Day"},
    {L"海の日", L"Marine Day"},
    {L"海の日", L"Marine Day"},
    {L"海の日", L"Marine Day"},
    {L"山の日", L"Mountain Day"},
    {L"山の日", L"Mountain Day"},
    {L"山の日", L"Mountain Day"},
    {L"山の日", L"Mountain Day"},
    {L"敬老の日", L"Respect for the Aged Day"},
    {L"敬老の日", L"Respect for the Aged Day"},
    {L"秋分の日", L"Autumnal Equinox Day"},
    {L"体育の日", L"Health and Sports Day"},
    {L"体育の日", L"Health and Sports Day"},
    {L"スポーツの日", L"Sports Day"},
    {L"スポーツの日", L"Sports Day"},
    {L"スポーツの日", L"Sports Day"},
    {L"文化の日", L"Culture Day"},
    {L"勤労感謝の日", L"Labour Thanksgiving Day"},
    {L"天皇誕生日", L"Emperor's Birthday"},
    {L"皇太子明仁親王の結婚の儀", L"Crown Prince Akihito's Wedding"},
    {L"昭和天皇の大喪の礼", L"Funeral of Emperor Showa"},
    {L"即位礼正殿の儀", L"Enthronement Ceremony"},
    {L"皇太子徳仁親王の結婚の儀", L"Crown Prince Naruhito's Wedding"},
    {L"天皇の即位の日", L"Accession Day"},
    {L"即位礼正殿の儀", L"Enthronement Ceremony"},
};
static_assert(sizeof holidayNames / sizeof holidayNames[0] ==
                  sizeof holidayRows / sizeof holidayRows[0],
              "a name for every row");

// 29 April's names over the years.
static const HolidayName emperorsBirthdayShowa = {L"天皇誕生日", L"Emperor's Birthday"};
static const HolidayName greeneryDay = {L"みどりの日", L"Greenery Day"};
static const HolidayName substituteHoliday = {L"振替休日", L"Substitute Holiday"};
static const HolidayName citizensHoliday = {L"国民の休日", L"Citizens' Holiday"};

// The equinox day: int(base + 0.242194 (y - 1980) - int((y - leapYear) / 4)),
// in millionths of a day so that no rounding of doubles can move a day; C's
// division truncates towards zero as the formula's int does.
struct EquinoxPeriod {
    WORD firstYear;
    WORD lastYear;
    int vernal;
    int autumnal;
    int leapYear;
};

static const EquinoxPeriod equinoxPeriods[] = {
    {1900, 1979, 20835700, 23258800, 1983},
    {1980, 2099, 20843100, 23248800, 1980},
};

enum SubstituteRule {
    SubstituteNone,
    SubstituteMonday,       // the day after a Sunday holiday
    SubstituteNextFree      // the first day after it that is not a national holiday
};

enum CitizensRule {
    CitizensNone,
    CitizensNotSunday,      // a day between two national holidays, unless a Sunday
    CitizensAnyDay          // a day between two national holidays
};

// The rules as they came into force, each until the next row; the date is
// that of the Sunday holiday (substitute) or of the day between (citizens').
struct RestRuleEra {
    DWORD from;             // yyyymmdd
    BYTE substitute;
    BYTE citizens;
};

static const RestRuleEra restRuleEras[] = {
    {19480720, SubstituteNone, CitizensNone},           // the Act
    {19730412, SubstituteMonday, CitizensNone},         // 1973 amendment
    {19851227, SubstituteMonday, CitizensNotSunday},    // 1985 amendment
    {20070101, SubstituteNextFree, CitizensAnyDay},     // 2005 amendment
};

enum {
    FirstHolidayYear = 1948,
    LastHolidayYear = 2099,
    WindowMargin = 7,                       // days seen on either side of the month
    WindowDays = 31 + 2 * WindowMargin
};

static int EquinoxDay(int year, int month)
{
    for (const EquinoxPeriod &p : equinoxPeriods) {
        if (year < p.firstYear || year > p.lastYear)
            continue;
        int base = month == 3 ? p.vernal : p.autumnal;
        return (base + 242194 * (year - 1980) - 1000000 * ((year - p.leapYear) / 4)) / 1000000;
    }
    return 0;
}

static int RowDay(const HolidayRow &row, int year)
{
    switch (row.kind) {
    case HolidayFixed:
    case HolidayOneOff:
        return row.day;
    case HolidayMonday: {
        int firstMonday = 1 + (8 - GregorianWeekday(year, row.month, 1)) % 7;
        return firstMonday + 7 * (row.day - 1);
    }
    case HolidayEquinox:
        return EquinoxDay(year, row.month);
    }
    return 0;
}

// The table's days of one month: national holidays and, apart, the days off
// under acts of their own.
static void TableMasks(int year, int month, DWORD *national, DWORD *other)
{
    *national = 0;
    *other = 0;
    for (const HolidayRow &row : holidayRows) {
        if (row.month != month || year < row.firstYear || year > row.lastYear)
            continue;
        int day = RowDay(row, year);
        if (day < 1 || day > 31)
            continue;
        if (row.national)
            *national |= 1u << (day - 1);
        else
            *other |= 1u << (day - 1);
    }
}

static const RestRuleEra *RuleEraOn(DWORD date)
{
    const RestRuleEra *era = 0;
    for (const RestRuleEra &e : restRuleEras) {
        if (date >= e.from)
            era = &e;
    }
    return era;
}

// The days around one month, one entry a day: the month itself from index
// WindowMargin, a week of each neighbour on either side.
struct HolidayWindow {
    int count;
    DWORD date[WindowDays];     // yyyymmdd
    BYTE weekday[WindowDays];
    BYTE national[WindowDays];
    BYTE off[WindowDays];
};

static void AddWindowDays(HolidayWindow *w, int year, int month, int firstDay, int lastDay)
{
    DWORD national, other;
    TableMasks(year, month, &national, &other);
    for (int day = firstDay; day <= lastDay; day++) {
        int i = w->count++;
        w->date[i] = (DWORD)(year * 10000 + month * 100 + day);
        w->weekday[i] = (BYTE)GregorianWeekday(year, month, day);
        w->national[i] = (national >> (day - 1)) & 1;
        w->off[i] = w->national[i] | ((other >> (day - 1)) & 1);
    }
}

static void FillHolidayWindow(HolidayWindow *w, int year, int month)
{
    int prevYear = month == 1 ? year - 1 : year, prevMonth = month == 1 ? 12 : month - 1;
    int nextYear = month == 12 ? year + 1 : year, nextMonth = month == 12 ? 1 : month + 1;
    int prevLength = MonthLength(prevYear, prevMonth);
    w->count = 0;
    AddWindowDays(w, prevYear, prevMonth, prevLength - WindowMargin + 1, prevLength);
    AddWindowDays(w, year, month, 1, MonthLength(year, month));
    AddWindowDays(w, nextYear, nextMonth, 1, WindowMargin);
}

static void ApplySubstituteRule(HolidayWindow *w)
{
    for (int i = 0; i < w->count; i++) {
        if (!w->national[i] || w->weekday[i] != 0)
            continue;
        const RestRuleEra *era = RuleEraOn(w->date[i]);
        int j = i + 1;
        if (!era || era->substitute == SubstituteNone)
            continue;
        if (era->substitute == SubstituteNextFree) {
            while (j < w->count && w->national[j])
                j++;
        }
        if (j < w->count)
            w->off[j] = 1;
    }
}

// A day off already (a substitute holiday) stays one whatever this rule says,
// so the 1985 text's exclusion of substitute days needs no test here.
static void ApplyCitizensRule(HolidayWindow *w)
{
    for (int i = 1; i + 1 < w->count; i++) {
        if (w->national[i] || !w->national[i - 1] || !w->national[i + 1])
            continue;
        const RestRuleEra *era = RuleEraOn(w->date[i]);
        if (!era || era->citizens == CitizensNone)
            continue;
        if (era->citizens == CitizensNotSunday && w->weekday[i] == 0)
            continue;
        w->off[i] = 1;
    }
}

DWORD JapaneseHolidayMask(int year, int month)
{
    if (year < FirstHolidayYear || year > LastHolidayYear || month < 1 || month > 12)
        return 0;
    HolidayWindow w;
    FillHolidayWindow(&w, year, month);
    ApplySubstituteRule(&w);
    ApplyCitizensRule(&w);
    DWORD mask = 0;
    int length = MonthLength(year, month);
    for (int day = 1; day <= length; day++) {
        if (w.off[WindowMargin + day - 1])
            mask |= 1u << (day - 1);
    }
    return mask;
}

DWORD JapaneseTableMask(int year, int month)
{
    if (year < FirstHolidayYear || year > LastHolidayYear || month < 1 || month > 12)
        return 0;
    DWORD national, other;
    TableMasks(year, month, &national, &other);
    return national | other;
}

// Whether a day, which may lie just outside its month, is a national
// holiday of the table.
static int IsNationalTableDay(int year, int month, int day)
{
    if (day < 1) {
        month = month == 1 ? 12 : month - 1;
        year = month == 12 ? year - 1 : year;
        day += MonthLength(year, month);
    } else if (day > MonthLength(year, month)) {
        day -= MonthLength(year, month);
        year = month == 12 ? year + 1 : year;
        month = month == 12 ? 1 : month + 1;
    }
    DWORD national, other;
    TableMasks(year, month, &national, &other);
    return (national >> (day - 1)) & 1;
}

static const HolidayName *TableName(int year, int month, int day)
{
    for (int i = 0; i < (int)(sizeof holidayRows / sizeof holidayRows[0]); i++) {
        const HolidayRow &row = holidayRows[i];
        if (row.month != month || year < row.firstYear || year > row.lastYear ||
            RowDay(row, year) != day)
            continue;
        if (month == 4 && day == 29 && year < 1989)
            return &emperorsBirthdayShowa;
        if (month == 4 && day == 29 && year < 2007)
            return &greeneryDay;
        return &holidayNames[i];
    }
    return 0;
}

const wchar_t *JapaneseHolidayName(int year, int month, int day, int japanese)
{
    if (day < 1 || day > 31 || !((JapaneseHolidayMask(year, month) >> (day - 1)) & 1))
        return 0;
    const HolidayName *name = TableName(year, month, day);
    if (!name)
        name = IsNationalTableDay(year, month, day - 1) && IsNationalTableDay(year, month, day + 1)
                   ? &citizensHoliday
                   : &substituteHoliday;
    return japanese ? name->japanese : name->english;
}
