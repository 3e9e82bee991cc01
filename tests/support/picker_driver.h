// Drives the colour picker as a user would. The test's own thread sits in
// PickColour's modal loop while a driver thread clicks and drags with
// SendInput, reads the screen and ends the dialog. Hooks on the dialog's
// thread note what it takes (its creation, presses, releases, keys,
// commands, posted messages), and the driver waits on those, not on the
// clock; only a hung dialog meets a wait's limit. A dialog that has taken
// every input and post of the script without an OK, Cancel or close is
// cancelled and the test fails.
#pragma once
#include "tests/support/picker_pixels.h"
#include <windows.h>
#include <functional>
#include <string>

typedef std::function<void(HWND dialog)> PickerScript;

// Sets red, green and blue in PickerState, runs PickColour(NULL) on this
// thread and the script on the driver thread once the dialog has painted.
// Returns PickColour's result.
int RunPicker(int red, int green, int blue, const PickerScript &script);

// Screen-coordinate mouse input through SendInput.
bool MoveMouseTo(int x, int y);
bool MoveMouseToClient(HWND window, int x, int y);
// Moves and waits until the cursor has rested at the point for 80 ms with
// the dialog idle: the pointer motion of an earlier move can reach the
// dialog's thread after the cursor has come there and carry it back.
bool MoveMouseAndRest(HWND dialog, int x, int y);
// Presses once the dialog's thread is back in its message loop.
void PressLeft(HWND dialog);
void ReleaseLeft();
// Moves onto the centre of a dialog item and clicks it there; true when the
// item took the click and told the dialog.
bool ClickItem(HWND dialog, int id);
// Alt+F4 on the dialog; returns once its thread has handled the keys.
void PressAltF4(HWND dialog);

// Polls until done() holds, for at most limitMs; true when it did.
bool WaitUntil(const std::function<bool()> &done, DWORD limitMs = 5000);
// Polls until done() has held for holdMs on end. Wine turns the X pointer
// motion of every move into input on the dialog's thread a moment later; a
// move made before the last one's motion has arrived would be undone by it.
bool WaitUntilSteady(const std::function<bool()> &done, DWORD holdMs = 80,
                     DWORD limitMs = 5000);
// Returns once the dialog's thread is back in its message loop (after any
// drag loop has ended).
void WaitIdle(HWND dialog);
// Has the dialog and all its controls paint themselves, now.
void RepaintNow(HWND dialog);

std::string ItemText(HWND dialog, int id);
std::wstring WindowTextW(HWND window);
// The control's client area as the screen shows it, in the row surface's
// pixel format.
bool ReadControl(HWND control, TestDib *pixels);
