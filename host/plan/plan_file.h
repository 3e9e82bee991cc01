// A year's plan: a text file a person can read and edit that says which
// photo each page of a year takes, where its cut is centred, how far it is
// enlarged and its caption, and the cover's. `year --plan` makes the year
// from it; the plan window arranges it by eye and writes it back.
#pragma once
#include <windows.h>

enum { PlanTextSize = 256 };

struct PlanPage {                 // the cover or one month
    wchar_t photo[MAX_PATH * 2];  // as the file says, relative to the plan's folder; "" none
    char focus[16];               // as --focus spells it ("" none: the year's default)
    double zoom;                  // >= 1; 1 when not given
    wchar_t caption[PlanTextSize];// "" none (the cover: its text=)
};

struct YearPlan {
    int year, firstMonth;         // `year 2027` (firstMonth 1) or `from 2027-09`
    int hasCover;
    PlanPage cover;
    PlanPage months[12];          // by page place; a month left out takes the photo before it
    int given[12];                // 1 where the file names the month itself
};

// One thread at a time: the reader and writer keep their lines in blocks of their own.
// Reads path; 0 with "PATH:LINE: reason" in message for the first line it cannot read.
int ReadPlanFile(const wchar_t *path, YearPlan *plan, char *message, int size);
// Writes the plan (UTF-8, a comment header, paths as stored) through a partial name and a
// rename, so the user's earlier plan is whole or replaced. 0 with the reason.
// It holds the given months and the cover that have a photo; the other months follow
// the one before them when it is read again.
int WritePlanFile(const wchar_t *path, const YearPlan *plan, char *message, int size);
// The photo of page place (0-11) as a full path: the plan's folder joined to its relative
// path; the cover with place -1. 0 when none.
int PlanPhotoPath(const wchar_t *planPath, const YearPlan *plan, int place, wchar_t *out, int size);

// The highest zoom a page takes.
enum { MaxPlanZoom = 8 };
