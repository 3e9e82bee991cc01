// The calendar lettering: day numbers, weekday header and month title, each
// stamped with its shadow first when the settings ask for one.
#pragma once
#include <windows.h>
#include "raster/dib.h"

void DrawDayNumbers(HWND owner, PackedDib *dib, int cellWidth, int cellHeight, int gridTop);
void DrawWeekdayHeader(HWND owner, PackedDib *dib, int cellWidth, int cellHeight, int gridTop);
void DrawMonthTitle(HWND owner, PackedDib *dib, int x, int y);
