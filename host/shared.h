// What the commands of kvhost share: the settings folder as the plug-in
// wants it, the owner window, and the files to take back when a run fails
// or is interrupted (Ctrl+C, Ctrl+Break, the console closed).
#pragma once
#include <windows.h>

enum { HostPathSize = MAX_PATH + 64 };

// The settings folder as the ANSI string the plug-in opens, with its
// trailing backslash: the folder given (it must exist), or by default a
// folder of the host's own under the user's application data. A name the
// ANSI code page cannot spell is handed over as its short name. 0, with a
// message in why, when there is no such folder or no spelling the plug-in
// can open.
int SettingsDirectory(const wchar_t *given, char *directory, int size, const char **why);
HWND CreateOwnerWindow();
// A copy of a movable block (a picture), or null.
HGLOBAL CopyGlobal(HGLOBAL source);
// "kvhost COMMAND: message[: what]" on standard error; answers 2, the exit
// code of a mistake or a failed run.
int CommandFail(const char *command, const char *message, const wchar_t *what);
// Prints one line (FormatText's conversions) to standard output at once, so
// that a pipe sees progress.
void PrintLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Files and folders to remove when the run is interrupted or fails. Code
// that creates or writes a remembered file does so between HoldCleanup and
// ReleaseCleanup: the interrupt waits for holders to finish, so it never
// races a file being made. HoldCleanup and Remember answer 0 once the run is
// interrupted; the caller then stops as on any other failure.
enum { CleanupFile = 0, CleanupFolder = 1 };
int Remember(const wchar_t *path, int kind);
void Forget(const wchar_t *path);
int HoldCleanup();
void ReleaseCleanup();
// Removes one remembered file or folder now, and forgets it.
void RemoveRemembered(const wchar_t *path);
// Removes every remembered file and folder (a folder with the files in it)
// and forgets them.
void CleanUpRemembered();
// The run is complete: what it made stays.
void ForgetRemembered();
int Interrupted();
// Installs the console control handler that removes what is remembered and
// ends the process with InterruptedExit.
void InstallInterruptHandler();
enum { InterruptedExit = 130 };
