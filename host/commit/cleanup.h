// The clean-up registry: what a run has made or moved, to take back when it
// fails or is interrupted (Ctrl+C, Ctrl+Break, the console closed).
#pragma once
#include "host/commit/cleanup_kinds.h"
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

