// The cost of one's own days on a page: a 24 MP page through FilterProc
// with a note on every day (birthdays among them), the holidays' names and
// the week numbers, against the same page without them, timed in
// alternating pairs.
#pragma once
#include <windows.h>
#include <stdio.h>
#include "bench/extras_case.h"

struct PersonalFigures {
    int width, height, pairs;
    double withoutMs, withMs;   // medians of the whole call
    double extraMs;             // median of (with - without) over the pairs
};

void TimePersonalCase(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                      const char *tempBase, PersonalFigures *figures);
void PrintPersonalFigures(const PersonalFigures *figures, FILE *csv);
