// The crop as the plan window moves it: the focus as a point in percent of
// the photo, and the zoom in steps between 1 and 8.
#include "host/commands/plan_window_parts.h"
#include "raster/cut_focus.h"
#include <stdio.h>
#include <math.h>

void PageFocusPoint(const PlanPage *page, int *x, int *y)
{
    CutFocus focus = {FocusCentre, 50, 50};
    *x = *y = 50;
    if (!page->focus[0] || !ParseCutFocus(page->focus, &focus))
        return;
    // An edge word keeps that edge: its point is on it.
    switch (focus.kind) {
    case FocusPoint: *x = focus.x; *y = focus.y; break;
    case FocusTop: *y = 0; break;
    case FocusBottom: *y = 100; break;
    case FocusLeft: *x = 0; break;
    case FocusRight: *x = 100; break;
    }
}

void SetPageFocusPoint(PlanPage *page, int x, int y)
{
    x = x < 0 ? 0 : x > 100 ? 100 : x;
    y = y < 0 ? 0 : y > 100 ? 100 : y;
    snprintf(page->focus, sizeof page->focus, "%d%%,%d%%", x, y);
}

// Steps of a quarter, so that a few presses or wheel notches show.
void StepZoom(PlanPage *page, int steps)
{
    double zoom = (page->zoom >= 1 ? page->zoom : 1) + 0.25 * steps;
    zoom = zoom < 1 ? 1 : zoom > 8 ? 8 : zoom;
    page->zoom = floor(zoom * 4 + 0.5) / 4;
}
