// Cell texts. A cell's free part is worked out from the day number's own
// measured raster (placed as the stamping places it, with its shadow), so
// the notes begin below it whatever the number's position; with texts to
// letter, the numbers stand at the top of their cells.
// All the texts of a page take one size, so that a page reads evenly: the
// largest from half the numbers' size down at which every week number and
// every day's stack of texts fits its place, never below the page's
// smallest readable size (2 mm at its dpi, else MinTextSize). A text or a
// stack that does not fit even at that smallest size does not pull the
// others down: the text is cut with an ellipsis at the page's size, and a
// day's texts stop at the first that no longer fits the height left. The
// texts' shadow is half the numbers'.
#include "calendar/cell_notes.h"
#include "calendar/day_inks.h"
#include "calendar/fitted_text.h"
#include "calendar/month_layout.h"
#include "dates/month_texts.h"
#include "dates/week_numbers.h"
#include "text/text_raster.h"
#include <stdio.h>
#include <wchar.h>

enum { MinTextSize = 7, MaxTextsShown = 64 };

struct CellBox {
    RECT cell;          // inside the grid lines
    int numberBottom;   // first row below the day number and its shadow
    int numberLeft;     // the number's first column (the cell's right: none)
};

// The texts' shadow: at most half the numbers' size, they take half the
// numbers' offset and blur passes (rounded up), so that each looks like a
// number's, made smaller.
static void TextShadow(const CalendarSettings *numbers, CalendarSettings *texts)
{
    texts->shadowOffset = numbers->shadowOffset > 0 ? (numbers->shadowOffset + 1) / 2 : 0;
    texts->shadowBlur = numbers->shadowBlur > 0 ? (numbers->shadowBlur + 1) / 2 : 0;
}

int CellTextsWanted(const CalendarExtras *extras)
{
    return extras && extras->monthTexts && extras->monthTexts->count > 0;
}

int SmallestTextSize(const CalendarExtras *extras)
{
    // 2 mm is 20/254 of an inch, rounded up.
    if (extras && extras->dpi > 0) {
        int size = (20 * extras->dpi + 253) / 254;
        return size > MinTextSize ? size : MinTextSize;
    }
    return MinTextSize;
}

// The sizes the page's texts are chosen from: half the numbers' down to
// the smallest readable, which wins over half the numbers.
static void TextSizes(const CalendarSettings *settings, const CalendarExtras *extras,
                      int *maxSize, int *minSize)
{
    int bottom = SmallestTextSize(extras), top = settings->fontSize / 2;
    *maxSize = top > bottom ? top : bottom;
    *minSize = bottom;
}

// The height of the day numbers' rasters: one line of the settings' font,
// whatever the digits; 0 when it cannot be measured.
static int DayNumberHeightOn(LetterSurface *surface, const CalendarSettings *settings)
{
    SIZE extent = {};
    int measured = MeasureTextOn(surface, settings->fontSize, "10", settings->faceName, -1,
                                 &extent);
    return measured ? extent.cy : 0;
}

static int NumberBoxHeight(const CalendarSettings *settings, const CalendarExtras *extras,
                           int cellHeight, int numberHeight)
{
    if (settings->numberPosition == 0 && CellTextsWanted(extras) && numberHeight > 0 &&
        numberHeight < cellHeight)
        return numberHeight;
    return cellHeight;
}

int DayNumberBoxHeightOn(LetterSurface *surface, const CalendarSettings *settings,
                         const CalendarExtras *extras, int cellHeight)
{
    if (settings->numberPosition != 0 || !CellTextsWanted(extras))
        return cellHeight;
    return NumberBoxHeight(settings, extras, cellHeight, DayNumberHeightOn(surface, settings));
}

// The cell of column/row and the bottom of the number "day" in it (day 0:
// an empty cell), the numbers numberHeight high and centred in boxHeight.
// The number's left is worked out only when wantLeft: it costs a
// measurement.
static void WorkOutCell(LetterSurface *surface, const CalendarSettings *settings,
                        const PageGeometry *g, int column, int row, int day, int numberHeight,
                        int boxHeight, int wantLeft, CellBox *box)
{
    int left = g->margin + column * g->cellWidth + 1;
    int top = g->gridTop + (row + 1) * g->cellHeight + 1;
    box->cell.left = left;
    box->cell.top = top;
    box->cell.right = g->margin + (column + 1) * g->cellWidth;
    box->cell.bottom = g->gridTop + (row + 2) * g->cellHeight;
    box->numberBottom = top;
    box->numberLeft = box->cell.right;
    if (day <= 0 || numberHeight <= 0)
        return;
    int centred = settings->numberPosition == 0;
    int offsetY = centred ? (boxHeight - numberHeight) / 2 : 0;
    int shadow = ShadowOf(settings);
    box->numberBottom = top + offsetY + numberHeight + shadow;
    box->numberLeft = left;
    char digits[16];
    SIZE extent = {};
    _snprintf(digits, 15, "%d", day);
    if (centred && wantLeft &&
        MeasureTextOn(surface, settings->fontSize, digits, settings->faceName, -1, &extent))
        box->numberLeft = left + (g->cellWidth - extent.cx) / 2;
}

// The month's texts over its days.
static int MonthTextCount(const MonthTexts *texts, int dayCount)
{
    const MonthText *found[MaxTextsShown];
    int count = 0;
    for (int day = 1; texts && day <= dayCount; day++)
        count += DayTexts(texts, day, found, MaxTextsShown);
    return count;
}

static InkColour NoteInk(const CalendarExtras *extras, const MonthText *text, int weekday,
                         int holiday)
{
    if (!text->holiday && extras->noteInk.red >= 0)
        return extras->noteInk;
    return DayInk(extras, weekday, holiday);
}

static int FitRequest(FittedText *request, const wchar_t *text, int length, RECT box, int size,
                      InkColour ink)
{
    request->text = text;
    request->length = length;
    request->box = box;
    request->maxSize = request->minSize = size;
    request->ink = ink;
    request->align = FitLeft;
    request->ellipsis = 1;
    return box.right > box.left && box.bottom > box.top;
}

// The largest size from top down to bottom at which the text fits area
// whole; 0 when even bottom is too large.
static int LargestFitting(LetterSurface *surface, const CalendarSettings *settings,
                          const wchar_t *text, int length, RECT area, int top, int bottom)
{
    FittedText request = {text, length, area, top, bottom, {0, 0, 0}, FitLeft, 0};
    SIZE extent = {};
    if (area.right <= area.left || area.bottom <= area.top)
        return 0;
    return MeasureFittedOn(surface, settings, &request, &extent);
}

// A week number's places in the row's first cell: under the day number,
// else the strip left of a centred one; answers how many there are.
static int WeekNumberPlaces(const CellBox *box, RECT places[2])
{
    int third = box->cell.left + 1 + (box->cell.right - box->cell.left) / 3;
    RECT below = {box->cell.left + 1, box->numberBottom, third, box->cell.bottom - 1};
    places[0] = below;
    if (box->numberLeft - 1 <= box->cell.left + 1)
        return 1;
    RECT beside = {box->cell.left + 1, box->cell.top,
                   box->numberLeft - 1 < third ? box->numberLeft - 1 : third,
                   box->cell.bottom - 1};
    places[1] = beside;
    return 2;
}

static int WeekNumberText(int week, wchar_t *text)
{
    return _snwprintf(text, 15, L"%d", week);
}

// The largest size at which the week number fits one of its places.
static int WeekNumberLargest(LetterSurface *surface, const CalendarSettings *settings,
                             const CellBox *box, int week, int top, int bottom)
{
    wchar_t text[16];
    RECT places[2];
    int length = WeekNumberText(week, text), best = 0;
    int count = WeekNumberPlaces(box, places);
    for (int i = 0; length > 0 && i < count; i++) {
        int size = LargestFitting(surface, settings, text, length, places[i], top, bottom);
        if (size > best)
            best = size;
    }
    return best;
}

// The week number at size at the bottom left of its first place that
// holds it; answers the width it takes (0 when none does). Without draw
// it is measured only; a null dib builds it without blending.
static int DrawWeekNumber(LetterSurface *surface, PackedDib *dib,
                          const CalendarSettings *settings, const CellBox *box, int week,
                          int size, int draw)
{
    wchar_t text[16];
    RECT places[2];
    int length = WeekNumberText(week, text);
    int count = WeekNumberPlaces(box, places);
    InkColour grey = {128, 128, 128};
    int shadow = ShadowOf(settings);
    for (int i = 0; length > 0 && i < count; i++) {
        FittedText request;
        SIZE extent = {};
        if (!FitRequest(&request, text, length, places[i], size, grey))
            continue;
        request.ellipsis = 0;
        if (!MeasureFittedOn(surface, settings, &request, &extent))
            continue;
        // Moved down to the place's bottom it still fits.
        request.box.top = places[i].bottom - extent.cy - shadow;
        if (draw && !LetterFittedOn(surface, dib, settings, &request))
            return 0;
        return extent.cx + shadow;
    }
    return 0;
}

// A day's texts at size stacked from the number's bottom down, right of
// the first indent pixels of the cell (a week number's); answers how many
// had no room. Without draw they are measured only; a null dib builds them
// without blending.
static int DrawDayTexts(LetterSurface *surface, PackedDib *dib,
                        const CalendarSettings *settings, const CalendarExtras *extras,
                        const CellBox *box, int indent, int day, int weekday, int size,
                        int draw)
{
    const MonthText *found[MaxTextsShown];
    int count = DayTexts(extras->monthTexts, day, found, MaxTextsShown);
    int holiday = (extras->monthHolidays >> (day - 1)) & 1;
    int top = box->numberBottom;
    for (int i = 0; i < count; i++) {
        RECT area = {box->cell.left + 1 + indent, top, box->cell.right - 1, box->cell.bottom - 1};
        FittedText request;
        SIZE extent = {};
        const MonthText *t = found[i];
        if (!FitRequest(&request, extras->monthTexts->chars + t->offset, t->length, area, size,
                        NoteInk(extras, t, weekday, holiday)))
            return count - i;
        if (settings->numberPosition == 0)
            request.align = FitCentre;   // under the centred number
        int used = draw ? LetterFittedOn(surface, dib, settings, &request)
                       : (MeasureFittedOn(surface, settings, &request, &extent) ? extent.cy : 0);
        if (!used)
            return count - i;
        top += used + ShadowOf(settings);
    }
    return 0;
}

// The largest size not above top at which every text of the day fits whole
// and their stack fits the cell; top when even the smallest does not.
static int DayTextsLargest(LetterSurface *surface, const CalendarSettings *settings,
                           const CalendarExtras *extras, const CellBox *box, int indent, int day,
                           int top, int bottom)
{
    const MonthText *found[MaxTextsShown];
    int count = DayTexts(extras->monthTexts, day, found, MaxTextsShown);
    RECT area = {box->cell.left + 1 + indent, box->numberBottom, box->cell.right - 1,
                 box->cell.bottom - 1};
    for (int i = 0; i < count && top > bottom; i++) {
        int size = LargestFitting(surface, settings, extras->monthTexts->chars + found[i]->offset,
                                  found[i]->length, area, top, bottom);
        if (size)
            top = size;   // a text too long even at bottom is cut instead
    }
    for (int size = top; count > 0 && size >= bottom; size--)
        if (!DrawDayTexts(surface, NULL, settings, extras, box, indent, day, 0, size, 0))
            return size;
    return top;
}

// The page's cells, rows and week numbers' first columns, worked out once.
struct CellPlan {
    MonthLayout layout;
    int numberHeight, boxHeight;
    CellBox weekBox[6];
    int week[6];
};

static void DayBox(LetterSurface *surface, const CalendarSettings *settings,
                   const PageGeometry *g, const CellPlan *plan, int day, int *column, int *row,
                   CellBox *box)
{
    MonthDayCell(&plan->layout, day, column, row);
    WorkOutCell(surface, settings, g, *column, *row, day, plan->numberHeight, plan->boxHeight, 0,
                box);
}

// The one size of the page's texts (texts: the record they are lettered
// with), and each row's week number width at it in weekWidth.
static int ChooseTextSize(LetterSurface *surface, const CalendarSettings *settings,
                          const CalendarSettings *texts, const PageGeometry *g,
                          const CalendarExtras *extras, const CellPlan *plan, int weekWidth[6])
{
    int top, bottom;
    TextSizes(settings, extras, &top, &bottom);
    for (int row = 0; row < plan->layout.rows && extras->weekNumbers; row++) {
        int size = WeekNumberLargest(surface, texts, &plan->weekBox[row], plan->week[row], top,
                                     bottom);
        if (size)
            top = size;
    }
    // The indents at this size are the widest the week numbers take.
    for (int row = 0; row < plan->layout.rows && extras->weekNumbers; row++)
        weekWidth[row] = DrawWeekNumber(surface, NULL, texts, &plan->weekBox[row],
                                        plan->week[row], top, 0);
    for (int day = 1; day <= plan->layout.days && extras->monthTexts; day++) {
        int column, row;
        CellBox box;
        DayBox(surface, settings, g, plan, day, &column, &row, &box);
        int indent = column == 0 && weekWidth[row] ? weekWidth[row] + 2 : 0;
        top = DayTextsLargest(surface, texts, extras, &box, indent, day, top, bottom);
    }
    return top;
}

static int WorkOutPlan(LetterSurface *surface, const CalendarSettings *settings,
                       const PageGeometry *g, const CalendarExtras *extras, CellPlan *plan)
{
    if (!LayOutMonth(settings->year, settings->month, extras->firstDay, &plan->layout))
        return 0;
    plan->numberHeight = DayNumberHeightOn(surface, settings);
    plan->boxHeight = NumberBoxHeight(settings, extras, g->cellHeight, plan->numberHeight);
    for (int row = 0; row < plan->layout.rows && extras->weekNumbers; row++) {
        int day = MonthCellDay(&plan->layout, 0, row);
        WorkOutCell(surface, settings, g, 0, row, day, plan->numberHeight, plan->boxHeight, 1,
                    &plan->weekBox[row]);
        plan->week[row] = RowWeekNumber(settings->year, settings->month,
                                        plan->layout.firstColumn, row, extras->firstDay);
    }
    return 1;
}

int CellTextSizeOn(LetterSurface *surface, const CalendarSettings *settings,
                   const PageGeometry *g, const CalendarExtras *extras)
{
    CellPlan plan;
    int weekWidth[6] = {};
    if (!extras || (!extras->weekNumbers && !CellTextsWanted(extras)) || g->cellWidth <= 2 ||
        g->cellHeight <= 2 || !WorkOutPlan(surface, settings, g, extras, &plan))
        return 0;
    CalendarSettings texts = *settings;
    TextShadow(settings, &texts);
    return ChooseTextSize(surface, settings, &texts, g, extras, &plan, weekWidth);
}

int DrawCellTextsOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                    const PageGeometry *g, const CalendarExtras *extras)
{
    if (!extras || (!extras->weekNumbers && !extras->monthTexts))
        return 0;
    CellPlan plan;
    if (!WorkOutPlan(surface, settings, g, extras, &plan))
        return 0;
    if (g->cellWidth <= 2 || g->cellHeight <= 2)
        return MonthTextCount(extras->monthTexts, plan.layout.days);
    CalendarSettings texts = *settings;
    TextShadow(settings, &texts);
    int weekWidth[6] = {};
    int size = ChooseTextSize(surface, settings, &texts, g, extras, &plan, weekWidth);
    for (int row = 0; row < plan.layout.rows && extras->weekNumbers; row++)
        weekWidth[row] = DrawWeekNumber(surface, dib, &texts, &plan.weekBox[row], plan.week[row],
                                        size, 1);
    int unplaced = 0;
    for (int day = 1; day <= plan.layout.days && extras->monthTexts; day++) {
        int column, row;
        CellBox box;
        DayBox(surface, settings, g, &plan, day, &column, &row, &box);
        int indent = column == 0 && weekWidth[row] ? weekWidth[row] + 2 : 0;
        unplaced += DrawDayTexts(surface, dib, &texts, extras, &box, indent, day,
                                 ColumnWeekday(column, plan.layout.firstDay), size, 1);
    }
    return unplaced;
}

int DrawCellTexts(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                  const CalendarSettings *settings, const PageGeometry *g,
                  const CalendarExtras *extras)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    int unplaced = DrawCellTextsOn(&surface, dib, settings, g, extras);
    CloseLetterSurface(&surface);
    return unplaced;
}
