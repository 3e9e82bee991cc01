// The plan window's rooms: its state, the pages painted from reduced
// photos, the crop's drag and zoom, and the making of the year.
#pragma once
#include "host/plan/plan_file.h"
#include "host/plugin/plugin.h"
#include "host/commands/private_settings.h"
#include "host/cli/command_line.h"

enum { PlanCells = 13 };   // the cover, then the twelve months
enum { SmallPageSide = 220, LargePageSide = 900 };

// A photo read once and reduced, so a page repaints from it at once.
struct ReducedPhoto {
    wchar_t path[MAX_PATH * 2];
    HGLOBAL dib;
    int width, height;   // the photo's own, before the reduction
};

struct PlanView {
    wchar_t planPath[MAX_PATH * 2];
    YearPlan plan;
    const HostArguments *arguments;
    Plugin plugin;
    PrivateSettings settings;
    int settingsMade;
    CalendarSettings baseRecord; // the private record as made, before a page's sizes
    ReducedPhoto photos[PlanCells];
    HGLOBAL small[PlanCells];   // each cell's page for the grid
    HGLOBAL large;              // the chosen page, large
    int chosen;                 // cell: 0 the cover, 1-12 the months
    int opened;                 // the large page is shown
    RECT largeShown;            // where the large page lies in the window
    int dragging;
    POINT dragFrom;
    int focusAtDrag[2];
    HWND window, caption, captionLabel, open, make, cancel, progress, status;
    HFONT font;                 // the system's message font at the window's DPI
    int dpi;
    HANDLE maker;               // the year being made, or null
    int cancelWanted;           // Cancel was pressed and has not reached the year yet
    int closeWanted;            // the window goes once the year has ended
    int madeStatus;
};

// The cell's page in the plan: the cover's or a month's.
PlanPage *CellPage(PlanView *view, int cell);
// The cell's page painted from its reduced photo with its long side about
// side pixels; null when it has no photo or cannot be painted.
HGLOBAL PaintPlanCell(PlanView *view, int cell, int side);
void ForgetReducedPhotos(PlanView *view);
// The photo's own size for the cell (as read), 0 when it has none.
int CellPhotoSize(PlanView *view, int cell, int *width, int *height);

// The focus of page as a point in percent (a word reads as its point).
void PageFocusPoint(const PlanPage *page, int *x, int *y);
void SetPageFocusPoint(PlanPage *page, int x, int y);
// The page's zoom one step in (steps > 0) or out, within 1-8.
void StepZoom(PlanPage *page, int steps);

// Starts `year` on the plan in a process of its own; the window hears of
// each page by WM_APP + 1 (wParam the pages done) and of the end by WM_APP
// + 2 (wParam its exit status). 0 when it cannot start.
int StartMakingYear(PlanView *view, const wchar_t *out, const wchar_t *pdf);
// Asks the year being made to stop as Ctrl+C does: it takes back its files.
void CancelMakingYear(PlanView *view);
enum { PlanPageDone = WM_APP + 1, PlanYearMade = WM_APP + 2 };
void EndMakingYear(PlanView *view);
enum { PlanColumns = 5, PlanRows = 3 };
void CellName(const PlanView *view, int cell, wchar_t *text, int size);
void CellBox(int cell, int width, int height, RECT *box);
// The window's picture area (area: its client part above the controls).
void PaintPlanWindow(PlanView *view, HDC target, const RECT *area, int margin, int label);
// The size of the cell's cut in the photo's own pixels, and the photo's.
int CellCut(PlanView *view, int cell, double *cutW, double *cutH, int *photoW, int *photoH);
