// The month's texts. List files stream through the list reader
// (list_lines.cpp), which keeps a line's first MaxLineBytes bytes; the
// byte limit is the holiday lists'. Every line
// within it is read, and only those that fall in the painted month are
// kept, so a long list in date order loses none of a later month's.
// A line: the list's date, blanks, for a note an optional "*YYYY" (the
// year of birth: the note then ends in the age turned that year), then the
// text. A yearly note or birthday on 29 February shows on 28 February in a
// common year; a holiday list's 29 February is no holiday then, so its
// name shows nowhere.
#include "dates/month_texts.h"
#include "dates/calendar_math.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

struct LineState {
    MonthTexts *texts;
    MonthTextBudget *budget;
    int holiday;
    int *skipped;
    int entries;
    ListLines lines;
    char line[MaxLineBytes];
};

void ClearMonthTexts(MonthTexts *texts, int year, int month)
{
    texts->year = year;
    texts->month = month;
    texts->count = 0;
    texts->dropped = 0;
    texts->used = 0;
    texts->notes.bytesRead = texts->notes.entries = 0;
    texts->holidays.bytesRead = texts->holidays.entries = 0;
}

static int ContinuationBytes(BYTE lead, unsigned *code)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return *code = lead & 0x1F, 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return *code = lead & 0x0F, 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return *code = lead & 0x07, 3;
    return -1;
}

int WideFromUtf8(const char *bytes, int count, wchar_t *out, int size)
{
    int written = 0, i = 0;
    while (i < count && written < size) {
        BYTE lead = (BYTE)bytes[i];
        unsigned code = lead;
        int more = lead < 0x80 ? 0 : ContinuationBytes(lead, &code);
        int ok = more >= 0 && i + more < count;
        for (int k = 1; ok && k <= more; k++) {
            BYTE next = (BYTE)bytes[i + k];
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are bad too.
        if (ok && ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                   (more == 3 && (code < 0x10000 || code > 0x10FFFF))))
            ok = 0;
        if (!ok) {
            out[written++] = 0xFFFD;
            i++;
            while (i < count && ((BYTE)bytes[i] & 0xC0) == 0x80 && more-- > 0)
                i++;
            continue;
        }
        i += more + 1;
        if (code == 0)
            code = 0xFFFD;
        else if (code < 0x20 || code == 0x7F)
            code = L' ';
        if (code >= 0x10000) {
            if (written + 2 > size)
                break;
            code -= 0x10000;
            out[written++] = (wchar_t)(0xD800 + (code >> 10));
            out[written++] = (wchar_t)(0xDC00 + (code & 0x3FF));
        } else {
            out[written++] = (wchar_t)code;
        }
    }
    return written;
}

// The day in the painted month a dated line falls on, 0 for none.
static int DayInMonth(const MonthTexts *texts, const HolidayDate *date, int holiday)
{
    if (date->month != texts->month || (date->year && date->year != texts->year))
        return 0;
    int length = MonthLength(texts->year, texts->month);
    if (date->day <= length)
        return date->day;
    return holiday ? 0 : length;   // 29 February of a common year
}

static void AddText(MonthTexts *texts, int day, int holiday, const wchar_t *text, int length)
{
    while (length > 0 && text[length - 1] == L' ')
        length--;
    if (length <= 0)
        return;
    if (texts->count >= MonthTextCapacity || texts->used + length > MonthTextChars) {
        texts->dropped++;
        return;
    }
    MonthText *t = &texts->texts[texts->count++];
    t->day = (BYTE)day;
    t->holiday = (BYTE)holiday;
    t->length = (WORD)length;
    t->offset = texts->used;
    memcpy(texts->chars + texts->used, text, length * sizeof *text);
    texts->used += length;
}

static int BirthYear(const char *at, int length)
{
    if (length < 5 || at[0] != '*')
        return 0;
    int year = 0;
    for (int i = 1; i <= 4; i++) {
        if (at[i] < '0' || at[i] > '9')
            return 0;
        year = year * 10 + (at[i] - '0');
    }
    return length == 5 || IsListBlank(at[5]) ? year : 0;
}

// A whole line: its date, then the note's birth year and text.
static void EndLine(void *owner, const char *line, int length)
{
    LineState *s = (LineState *)owner;
    if (IsListComment(line, length))
        return;
    HolidayDate date;
    int used = ParseListDate(line, length, &date);
    wchar_t text[MaxNoteLength + 16];
    int birth = 0;
    while (used > 0 && used < length && IsListBlank(line[used]))
        used++;
    if (used > 0 && !s->holiday && (birth = BirthYear(line + used, length - used)) != 0)
        for (used += 5; used < length && IsListBlank(line[used]); used++)
            ;
    int textLength = used > 0 ? WideFromUtf8(line + used, length - used, text, MaxNoteLength) : 0;
    while (textLength > 0 && text[textLength - 1] == L' ')
        textLength--;
    if (used == 0 || (textLength == 0 && !s->holiday)) {
        if (s->skipped)
            ++*s->skipped;
        return;
    }
    s->budget->entries++;
    s->entries++;
    int day = DayInMonth(s->texts, &date, s->holiday);
    if (!day || textLength == 0)
        return;
    if (birth) {
        int age = s->texts->year - birth;
        if (age < 0)
            return;
        if (age > 0)
            textLength += _snwprintf(text + textLength, 15, L" %d", age);
    }
    AddText(s->texts, day, s->holiday, text, textLength);
}

static void StartLines(LineState *s, MonthTexts *texts, int holiday, int *skipped)
{
    s->texts = texts;
    s->budget = holiday ? &texts->holidays : &texts->notes;
    s->holiday = holiday;
    s->skipped = skipped;
    s->entries = 0;
    StartListLines(&s->lines, s->line, MaxLineBytes, &s->budget->bytesRead, EndLine, s);
}

int ParseMonthTexts(MonthTexts *texts, const char *bytes, DWORD length, int holiday, int *skipped)
{
    if (!texts || (!bytes && length))
        return 0;
    LineState state;
    LineState *s = &state;
    StartLines(s, texts, holiday, skipped);
    ReadListText(&s->lines, bytes, length);
    return s->entries;
}

// A folder, a missing file and a device all read as nothing.
static int ReadTextsFile(MonthTexts *texts, const char *path, int holiday, int *entries,
                         int *skipped, DWORD *bytes, int *cut)
{
    LineState s;
    StartLines(&s, texts, holiday, skipped);
    int dropped = texts->dropped;
    DWORD before = s.budget->bytesRead;
    if (!ReadListFileLines(&s.lines, path, cut))
        return 0;
    *entries = s.entries;
    *bytes = s.budget->bytesRead - before;
    if (*cut == ListWhole && texts->dropped > dropped)
        *cut = ListCutByEntries;
    return 1;
}

static void AddJapaneseNames(MonthTexts *texts, int japanese)
{
    int length = MonthLength(texts->year, texts->month);
    for (int day = 1; day <= length; day++) {
        const wchar_t *name = JapaneseHolidayName(texts->year, texts->month, day, japanese);
        if (name)
            AddText(texts, day, 1, name, (int)wcslen(name));
    }
}

static int LoadSource(MonthTexts *texts, const char *name, int length, const char *directory,
                      int holiday, int japanese, int *entries, int *skipped, DWORD *bytes,
                      int *cut)
{
    if (holiday && IsJapanSource(name, length)) {
        AddJapaneseNames(texts, japanese);
        return 1;
    }
    char path[MAX_PATH];
    if (!BuildListPath(path, sizeof path, name, length, directory))
        return 0;
    return ReadTextsFile(texts, path, holiday, entries, skipped, bytes, cut);
}

// The sources of one kind and where their reports go.
struct TextSources {
    MonthTexts *texts;
    const char *directory;
    int holiday, japanese;
    NoteSourceReport *reports;
    int maxReports;
};

static int LoadReportedSource(void *owner, const char *name, int length, int index)
{
    TextSources *sources = (TextSources *)owner;
    int entries = 0, skipped = 0, cut = ListWhole;
    DWORD bytes = 0;
    int found = LoadSource(sources->texts, name, length, sources->directory, sources->holiday,
                           sources->japanese, &entries, &skipped, &bytes, &cut);
    if (sources->reports && index < sources->maxReports) {
        NoteSourceReport *r = &sources->reports[index];
        KeepSourceName(r->name, sizeof r->name, name, length);
        r->found = found;
        r->entries = entries;
        r->skipped = skipped;
        r->bytes = bytes;
        r->cut = cut;
    }
    return found;
}

int LoadMonthTexts(MonthTexts *texts, const char *sources, const char *directory, int holiday,
                   int japanese, NoteSourceReport *reports, int maxReports, int *seen)
{
    if (seen)
        *seen = 0;
    if (!texts || !sources)
        return 0;
    TextSources walk = {texts, directory, holiday, japanese, reports, maxReports};
    return WalkListSources(sources, LoadReportedSource, &walk, seen);
}

int DayTexts(const MonthTexts *texts, int day, const MonthText **found, int max)
{
    int got = 0;
    for (int holiday = 1; texts && holiday >= 0; holiday--)
        for (int i = 0; i < texts->count && got < max; i++)
            if (texts->texts[i].day == day && texts->texts[i].holiday == holiday)
                found[got++] = &texts->texts[i];
    return got;
}
