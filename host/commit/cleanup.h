// The clean-up registry: what a run has made or moved, to take back when it
// fails or is interrupted (Ctrl+C, Ctrl+Break, the console closed), and the
// run's journal of it.
#pragma once
#include <windows.h>

// What a run has made or moved, to take back when it is interrupted or
// fails: the interrupt handler and a failed command undo the same list, and
// a journal of it in the temporary folder lets a later run undo what a run
// that was killed left. Code that makes or moves a remembered file does so
// between HoldCleanup and ReleaseCleanup (the interrupt waits for holders
// to finish, so it never races a file being made), or as one step between
// BeginCleanupStep and EndCleanupStep (the interrupt waits for the step).
// HoldCleanup, BeginCleanupStep and Remember answer 0 once the run is
// interrupted; the caller then stops as on any other failure.
enum {
    CleanupFile = 0,         // a file the run made (a unique name): deleted
    CleanupFolder = 1,       // a folder the run made, with the files in it
    CleanupEmptyFolder = 2,  // a folder the run made for outputs: removed if empty
    CleanupPlaced = 3,       // an output put in place by a commit: deleted
    CleanupRestore = 4,      // an earlier file moved aside: put back under its name
};
// Remembering writes the journal's line first: 0 (the system's reason in
// GetLastError) when it cannot, and then the step must not be taken.
int Remember(const wchar_t *path, int kind);
// The earlier file `final`, to be moved aside to `aside`.
int RememberAside(const wchar_t *aside, const wchar_t *final);
// The file `from`, to take the name path as a placed output: known there
// by from's size and write time, which the rename keeps.
int RememberPlaced(const wchar_t *path, const wchar_t *from);
// The commit's turn, in one line of the journal: every placed output stays
// and every earlier file moved aside becomes the run's to delete. 0 when
// the line cannot be written (nothing changes).
int KeepPlaced();
void Forget(const wchar_t *path);
// How many things are remembered now.
int RememberedCount();
int HoldCleanup();
void ReleaseCleanup();
int BeginCleanupStep();
void EndCleanupStep();
// Removes one remembered file or folder now, and forgets it.
void RemoveRemembered(const wchar_t *path);
// Undoes everything remembered: files the run made and outputs it placed
// are deleted, earlier files moved aside take their names back, then the
// folders it made go; all is forgotten.
void CleanUpRemembered();
// What is remembered stays as it is now.
void ForgetRemembered();
// The command's outputs are all in place: an interrupt from now on no
// longer undoes anything and lets the command end as it would.
void FinishRun();
int Interrupted();
// A failure met while the run is being interrupted is the interrupt's to
// report: the caller (holding nothing) waits here for the handler to end
// the process. Returns at once when the run is not interrupted.
void AwaitInterrupt();
// Waits until a console event has come, whatever the handler made of it
// (the tests' pause inside a commit).
void AwaitAnyEvent();
// Installs the console control handler that undoes what is remembered and
// ends the process with InterruptedExit, then undoes what runs that are gone
// (killed, their console closed) left behind.
void InstallInterruptHandler();
enum { InterruptedExit = 130 };

// The tests' stops, each counted through the process: where the variable
// KVHOST_TEST_STOP_AT (a commit's steps) or KVHOST_TEST_STOP_SWEEP_AT (the
// things a sweep has undone) says N, the Nth call ends the process
// outright with TestStopExit, no clean-up, as a kill would.
enum { StopInCommit = 0, StopInSweep = 1, TestStopExit = 137 };
void TestStopPoint(int where);

// The journal (run_journal.cpp): every change to the remembered list as a
// line of the run's own file, held open while the run lives. Each line is
// written whole or not at all: 0 when it could not be (JournalError says
// why).
int JournalAdd(int kind, const wchar_t *path, const wchar_t *other);
int JournalForget(const wchar_t *path);
int JournalClear();
int JournalKeepPlaced();
DWORD JournalError();
// "the run's journal in FOLDER cannot be written: REASON".
void JournalFailure(char *message, int size);
// The run is over: the journal goes (also from the interrupt handler).
void CloseJournal();
// Undoes the journals of runs that are no longer alive.
void SweepDeadRuns();
// Deletes or renames as the clean-up does, for the sweep too (undo.cpp): a
// placed output only while it is as the run left it (size and write time).
void UndoPath(int kind, const wchar_t *path, const wchar_t *other);
// The order of an undo, in passes of kinds: files first (a placed output
// frees the name its earlier file takes back), then the earlier files, then
// the folders. Each pass goes newest first (a folder may hold folders).
enum { UndoPasses = 3 };
int UndoPassOf(int kind);
