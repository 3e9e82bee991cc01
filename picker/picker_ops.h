// The colour picker's inner operations, each on the picker's dialog window.
// The wheel and the ramps are painted only on WM_PAINT; a marker moves by
// being drawn again (inverted dotted lines undo themselves), so a change
// of PickerState is always bracketed by two ToggleMarkers calls.
#pragma once
#include <windows.h>
#include "picker/screen_row.h"

INT_PTR CALLBACK ColourPickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void UpdateLabels(HWND dialog);
void FillSwatch(HWND dialog);
void ToggleMarkers(HWND dialog);
void XorDottedLine(HDC dc, int x1, int y1, int x2, int y2);

// The row surface PickColour made for this run of the dialog, kept with the
// dialog's window from its first message on.
void KeepPickerRowSurface(HWND dialog, const RowSurface *surface);
const RowSurface *PickerRowSurface(HWND dialog);

void PaintColourWheel(HWND dialog);
void PaintValueBar(HWND dialog);
void PaintChannelBar(HWND dialog, int channel);   // 0 red, 1 green, 2 blue

// Drag loops: they follow the pointer until the left button is released,
// dispatching no messages.
void DragWheel(HWND dialog);
void DragValueBar(HWND dialog);
void DragChannelBar(HWND dialog, int channel);
