// The run's list of what to take back. The console handler runs on a
// thread of its own, and the page writers may too: every access is under
// the lock, and each change goes to the run's journal in the same step, so
// that the list and the journal never disagree.
#include "host/base/console_text.h"
#include "host/base/paths.h"
#include "host/commit/cleanup.h"
#include "host/commit/run_journal.h"
#include "host/commit/undo.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { MaxRemembered = 96 };
struct RememberedPath {
    wchar_t *path;
    wchar_t *other;   // the final name of an aside; the stamp of a placed output
    int kind;
};
static CRITICAL_SECTION cleanupLock;
// Made before main, so that every user (the tests' too) finds it ready.
static const int cleanupLockMade = (InitializeCriticalSection(&cleanupLock), 1);
static RememberedPath remembered[MaxRemembered];
static int rememberedCount;
static volatile LONG holders;
static volatile LONG interrupted;
static volatile LONG finished;
static HANDLE eventCame;   // set by every console event (the tests' pause)

int Interrupted() { return interrupted != 0; }

// The order stays: an undo goes newest first.
static void Drop(int i)
{
    FreePath(remembered[i].path);
    FreePath(remembered[i].other);
    rememberedCount--;
    memmove(remembered + i, remembered + i + 1, (rememberedCount - i) * sizeof *remembered);
}

// A run that ends with things still remembered leaves its journal for the
// next one to undo.
static void CloseJournalAtExit() { CloseJournal(rememberedCount > 0); }

// Before the first line, which opens the journal: the journal is closed at
// the run's end however far it got.
static void ArrangeJournalClose()
{
    static int registered;
    if (!registered)
        registered = atexit(CloseJournalAtExit) == 0;
}

// The journal's line first: a run killed after it undoes a step that may
// not have been taken, which every undo copes with; one killed before it
// has not taken the step.
static int Add(const wchar_t *path, const wchar_t *other, int kind)
{
    int ok = 0;
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;
    EnterCriticalSection(&cleanupLock);
    if (interrupted) {
        error = ERROR_OPERATION_ABORTED;
    } else if (rememberedCount < MaxRemembered) {
        RememberedPath *entry = &remembered[rememberedCount];
        entry->path = AllocJoined(path, NULL);
        entry->other = other ? AllocJoined(other, NULL) : NULL;
        entry->kind = kind;
        ok = entry->path && (!other || entry->other);
        if (ok)
            ArrangeJournalClose();
        if (ok && !JournalAdd(kind, path, other)) {
            ok = 0;
            error = JournalError();
        }
        if (ok) {
            rememberedCount++;
        } else {
            FreePath(entry->path);
            FreePath(entry->other);
        }
    }
    LeaveCriticalSection(&cleanupLock);
    if (!ok)
        SetLastError(error);
    return ok;
}

int Remember(const wchar_t *path, int kind)
{
    wchar_t stamp[64];
    if (kind == CleanupPlaced)
        FileStamp(path, stamp, 64);
    return Add(path, kind == CleanupPlaced ? stamp : NULL, kind);
}

int RememberAside(const wchar_t *aside, const wchar_t *final)
{
    return Add(aside, final, CleanupRestore);
}

int RememberPlaced(const wchar_t *path, const wchar_t *from)
{
    wchar_t stamp[64];
    FileStamp(from, stamp, 64);
    return stamp[0] && Add(path, stamp, CleanupPlaced);
}

int KeepPlaced()
{
    EnterCriticalSection(&cleanupLock);
    if (!interrupted)
        ArrangeJournalClose();
    int ok = !interrupted && JournalKeepPlaced();
    DWORD error = interrupted ? ERROR_OPERATION_ABORTED : JournalError();
    for (int i = rememberedCount - 1; ok && i >= 0; i--) {
        if (remembered[i].kind == CleanupPlaced)
            Drop(i);
        else if (remembered[i].kind == CleanupRestore)
            remembered[i].kind = CleanupFile;   // the earlier file, now under its aside name
    }
    LeaveCriticalSection(&cleanupLock);
    if (!ok)
        SetLastError(error);
    return ok;
}

int RememberedCount() { return rememberedCount; }

void Forget(const wchar_t *path)
{
    EnterCriticalSection(&cleanupLock);
    for (int i = rememberedCount - 1; i >= 0; i--)
        if (wcscmp(remembered[i].path, path) == 0) {
            JournalForget(path);
            Drop(i);
            break;
        }
    LeaveCriticalSection(&cleanupLock);
}

int HoldCleanup()
{
    EnterCriticalSection(&cleanupLock);
    int ok = !interrupted;
    if (ok)
        InterlockedIncrement(&holders);
    LeaveCriticalSection(&cleanupLock);
    return ok;
}

void ReleaseCleanup() { InterlockedDecrement(&holders); }

int BeginCleanupStep()
{
    EnterCriticalSection(&cleanupLock);
    if (!interrupted)
        return 1;
    LeaveCriticalSection(&cleanupLock);
    return 0;
}

void EndCleanupStep() { LeaveCriticalSection(&cleanupLock); }

void RemoveRemembered(const wchar_t *path)
{
    EnterCriticalSection(&cleanupLock);
    for (int i = rememberedCount - 1; i >= 0; i--)
        if (wcscmp(remembered[i].path, path) == 0) {
            UndoPath(remembered[i].kind, remembered[i].path, remembered[i].other);
            JournalForget(path);
            Drop(i);
            break;
        }
    LeaveCriticalSection(&cleanupLock);
}

void CleanUpRemembered()
{
    EnterCriticalSection(&cleanupLock);
    for (int pass = 0; pass < UndoPasses; pass++)
        for (int i = rememberedCount - 1; i >= 0; i--)
            if (UndoPassOf(remembered[i].kind) == pass)
                UndoPath(remembered[i].kind, remembered[i].path, remembered[i].other);
    while (rememberedCount > 0)
        Drop(rememberedCount - 1);
    JournalClear();
    LeaveCriticalSection(&cleanupLock);
}

void ForgetRemembered()
{
    EnterCriticalSection(&cleanupLock);
    while (rememberedCount > 0)
        Drop(rememberedCount - 1);
    JournalClear();
    LeaveCriticalSection(&cleanupLock);
}

void FinishRun()
{
    EnterCriticalSection(&cleanupLock);
    InterlockedExchange(&finished, 1);
    LeaveCriticalSection(&cleanupLock);
}

void AwaitInterrupt()
{
    if (interrupted)
        Sleep(INFINITE);   // the handler ends the process
}

void AwaitAnyEvent()
{
    if (eventCame)
        WaitForSingleObject(eventCame, INFINITE);
    AwaitInterrupt();
}

// Stops new holds, waits (a while) for the holders to close their files,
// undoes what is remembered and ends the process: the page loop may be deep
// inside the plug-in, so it is not asked to come back.
static BOOL WINAPI OnConsoleEvent(DWORD event)
{
    EnterCriticalSection(&cleanupLock);
    int done = finished != 0;
    if (!done)
        InterlockedExchange(&interrupted, 1);
    LeaveCriticalSection(&cleanupLock);
    if (eventCame)
        SetEvent(eventCame);
    if (done)
        return TRUE;   // everything is in place: the command ends as it would
    // A closing console gives the process about five seconds in all.
    DWORD patience = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 30000 : 3000;
    for (DWORD start = GetTickCount(); holders > 0 && GetTickCount() - start < patience;)
        Sleep(10);
    CleanUpRemembered();
    CloseJournal(rememberedCount > 0);
    Say(stderr, "kvhost: interrupted; the files of this run are removed\n");
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), InterruptedExit);
    return TRUE;
}

void InstallInterruptHandler()
{
    // A process started in a group of its own begins with Ctrl+C ignored;
    // kvhost takes it in any case.
    SetConsoleCtrlHandler(NULL, FALSE);
    eventCame = CreateEventW(NULL, TRUE, FALSE, NULL);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    SweepDeadRuns();
}
