// The cost of one's own days on a page: a 24 MP page through FilterProc
// with a note on every day (birthdays among them), the holidays' names and
// the week numbers, against the same page without them, timed in
// alternating pairs; and, through the plug-in's own routines, the reading
// of the notes and names and their lettering alone, which the whole calls'
// difference hides in the noise of a busy machine.
#pragma once
#include <windows.h>
#include <stdio.h>
#include "bench/extras_case.h"

struct PersonalFigures {
    int width, height, pairs;
    double withoutMs, withMs;   // medians of the whole call
    double extraMs;             // median of (with - without) over the pairs
    double readMs;              // the month's notes and names read (medians)
    double letterMs;            // the cells' texts lettered on the AutoSized page
};

// The notes list of the case after this many bytes of other months'
// notes (0: the month's alone).
void SetPersonalNotesPadding(DWORD bytes);
// 1: the pair differs by the neighbouring months (MiniMonths=1) alone.
void SetPersonalMiniMonths(int on);
void TimePersonalCase(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                      const char *tempBase, PersonalFigures *figures);
void PrintPersonalFigures(const PersonalFigures *figures, FILE *csv);
