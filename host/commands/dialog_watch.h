// How the plug-in's settings dialog ended, seen from the host: FilterOption
// answers 1 whether OK or Cancel was pressed, and a save that failed leaves
// the settings file as it was, just as Cancel does.
#pragma once
#include <windows.h>

// Starts watching the dialogs that the calling thread makes; 0 when the
// hook cannot be set.
int StartDialogWatch();
// Stops watching. shown: a dialog was made; ok: the first one (the settings
// dialog; the colour picker and message boxes come after it) was ended by
// OK rather than by Cancel or its close box.
void StopDialogWatch(int *shown, int *ok);
