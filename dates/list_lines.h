// The list files' one format (holiday lists and note lists alike): text
// in lines, an optional UTF-8 byte order mark, blanks before a line's
// first byte ignored, lines starting "#" or ";" comments, each line
// starting with a date ("YYYY-MM-DD" for one day, "MM-DD" for every year).
// The reader streams a file through a small line state that keeps a line's
// first bytes only, so neither a huge file nor a line of any length costs
// memory, and counts the bytes read against a limit that all the sources
// of one list share.
#pragma once
#include <windows.h>

// List bytes read over all the sources of one list; the rest is ignored
// and a line that the limit cuts is dropped.
enum { HolidayListByteLimit = 4 * 1024 * 1024 };

// One entry of a list: year 0 stands for every year.
struct HolidayDate {
    WORD year;
    BYTE month;
    BYTE day;
};

// Why a list file was not read to its end.
enum ListCut { ListWhole = 0, ListCutByBytes = 1, ListCutByEntries = 2 };

// Each whole line's kept bytes (its leading blanks left out), handed to
// the reader's owner.
typedef void (*ListLineHandler)(void *owner, const char *line, int length);

struct ListLines {
    ListLineHandler handler;
    void *owner;
    DWORD *bytesRead;           // the list's, against HolidayListByteLimit
    int atStart;                // nothing fed yet: a byte order mark may come
    int length;                 // bytes kept in line
    int capacity;               // of line; a longer line's rest is not kept
    char *line;
};

// The date at the start of a list line's first length bytes, by the list
// rules; answers the bytes the date takes (5 or 10), 0 for none.
int ParseListDate(const char *field, int length, HolidayDate *date);
// A line that is empty or a comment, which no list counts as skipped.
int IsListComment(const char *line, int length);
// A blank of the lists: a space or a tab.
int IsListBlank(char c);
// The source name "jp" (any case): the built-in Japanese holidays.
int IsJapanSource(const char *name, int length);

// A list file (holidays, notes) opened for reading: only a file on a disk,
// never a folder or a device (CON, COM1, a pipe could block a read for
// ever); INVALID_HANDLE_VALUE otherwise.
HANDLE OpenListFile(const char *path);
// One name of a comma-separated list of sources (holidays, notes) from s:
// *name and *length the name without the blanks around it (length 0 for an
// empty one); answers where the next name starts (the end when none).
const char *NextListSource(const char *s, const char **name, int *length);
// One source of a list, its name (never empty) and its place among the
// names, loaded by the owner; 1 when it was found.
typedef int (*ListSourceLoader)(void *owner, const char *name, int length, int index);
// Each name of sources handed to load in turn; answers the sources found,
// *seen (may be null) the names seen. Null sources have none.
int WalkListSources(const char *sources, ListSourceLoader load, void *owner, int *seen);
// A source's name as a report keeps it, cut to size - 1 bytes.
void KeepSourceName(char *out, int size, const char *name, int length);
// directory + name (or name alone when it is a full path) into path; 0 when
// it does not fit.
int BuildListPath(char *path, int size, const char *name, int length, const char *directory);

// A reader keeping capacity bytes of each line in line, counting against
// *bytesRead.
void StartListLines(ListLines *lines, char *line, int capacity, DWORD *bytesRead,
                    ListLineHandler handler, void *owner);
// length bytes of text as one list's whole text, as far as the limit lets.
void ReadListText(ListLines *lines, const char *text, DWORD length);
// A file's lines; 0 when it could not be opened (a folder, a missing file
// and a device all read as nothing). *cut: ListCutByBytes when the limit
// left some of it unread, ListWhole otherwise.
int ReadListFileLines(ListLines *lines, const char *path, int *cut);
