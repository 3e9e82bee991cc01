// The run's journal: each change to the list of what the run would take
// back, as a line of a file of its own under %TEMP%\kvhost-runs named by
// the process id and creation time. The run holds it open (sharing only
// reading) while it lives. A run killed outright (the terminal closed, the
// process ended from outside) undoes nothing itself; the next kvhost to
// start finds its journal no longer held and undoes what it names, and
// nothing else: the temporary names are the run's own unique ones, and an
// output it placed goes only while it is as the run left it.
#include "host/base/console_text.h"
#include "host/base/paths.h"
#include "host/commit/cleanup_kinds.h"
#include "host/commit/run_journal.h"
#include "host/commit/test_stops.h"
#include "host/commit/undo.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static HANDLE journal = INVALID_HANDLE_VALUE;
static wchar_t *journalPath;
static wchar_t *runsFolder;
static LONGLONG journalEnd;   // where the last whole line ends
static DWORD journalError;    // why the last line could not be written

static const wchar_t *RunsFolder()
{
    if (!runsFolder) {
        wchar_t temp[MAX_PATH + 1];
        DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        if (length == 0 || length > MAX_PATH)
            return NULL;
        runsFolder = AllocJoined(temp, L"kvhost-runs");
    }
    return runsFolder;
}

static FILETIME ProcessCreated(HANDLE process)
{
    FILETIME created = {}, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    return created;
}

void CloseJournal(int keep)
{
    if (journal != INVALID_HANDLE_VALUE)
        CloseHandle(journal);
    journal = INVALID_HANDLE_VALUE;
    if (!keep && journalPath && DeleteFileW(journalPath) && runsFolder)
        RemoveDirectoryW(runsFolder);   // refused while other runs keep theirs there
}

static int OpenJournal()
{
    if (journal != INVALID_HANDLE_VALUE)
        return 1;
    const wchar_t *folder = RunsFolder();
    if (!folder)
        return journalError = ERROR_PATH_NOT_FOUND, 0;
    FILETIME created = ProcessCreated(GetCurrentProcess());
    wchar_t name[64];
    swprintf(name, 64, L"\\%lu-%08lx%08lx.journal", GetCurrentProcessId(), created.dwHighDateTime,
             created.dwLowDateTime);
    FreePath(journalPath);
    journalPath = AllocJoined(folder, name);
    if (!journalPath)
        return journalError = ERROR_NOT_ENOUGH_MEMORY, 0;
    // Another run ending or sweeping removes the folder once it is empty,
    // perhaps between making it and making the journal: make it again (the
    // file calls say either "path" or "file" not found then). Many runs at
    // once may do so many times; a run goes on only with its journal.
    for (int tries = 0; tries < 1000 && journal == INVALID_HANDLE_VALUE; tries++) {
        if (!CreateDirectoryW(folder, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
            return journalError = GetLastError(), 0;
        journal = CreateFileW(journalPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, NULL);
        journalError = journal == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (journal == INVALID_HANDLE_VALUE && journalError != ERROR_PATH_NOT_FOUND &&
            journalError != ERROR_FILE_NOT_FOUND)
            break;
    }
    if (journal == INVALID_HANDLE_VALUE)
        return 0;
    journalEnd = 0;
    return 1;
}

// One line, "MARK<tab>PATH<tab>OTHER\n", in one write: whole, or cut back to
// the line before (a line cut off by a kill is no line to the sweep).
static int WriteLine(const wchar_t *mark, const wchar_t *path, const wchar_t *other)
{
    if (!OpenJournal())
        return 0;
    size_t a = wcslen(mark), b = wcslen(path), c = wcslen(other), length = a + b + c + 3;
    wchar_t *line = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, length * sizeof(wchar_t));
    if (!line)
        return journalError = ERROR_NOT_ENOUGH_MEMORY, 0;
    wmemcpy(line, mark, a);
    line[a] = L'\t';
    wmemcpy(line + a + 1, path, b);
    line[a + 1 + b] = L'\t';
    wmemcpy(line + a + b + 2, other, c);
    line[length - 1] = L'\n';
    DWORD bytes = (DWORD)(length * sizeof(wchar_t)), put = 0;
    int written = WriteFile(journal, line, bytes, &put, NULL);
    journalError = !written ? GetLastError() : put != bytes ? ERROR_DISK_FULL : 0;
    HeapFree(GetProcessHeap(), 0, line);
    if (!journalError) {
        journalEnd += bytes;
        return 1;
    }
    LARGE_INTEGER end;
    end.QuadPart = journalEnd;
    if (SetFilePointerEx(journal, end, NULL, FILE_BEGIN))
        SetEndOfFile(journal);
    return 0;
}

int JournalAdd(int kind, const wchar_t *path, const wchar_t *other)
{
    wchar_t mark[4] = {L'+', (wchar_t)(L'0' + kind), 0};
    return WriteLine(mark, path, other ? other : L"");
}

int JournalForget(const wchar_t *path)
{
    return WriteLine(L"-", path, L"");
}

int JournalClear()
{
    return journal == INVALID_HANDLE_VALUE || WriteLine(L"=", L"", L"");
}

int JournalKeepPlaced()
{
    return WriteLine(L"!", L"", L"");
}

DWORD JournalError() { return journalError ? journalError : ERROR_WRITE_FAULT; }

void JournalFailure(char *message, int size)
{
    char reason[256];
    SystemReason(JournalError(), reason, sizeof reason);
    const wchar_t *folder = RunsFolder();
    FormatText(message, size, "the run's journal in %ls cannot be written: %s",
               folder ? folder : L"the temporary folder", reason);
}

// One line of a journal: the mark, the path, the other field, cut in place.
struct JournalLine {
    wchar_t mark;
    int kind;
    wchar_t *path, *other;
};

static int SplitLine(wchar_t *line, JournalLine *parsed)
{
    wchar_t *tab = wcschr(line, L'\t');
    wchar_t *tab2 = tab ? wcschr(tab + 1, L'\t') : NULL;
    if (!tab || !tab2)
        return 0;
    *tab = *tab2 = 0;
    parsed->mark = line[0];
    parsed->kind = line[0] == L'+' ? line[1] - L'0' : -1;
    parsed->path = tab + 1;
    parsed->other = *(tab2 + 1) ? tab2 + 1 : NULL;
    return wcschr(L"+-=!", parsed->mark) != NULL && parsed->mark;
}

// The commit's turn (KeepPlaced): the placed outputs leave the list, the
// earlier files under their aside names become files to delete. The new
// count.
static size_t KeepPlacedLines(JournalLine *list, size_t count)
{
    size_t kept = 0;
    for (size_t i = 0; i < count; i++) {
        if (list[i].kind == CleanupPlaced)
            continue;
        list[kept] = list[i];
        if (list[kept].kind == CleanupRestore)
            list[kept].kind = CleanupFile;
        kept++;
    }
    return kept;
}

// The journal's lines replayed into the list they leave, then undone as the
// run's own clean-up would have.
static void UndoJournal(wchar_t *text, size_t length)
{
    size_t lines = 1;
    for (size_t i = 0; i < length; i++)
        lines += text[i] == L'\n';
    JournalLine *list = (JournalLine *)HeapAlloc(GetProcessHeap(), 0, lines * sizeof *list);
    if (!list)
        return;
    size_t count = 0;
    for (wchar_t *line = text; line < text + length;) {
        wchar_t *end = wcschr(line, L'\n');
        if (!end)
            break;   // the last line cut off: the run died writing it
        *end = 0;
        JournalLine parsed;
        if (SplitLine(line, &parsed)) {
            if (parsed.mark == L'=')
                count = 0;
            else if (parsed.mark == L'+')
                list[count++] = parsed;
            else if (parsed.mark == L'!')
                count = KeepPlacedLines(list, count);
            for (size_t i = count; parsed.mark == L'-' && i-- > 0;)
                if (wcscmp(list[i].path, parsed.path) == 0) {
                    memmove(list + i, list + i + 1, (--count - i) * sizeof *list);
                    break;
                }
        }
        line = end + 1;
    }
    for (int pass = 0; pass < UndoPasses; pass++)
        for (size_t i = count; i-- > 0;)
            if (UndoPassOf(list[i].kind) == pass) {
                UndoPath(list[i].kind, list[i].path, list[i].other);
                TestStopPoint(StopInSweep);
            }
    HeapFree(GetProcessHeap(), 0, list);
}

// The run named by a journal's name ("PID-CREATED.journal") still lives.
static int RunAlive(const wchar_t *name)
{
    unsigned long pid = 0, high = 0, low = 0;
    if (swscanf(name, L"%lu-%8lx%8lx", &pid, &high, &low) != 3)
        return 0;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process)
        return 0;
    FILETIME created = ProcessCreated(process);
    DWORD code = 0;
    int alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
                created.dwHighDateTime == high && created.dwLowDateTime == low;
    CloseHandle(process);
    return alive;
}

// The journal goes only once its undo is complete: a sweep that is itself
// killed leaves it whole for the next, and undoing again what is undone
// already changes nothing.
static void SweepJournal(const wchar_t *path, const wchar_t *name)
{
    if (RunAlive(name))
        return;
    // A live run holds its journal without sharing deletion, and a sweep
    // holds it without sharing writing: this open fails for either,
    // whatever the process table says.
    HANDLE file = CreateFileW(path, GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(file, &size) && size.QuadPart < 64 * 1024 * 1024) {
        DWORD bytes = (DWORD)size.QuadPart, got = 0;
        wchar_t *text = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, bytes + sizeof(wchar_t));
        if (text && ReadFile(file, text, bytes, &got, NULL)) {
            text[got / sizeof(wchar_t)] = 0;
            UndoJournal(text, got / sizeof(wchar_t));
        }
        if (text)
            HeapFree(GetProcessHeap(), 0, text);
    }
    // Deleted while still held, so that no other sweep opens it between.
    int deleted = DeleteFileW(path);
    CloseHandle(file);
    if (!deleted)
        DeleteFileW(path);
}

void SweepDeadRuns()
{
    const wchar_t *folder = RunsFolder();
    wchar_t *pattern = folder ? AllocJoined(folder, L"\\*.journal") : NULL;
    WIN32_FIND_DATAW found;
    HANDLE search = pattern ? FindFirstFileW(pattern, &found) : INVALID_HANDLE_VALUE;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            wchar_t *path = AllocJoined(folder, L"\\");
            wchar_t *full = path ? AllocJoined(path, found.cFileName) : NULL;
            if (full)
                SweepJournal(full, found.cFileName);
            FreePath(full);
            FreePath(path);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        RemoveDirectoryW(folder);
    }
    FreePath(pattern);
}
