// Module-wide state of the plug-in frame: the DLL's own instance handle,
// from which every resource (title string, dialog templates) is loaded, and
// the buffer that receives the title.
#pragma once
#include <windows.h>

extern HINSTANCE moduleInstance;
extern char titleBuffer[256];

char *LoadTitleString(int id);

// The three exports. Every argument and result is 32 bits wide and the
// calling convention is the Windows one (__stdcall).
extern "C" {
int WINAPI FilterGetTitle(int reserved, char *title, int *first, int *second);
int WINAPI FilterProc(HWND owner, BYTE *dib, int reserved, const char *directory);
int WINAPI FilterOption(HWND owner, const char *directory);
}
