// Cell texts. A cell's free part is worked out from the day number's own
// measured raster (placed as the stamping places it, with its shadow), so
// the notes begin below it whatever the number's position; with texts to
// letter, the numbers stand at the top of their cells.
// The texts are smaller than the numbers: from half their size down to
// MinTextSize (or the numbers' own size when that is smaller), each cut
// with an ellipsis when even that is too wide, with a shadow half the
// numbers'; a day's texts stop at the first that no longer fits the height
// that is left.
#include "calendar/cell_notes.h"
#include "calendar/calendar_math.h"
#include "calendar/day_inks.h"
#include "calendar/fitted_text.h"
#include "calendar/month_texts.h"
#include "calendar/week_numbers.h"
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

static void TextSizes(const CalendarSettings *settings, int *maxSize, int *minSize)
{
    int top = settings->fontSize / 2, bottom = MinTextSize;
    if (top < MinTextSize)
        top = settings->fontSize < MinTextSize ? settings->fontSize : MinTextSize;
    if (bottom > top)
        bottom = top;
    *maxSize = top;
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

static int FitRequest(FittedText *request, const wchar_t *text, int length, RECT box,
                      const CalendarSettings *settings, InkColour ink)
{
    request->text = text;
    request->length = length;
    request->box = box;
    TextSizes(settings, &request->maxSize, &request->minSize);
    request->ink = ink;
    request->align = FitLeft;
    request->ellipsis = 1;
    return box.right > box.left && box.bottom > box.top;
}

// The week number at the bottom of area, at its left; answers the width
// it takes (0 when it does not fit).
static int WeekNumberIn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                        const wchar_t *text, int length, RECT area)
{
    FittedText request;
    SIZE extent = {};
    InkColour grey = {128, 128, 128};
    if (!FitRequest(&request, text, length, area, settings, grey))
        return 0;
    request.ellipsis = 0;
    int size = MeasureFittedOn(surface, settings, &request, &extent);
    if (!size)
        return 0;
    // Moved down to the area's bottom at the size found, it still fits.
    int shadow = ShadowOf(settings);
    request.box.top = area.bottom - extent.cy - shadow;
    request.maxSize = request.minSize = size;
    if (!LetterFittedOn(surface, dib, settings, &request))
        return 0;
    return extent.cx + shadow;
}

// The week number in the bottom left of the row's first cell: under the
// day number, else in the strip left of a centred one.
static int DrawWeekNumber(LetterSurface *surface, PackedDib *dib,
                          const CalendarSettings *settings, const CellBox *box, int week)
{
    wchar_t text[16];
    int length = _snwprintf(text, 15, L"%d", week);
    if (length <= 0)
        return 0;
    int third = box->cell.left + 1 + (box->cell.right - box->cell.left) / 3;
    RECT below = {box->cell.left + 1, box->numberBottom, third, box->cell.bottom - 1};
    int width = WeekNumberIn(surface, dib, settings, text, length, below);
    if (width || box->numberLeft - 1 <= box->cell.left + 1)
        return width;
    RECT beside = {box->cell.left + 1, box->cell.top,
                   box->numberLeft - 1 < third ? box->numberLeft - 1 : third,
                   box->cell.bottom - 1};
    return WeekNumberIn(surface, dib, settings, text, length, beside);
}

// A day's texts stacked from the number's bottom down, right of the
// first indent pixels of the cell (a week number's); answers how many had
// no room.
static int DrawDayTexts(LetterSurface *surface, PackedDib *dib,
                         const CalendarSettings *settings, const CalendarExtras *extras,
                         const CellBox *box, int indent, int day, int weekday)
{
    const MonthText *found[MaxTextsShown];
    int count = DayTexts(extras->monthTexts, day, found, MaxTextsShown);
    int holiday = (extras->monthHolidays >> (day - 1)) & 1;
    int top = box->numberBottom;
    for (int i = 0; i < count; i++) {
        RECT area = {box->cell.left + 1 + indent, top, box->cell.right - 1, box->cell.bottom - 1};
        FittedText request;
        const MonthText *t = found[i];
        if (!FitRequest(&request, extras->monthTexts->chars + t->offset, t->length, area,
                        settings, NoteInk(extras, t, weekday, holiday)))
            return count - i;
        if (settings->numberPosition == 0)
            request.align = FitCentre;   // under the centred number
        int used = LetterFittedOn(surface, dib, settings, &request);
        if (!used)
            return count - i;
        top += used + ShadowOf(settings);
    }
    return 0;
}

int DrawCellTextsOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                    const PageGeometry *g, const CalendarExtras *extras)
{
    if (!extras || (!extras->weekNumbers && !extras->monthTexts))
        return 0;
    int firstWeekday = FirstWeekdayOf(settings->year, settings->month);
    int dayCount = MonthLength(settings->year, settings->month);
    if (firstWeekday < 0 || dayCount <= 0)
        return 0;
    if (g->cellWidth <= 2 || g->cellHeight <= 2)
        return MonthTextCount(extras->monthTexts, dayCount);
    int numberHeight = DayNumberHeightOn(surface, settings);
    int boxHeight = NumberBoxHeight(settings, extras, g->cellHeight, numberHeight);
    CalendarSettings texts = *settings;
    TextShadow(settings, &texts);
    int firstColumn = WeekdayColumn(firstWeekday, extras->firstDay);
    int rows = (firstColumn + dayCount + 6) / 7;
    int weekWidth[6] = {};
    for (int row = 0; row < rows && extras->weekNumbers; row++) {
        int day = row == 0 ? (firstColumn == 0 ? 1 : 0) : 7 * row - firstColumn + 1;
        CellBox box;
        WorkOutCell(surface, settings, g, 0, row, day, numberHeight, boxHeight, 1, &box);
        int week = RowWeekNumber(settings->year, settings->month, firstColumn, row,
                                 extras->firstDay);
        weekWidth[row] = DrawWeekNumber(surface, dib, &texts, &box, week);
    }
    int unplaced = 0;
    for (int day = 1; day <= dayCount && extras->monthTexts; day++) {
        int column, row;
        DayCell(firstColumn, day, &column, &row);
        CellBox box;
        WorkOutCell(surface, settings, g, column, row, day, numberHeight, boxHeight, 0, &box);
        int indent = column == 0 && weekWidth[row] ? weekWidth[row] + 2 : 0;
        unplaced += DrawDayTexts(surface, dib, &texts, extras, &box, indent, day,
                                 (column + extras->firstDay) % 7);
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
