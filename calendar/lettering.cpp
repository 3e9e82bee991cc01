// Placeholder until the lettering is written: draws nothing.
#include "calendar/lettering.h"

void DrawDayNumbers(HWND owner, PackedDib *dib, int cellWidth, int cellHeight, int gridTop) {}
void DrawWeekdayHeader(HWND owner, PackedDib *dib, int cellWidth, int cellHeight, int gridTop) {}
void DrawMonthTitle(HWND owner, PackedDib *dib, int x, int y) {}
