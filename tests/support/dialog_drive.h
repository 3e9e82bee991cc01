// Driving modal dialogs from a test: the dialog runs modally on the test's
// own thread while a script runs on a second thread, working the controls
// with sent messages (which the dialog's thread handles before the send
// returns) and ending the dialog itself. A script that returns with the
// dialog still open has it cancelled, so no test waits on a modal loop.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// Runs open() on this thread (it shows the modal dialog and returns its
// result) and script(dialog) on a second thread as soon as a visible dialog
// of this thread with the given caption appears. *found tells whether it
// did appear within a few seconds.
INT_PTR RunDrivenDialog(const std::function<INT_PTR()> &open, const wchar_t *caption,
                        const std::function<void(HWND)> &script, bool *found = nullptr);

// The settings dialog from this program's resources, on the current record
// and catalogue, with no owner.
INT_PTR RunSettingsDialog(const std::function<void(HWND)> &script, bool *found = nullptr);

// Waits for a visible dialog owned by `owner` (a nested modal such as the
// colour picker); null if none appears within a few seconds.
HWND WaitForOwnedDialog(HWND owner);
// Waits until the window is gone; false if it is still there after a few seconds.
bool WaitForWindowGone(HWND window);

// Sends a message from a thread of its own, for a message whose handling
// opens a nested modal dialog: the script works the nested dialog, then
// FinishSend waits until the handling has run to its end (false if it has
// not within a few seconds).
HANDLE StartSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool FinishSend(HANDLE send);

// Control helpers, usable from the script's thread.
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const char *text);
// Types the characters one by one into an edit, as the keyboard would.
void TypeChars(HWND dialog, int id, const char *chars);
void ClickButton(HWND dialog, int id);
bool IsButtonChecked(HWND dialog, int id);
// What a spinner arrow sends: the step, then SB_ENDSCROLL.
void ClickSpinner(HWND dialog, int scrollBarId, int code);

// A text as an ANSI window holds it: through the ANSI code page and back,
// characters the code page lacks turned into "?".
std::wstring AsShownByAnsiWindow(const wchar_t *text);

// The settings dialog's caption and the colour picker's.
extern const wchar_t settingsCaption[];
extern const wchar_t pickerCaption[];
