// The list files' reader. A line counts when it ends within the byte limit
// (its line end may be the first byte past it) or its file ends there; a
// line that the limit cuts is dropped.
#include "dates/list_lines.h"
#include "dates/calendar_math.h"
#include "dates/full_path.h"

// Bytes asked for in one read, held on the stack. A line may span two chunks, because ListLines
// carries its kept bytes from one feed to the next.
enum { ListChunkBytes = 4096 };

// Answers -1 at the first byte that is not a digit; ParseListLine refuses it through its lower
// bounds of 1 on year, month and day.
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

// A date must be followed by the line's end or by a byte that cannot
// continue it (so "12-25-2027" is refused, not read as 25 December).
static int ParseListLine(const char *field, int length, HolidayDate *date)
{
    int year = 0, at = 0;
    // The dash's place picks the form: "12-25" has it at 2, "2027-12-25" at 4. The length tests
    // come first, so no byte past the field is read.
    if (length >= 5 && field[2] == '-') {
        at = 0;
    } else if (length >= 10 && field[4] == '-') {
        year = ReadDigits(field, 4);
        at = 5;
        // Year "0000" must fail here, since a stored 0 would turn the entry into a yearly one.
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
    // A yearly date has no year to test for a leap day, so February gets one day more than its
    // table entry.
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

int IsListComment(const char *line, int length)
{
    return length == 0 || line[0] == '#' || line[0] == ';';
}

int IsJapanSource(const char *name, int length)
{
    return length == 2 && (name[0] | 0x20) == 'j' && (name[1] | 0x20) == 'p';
}

int IsListBlank(char c)
{
    return c == ' ' || c == '\t';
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
    // Steps over a comma but stays on the terminating NUL, which is what ends WalkListSources'
    // loop.
    return *end ? end + 1 : end;
}

int WalkListSources(const char *sources, ListSourceLoader load, void *owner, int *seen)
{
    int loaded = 0, index = 0;
    for (const char *s = sources; s && *s;) {
        const char *name = NULL;
        int length = 0;
        s = NextListSource(s, &name, &length);
        // Empty names take no index: "a, ,b" loads a as 0 and b as 1. A source that fails to load
        // still uses its index and counts in *seen.
        if (length > 0)
            loaded += load(owner, name, length, index++);
    }
    if (seen)
        *seen = index;
    return loaded;
}

void KeepSourceName(char *out, int size, const char *name, int length)
{
    // size must be at least 1, as the NUL always takes one byte.
    int kept = length < size - 1 ? length : size - 1;
    for (int i = 0; i < kept; i++)
        out[i] = name[i];
    out[kept] = 0;
}

int BuildListPath(char *path, int size, const char *name, int length, const char *directory)
{
    int directoryLength = 0;
    // The directory is joined as it stands, with no separator put in, so it must already end in
    // one.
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

// The buffer and the counter stay the caller's and must outlive the reading. *bytesRead is not
// reset, so sources sharing it share one limit.
void StartListLines(ListLines *lines, char *line, int capacity, DWORD *bytesRead,
                    ListLineHandler handler, void *owner)
{
    lines->handler = handler;
    lines->owner = owner;
    lines->bytesRead = bytesRead;
    lines->atStart = 1;
    lines->length = 0;
    lines->capacity = capacity;
    lines->line = line;
}

static void EndListLine(ListLines *lines)
{
    int length = lines->length;
    // Cleared before the call, so the next line starts empty. The handler gets bytes without a
    // NUL, and the next line overwrites them.
    lines->length = 0;
    lines->handler(lines->owner, lines->line, length);
}

static void FeedListLines(ListLines *lines, const char *bytes, DWORD count)
{
    DWORD i = 0;
    if (lines->atStart && count >= 3 && (BYTE)bytes[0] == 0xEF && (BYTE)bytes[1] == 0xBB &&
        (BYTE)bytes[2] == 0xBF)
        i = 3;
    if (count > 0)
        lines->atStart = 0;
    for (; i < count; i++) {
        char c = bytes[i];
        // "\r\n" ends a line twice; the second is empty, which IsListComment lets a handler pass
        // over.
        if (c == '\n' || c == '\r')
            EndListLine(lines);
        else if (lines->length == 0 && IsListBlank(c))
            continue;
        else if (lines->length < lines->capacity)
            lines->line[lines->length++] = c;
    }
}

// The last line counts unless the byte limit cut it short; next is the
// first byte past the limit, or -1 when the text ended within it.
static void StopListLines(ListLines *lines, int next)
{
    if (next < 0 || next == '\n' || next == '\r')
        EndListLine(lines);
    // Drops the start of a cut line, so it cannot run into text fed later.
    lines->length = 0;
}

// How many of count bytes the byte limit still lets in.
static DWORD TakeListBytes(ListLines *lines, DWORD count)
{
    // Unsigned, so it relies on *bytesRead never passing the limit; the cap below keeps that true.
    DWORD left = HolidayListByteLimit - *lines->bytesRead;
    if (count > left)
        count = left;
    *lines->bytesRead += count;
    return count;
}

void ReadListText(ListLines *lines, const char *text, DWORD length)
{
    DWORD taken = TakeListBytes(lines, length);
    FeedListLines(lines, text, taken);
    // The BYTE cast keeps a 0xFF byte at 255, apart from the -1 that means the text ended.
    StopListLines(lines, taken < length ? (BYTE)text[taken] : -1);
}

int ReadListFileLines(ListLines *lines, const char *path, int *cut)
{
    HANDLE file = OpenListFile(path);
    // *cut is not written on this path, so the caller's starting value stands.
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char chunk[ListChunkBytes];
    int next = -1;
    *cut = ListWhole;
    for (;;) {
        // One byte past the limit tells a line that ends there from one cut.
        DWORD left = HolidayListByteLimit - *lines->bytesRead;
        // With 10 bytes left, 11 are asked for: 10 are fed and counted, and the 11th only becomes
        // next. left + 1 never exceeds the chunk.
        DWORD wanted = left < sizeof chunk ? left + 1 : sizeof chunk;
        DWORD got = 0;
        if (!ReadFile(file, chunk, wanted, &got, 0) || got == 0)
            break;
        DWORD taken = TakeListBytes(lines, got);
        FeedListLines(lines, chunk, taken);
        if (taken < got) {
            next = (BYTE)chunk[taken];
            *cut = ListCutByBytes;
            break;
        }
    }
    StopListLines(lines, next);
    CloseHandle(file);
    return 1;
}
