// Holiday lists: text files of dates, one a line, "YYYY-MM-DD" for one day
// or "MM-DD" for every year, the rest of the line a name, which the month's
// texts read on their own (month_texts.cpp) when names are asked for.
// The reader streams each file through a small line state, keeping only the
// first bytes of a line (the date and the byte after it), so neither a huge
// file nor a line of any length costs memory. Both limits, the bytes read
// and the entries kept, count over all the sources of one list together:
// the first 4 MiB of list bytes and the first 4,096 dates kept (a page's
// list keeps only its month's). A line counts when it ends within those
// bytes (its line end may be the first byte past them) or its file ends
// there; a line that the limit cuts is dropped.
#include "dates/holidays.h"
#include "dates/full_path.h"
#include "dates/calendar_math.h"

enum {
    ListFieldBytes = 11,        // "YYYY-MM-DD" and the byte that ends it
    ListChunkBytes = 4096
};

struct ListParser {
    HolidayList *list;
    int *skipped;               // lines with text but no date, when counted
    int dated;                  // lines that held a date, kept or not
    int overflow;               // dates to keep past the capacity
    int atStart;                // nothing fed yet: a byte order mark may come
    int leading;                // still in the line's leading blanks
    int length;                 // bytes kept in field
    char field[ListFieldBytes];
};

static int ReadDigits(const char *text, int count)
{
    int value = 0;
    for (int i = 0; i < count; i++) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The date of one line's first bytes, or 0 for a line that holds none: a
// date must be followed by the line's end or by a byte that cannot continue
// it (so "12-25-2027" is refused, not read as 25 December).
static int ParseListLine(const char *field, int length, HolidayDate *date)
{
    int year = 0, at = 0;
    if (length >= 5 && field[2] == '-') {
        at = 0;
    } else if (length >= 10 && field[4] == '-') {
        year = ReadDigits(field, 4);
        at = 5;
        if (year < 1)
            return 0;
    } else {
        return 0;
    }
    if (field[at + 2] != '-')
        return 0;
    int month = ReadDigits(field + at, 2), day = ReadDigits(field + at + 3, 2);
    int end = at + 5;
    if (end < length && ((field[end] >= '0' && field[end] <= '9') || field[end] == '-'))
        return 0;
    if (month < 1 || month > 12 || day < 1)
        return 0;
    if (day > (year ? MonthLength(year, month) : DaysInMonth[month] + (month == 2)))
        return 0;
    date->year = (WORD)year;
    date->month = (BYTE)month;
    date->day = (BYTE)day;
    return end;
}

int ParseListDate(const char *field, int length, HolidayDate *date)
{
    return field && date ? ParseListLine(field, length, date) : 0;
}

static void StartListParser(ListParser *p, HolidayList *list, int *skipped)
{
    p->list = list;
    p->skipped = skipped;
    p->dated = p->overflow = 0;
    p->atStart = 1;
    p->leading = 1;
    p->length = 0;
}

// Whether a page's list keeps the date: it can fall in the page's month.
static int KeepsDate(const HolidayList *list, const HolidayDate *date)
{
    return list->keepMonth == 0 ||
           (date->month == list->keepMonth && (date->year == 0 || date->year == list->keepYear));
}

static void EndListLine(ListParser *p)
{
    HolidayList *list = p->list;
    HolidayDate date;
    int parsed = ParseListLine(p->field, p->length, &date);
    p->dated += parsed != 0;
    if (parsed && KeepsDate(list, &date)) {
        if (list->count < HolidayListCapacity)
            list->dates[list->count++] = date;
        else
            p->overflow++;
    } else if (!parsed && p->skipped && p->length > 0 && p->field[0] != '#' &&
               p->field[0] != ';') {
        ++*p->skipped;
    }
    p->leading = 1;
    p->length = 0;
}

static void FeedListBytes(ListParser *p, const char *bytes, DWORD count)
{
    static const char byteOrderMark[3] = {'\xEF', '\xBB', '\xBF'};
    DWORD i = 0;
    if (p->atStart && count >= 3 && bytes[0] == byteOrderMark[0] && bytes[1] == byteOrderMark[1] &&
        bytes[2] == byteOrderMark[2])
        i = 3;
    if (count > 0)
        p->atStart = 0;
    for (; i < count; i++) {
        char c = bytes[i];
        if (c == '\n' || c == '\r') {
            EndListLine(p);
        } else if (p->leading && (c == ' ' || c == '\t')) {
            continue;
        } else {
            p->leading = 0;
            if (p->length < ListFieldBytes)
                p->field[p->length++] = c;
        }
    }
}

// The last line counts unless the byte limit cut it short; next is the
// first byte past the limit, or -1 when the text ended within it.
static void StopListParser(ListParser *p, int next)
{
    if (next < 0 || next == '\n' || next == '\r')
        EndListLine(p);
}

// How many of count bytes the byte limit still lets in.
static DWORD TakeListBytes(HolidayList *list, DWORD count)
{
    DWORD left = HolidayListByteLimit - list->bytesRead;
    if (count > left)
        count = left;
    list->bytesRead += count;
    return count;
}

void ClearHolidayList(HolidayList *list)
{
    list->japanese = 0;
    list->count = 0;
    list->bytesRead = 0;
    list->keepYear = list->keepMonth = 0;
}

int ParseHolidayList(HolidayList *list, const char *text, DWORD length)
{
    if (!list || (!text && length))
        return 0;
    int before = list->count;
    ListParser p;
    StartListParser(&p, list, NULL);
    DWORD taken = TakeListBytes(list, length);
    FeedListBytes(&p, text, taken);
    StopListParser(&p, taken < length ? (BYTE)text[taken] : -1);
    return list->count - before;
}

HANDLE OpenListFile(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// A folder, a missing file and a device all read as nothing. *dated and
// *cut (may be null): the lines that held a date, and whether a limit left
// some of the file unread or unkept.
static int ReadListFile(HolidayList *list, const char *path, int *skipped, int *dated, int *cut)
{
    if (!list || !path || !path[0])
        return 0;
    HANDLE file = OpenListFile(path);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    ListParser p;
    StartListParser(&p, list, skipped);
    char chunk[ListChunkBytes];
    int next = -1, stop = ListWhole;
    for (;;) {
        // One byte past the limit tells a line that ends there from one cut.
        DWORD left = HolidayListByteLimit - list->bytesRead;
        DWORD wanted = left < sizeof chunk ? left + 1 : sizeof chunk;
        DWORD got = 0;
        if (!ReadFile(file, chunk, wanted, &got, 0) || got == 0)
            break;
        DWORD taken = TakeListBytes(list, got);
        FeedListBytes(&p, chunk, taken);
        if (taken < got) {
            next = (BYTE)chunk[taken];
            stop = ListCutByBytes;
            break;
        }
    }
    StopListParser(&p, next);
    CloseHandle(file);
    if (stop == ListWhole && p.overflow > 0)
        stop = ListCutByEntries;
    if (dated)
        *dated = p.dated;
    if (cut)
        *cut = stop;
    return 1;
}

int ReadHolidayListFile(HolidayList *list, const char *path)
{
    return ReadListFile(list, path, NULL, NULL, NULL);
}

static int IsListBlank(char c)
{
    return c == ' ' || c == '\t';
}

// directory + name (or name alone when it is a full path) into path; 0 when
// it does not fit.
static int BuildListPath(char *path, int size, const char *name, int length, const char *directory)
{
    int directoryLength = 0;
    if (directory && !IsFullPath(name, length))
        directoryLength = lstrlenA(directory);
    if (directoryLength + length >= size)
        return 0;
    for (int i = 0; i < directoryLength; i++)
        path[i] = directory[i];
    for (int i = 0; i < length; i++)
        path[directoryLength + i] = name[i];
    path[directoryLength + length] = 0;
    return 1;
}

static int LoadHolidaySource(HolidayList *list, const char *name, int length, const char *directory,
                             int *skipped, int *dated, int *cut)
{
    if (length == 0)
        return 0;
    if (length == 2 && (name[0] | 0x20) == 'j' && (name[1] | 0x20) == 'p') {
        list->japanese = 1;
        return 1;
    }
    char path[MAX_PATH];
    if (!BuildListPath(path, sizeof path, name, length, directory))
        return 0;
    return ReadListFile(list, path, skipped, dated, cut);
}

const char *NextListSource(const char *s, const char **name, int *length)
{
    const char *end = s;
    while (*end && *end != ',')
        end++;
    const char *first = s, *last = end;
    while (first < last && IsListBlank(*first))
        first++;
    while (last > first && IsListBlank(last[-1]))
        last--;
    *name = first;
    *length = (int)(last - first);
    return *end ? end + 1 : end;
}

// Every source into list as it stands (cleared, its filter set).
static int LoadSourcesInto(HolidayList *list, const char *sources, const char *directory,
                           HolidaySourceReport *reports, int maxReports, int *seen)
{
    if (seen)
        *seen = 0;
    if (!sources)
        return 0;
    int loaded = 0, index = 0;
    const char *s = sources;
    while (*s) {
        const char *first = NULL;
        int length = 0;
        s = NextListSource(s, &first, &length);
        int skipped = 0, dated = 0, cut = ListWhole;
        DWORD bytesBefore = list->bytesRead;
        int found = LoadHolidaySource(list, first, length, directory, &skipped, &dated, &cut);
        loaded += found;
        if (length > 0 && reports && index < maxReports) {
            HolidaySourceReport *r = &reports[index];
            int kept = length < (int)sizeof r->name - 1 ? length : (int)sizeof r->name - 1;
            for (int i = 0; i < kept; i++)
                r->name[i] = first[i];
            r->name[kept] = 0;
            r->found = found;
            r->dates = dated;
            r->skipped = skipped;
            r->bytes = list->bytesRead - bytesBefore;
            r->cut = cut;
        }
        index += length > 0;
    }
    if (seen)
        *seen = index;
    return loaded;
}

int LoadHolidaySourcesReported(HolidayList *list, const char *sources, const char *directory,
                               HolidaySourceReport *reports, int maxReports, int *seen)
{
    if (seen)
        *seen = 0;
    if (!list)
        return 0;
    ClearHolidayList(list);
    return LoadSourcesInto(list, sources, directory, reports, maxReports, seen);
}

int LoadMonthHolidaySources(HolidayList *list, const char *sources, const char *directory,
                            int year, int month)
{
    if (!list)
        return 0;
    ClearHolidayList(list);
    list->keepYear = year;
    list->keepMonth = month >= 1 && month <= 12 ? month : 0;
    return LoadSourcesInto(list, sources, directory, NULL, 0, NULL);
}

int LoadHolidaySources(HolidayList *list, const char *sources, const char *directory)
{
    return LoadHolidaySourcesReported(list, sources, directory, NULL, 0, NULL);
}

DWORD MonthHolidayMask(const HolidayList *list, int year, int month)
{
    if (!list || month < 1 || month > 12)
        return 0;
    DWORD mask = list->japanese ? JapaneseHolidayMask(year, month) : 0;
    int length = MonthLength(year, month);
    int count = list->count < 0 ? 0 : list->count > HolidayListCapacity ? HolidayListCapacity : list->count;
    for (int i = 0; i < count; i++) {
        const HolidayDate &d = list->dates[i];
        if (d.month == month && (d.year == 0 || d.year == year) && d.day >= 1 && d.day <= length)
            mask |= 1u << (d.day - 1);
    }
    return mask;
}
