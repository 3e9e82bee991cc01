// The run's journal: every change to the clean-up's list as a line of the
// run's own file, held open while the run lives, and the sweep that undoes
// the journals of runs that were killed.
#pragma once
#include <windows.h>

// Each line is written whole or not at all: 0 when it could not be
// (JournalError says why). The first line opens the journal.
int JournalAdd(int kind, const wchar_t *path, const wchar_t *other);
int JournalForget(const wchar_t *path);
int JournalClear();
int JournalKeepPlaced();
DWORD JournalError();
// "the run's journal in FOLDER cannot be written: REASON".
void JournalFailure(char *message, int size);
// The run is over: the journal is closed, and goes unless keep (things are
// still to be taken back: the next run's sweep undoes them).
void CloseJournal(int keep);
// Undoes the journals of runs that are no longer alive.
void SweepDeadRuns();
