// Holiday lists: list files (list_lines.cpp) whose lines hold a date and a
// name, which the month's texts read on their own (month_texts.cpp) when
// names are asked for. Only a line's first bytes are kept (the date and the
// byte after it). Both limits, the bytes read and the entries kept, count
// over all the sources of one list together: the first 4 MiB of list bytes
// and the first 4,096 dates kept (a page's list keeps only its month's).
#include "dates/holidays.h"
#include "dates/calendar_math.h"

enum { ListFieldBytes = 11 };       // "YYYY-MM-DD" and the byte that ends it

struct ListParser {
    HolidayList *list;
    int *skipped;               // lines with text but no date, when counted
    int dated;                  // lines that held a date, kept or not
    int overflow;               // dates to keep past the capacity
    ListLines lines;
    char field[ListFieldBytes];
};

// Whether a page's list keeps the date: it can fall in the page's month.
static int KeepsDate(const HolidayList *list, const HolidayDate *date)
{
    return list->keepMonth == 0 ||
           (date->month == list->keepMonth && (date->year == 0 || date->year == list->keepYear));
}

static void EndListLine(void *owner, const char *field, int length)
{
    ListParser *p = (ListParser *)owner;
    HolidayList *list = p->list;
    HolidayDate date;
    int parsed = ParseListDate(field, length, &date);
    p->dated += parsed != 0;
    if (parsed && KeepsDate(list, &date)) {
        if (list->count < HolidayListCapacity)
            list->dates[list->count++] = date;
        else
            p->overflow++;
    } else if (!parsed && p->skipped && !IsListComment(field, length)) {
        ++*p->skipped;
    }
}

static void StartListParser(ListParser *p, HolidayList *list, int *skipped)
{
    p->list = list;
    p->skipped = skipped;
    p->dated = p->overflow = 0;
    StartListLines(&p->lines, p->field, ListFieldBytes, &list->bytesRead, EndListLine, p);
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
    ReadListText(&p.lines, text, length);
    return list->count - before;
}

// A folder, a missing file and a device all read as nothing. *dated and
// *cut (may be null): the lines that held a date, and whether a limit left
// some of the file unread or unkept.
static int ReadListFile(HolidayList *list, const char *path, int *skipped, int *dated, int *cut)
{
    if (!list || !path || !path[0])
        return 0;
    ListParser p;
    StartListParser(&p, list, skipped);
    int stop = ListWhole;
    if (!ReadListFileLines(&p.lines, path, &stop))
        return 0;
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

static int LoadHolidaySource(HolidayList *list, const char *name, int length, const char *directory,
                             int *skipped, int *dated, int *cut)
{
    if (IsJapanSource(name, length)) {
        list->japanese = 1;
        return 1;
    }
    char path[MAX_PATH];
    if (!BuildListPath(path, sizeof path, name, length, directory))
        return 0;
    return ReadListFile(list, path, skipped, dated, cut);
}

// The sources of one list and where their reports go.
struct HolidaySources {
    HolidayList *list;
    const char *directory;
    HolidaySourceReport *reports;
    int maxReports;
};

static int LoadReportedSource(void *owner, const char *name, int length, int index)
{
    HolidaySources *sources = (HolidaySources *)owner;
    HolidayList *list = sources->list;
    int skipped = 0, dated = 0, cut = ListWhole;
    DWORD bytesBefore = list->bytesRead;
    int found = LoadHolidaySource(list, name, length, sources->directory, &skipped, &dated, &cut);
    if (sources->reports && index < sources->maxReports) {
        HolidaySourceReport *r = &sources->reports[index];
        KeepSourceName(r->name, sizeof r->name, name, length);
        r->found = found;
        r->dates = dated;
        r->skipped = skipped;
        r->bytes = list->bytesRead - bytesBefore;
        r->cut = cut;
    }
    return found;
}

// Every source into list as it stands (cleared, its filter set).
static int LoadSourcesInto(HolidayList *list, const char *sources, const char *directory,
                           HolidaySourceReport *reports, int maxReports, int *seen)
{
    HolidaySources walk = {list, directory, reports, maxReports};
    return WalkListSources(sources, LoadReportedSource, &walk, seen);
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
