// The settings dialog: a modal dialog on the template "kv_zarovozo" that
// edits the module-wide CalendarSettings in place, every control storing
// its value the moment it is worked. OK ends it with 1, Cancel, Esc and the
// close box with 0; the caller decides by that whether to save.
#pragma once
#include <windows.h>
#include "text/font_catalogue.h"

// The dialog's parameter (DialogBoxParam's last) is the font catalogue
// whose faces the face box lists.
INT_PTR CALLBACK CalendarDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Number edits. Values are clamped into minimum..maximum when stored; note
// the order of the two bounds.
int SetEditInt(HWND edit, int value);
void ReadEditInt(HWND dialog, int editId, int *field, int maximum, int minimum);
void StepEditInt(HWND dialog, int editId, int *field, int maximum, int minimum, int scrollCode);

// The face combo box: every name of fonts (none for null), the stored face
// selected.
int FillFaceCombo(HWND dialog, const FontCatalogue *fonts);
int StoreChosenFace(HWND dialog);

// The owner-drawn colour buttons and their drawing helpers. Rectangles are
// left, top, right, bottom with the right and bottom edges excluded.
int DrawColourButton(HWND dialog, const DRAWITEMSTRUCT *item);
int FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
int DrawRaisedFrame(HDC dc, int left, int top, int right, int bottom);
int FillRaisedRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
