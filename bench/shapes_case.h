// AutoSize on pictures of extreme shapes beside a 24 MP photo: one page
// through FilterProc with AutoSize=1, in both layouts, medians of a few
// calls. A tall or narrow picture must take no longer than the 24 MP one.
#pragma once
#include <windows.h>
#include <stdio.h>

typedef int(WINAPI *ShapesFilterProc)(HWND, BYTE *, int, const char *);

// Prints the table (and rows "width,height,layout,median_ms" into csv when
// given); folders go under tempBase.
void TimeShapesCase(ShapesFilterProc filterProc, HWND owner, int runs, const char *tempBase,
                    FILE *csv);
