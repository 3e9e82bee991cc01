// Cell texts. A cell's free part is worked out from the day number's own
// measured raster (placed as the stamping places it, with its shadow), so
// the notes begin below it whatever the number's position. The texts are
// smaller than the numbers: from half their size down to MinTextSize (or
// the numbers' own size when that is smaller), each cut with an ellipsis
// when even that is too wide; a day's texts stop at the first that no
// longer fits the height that is left.
#include "calendar/cell_notes.h"
#include "calendar/calendar_math.h"
#include "calendar/day_inks.h"
#include "calendar/fitted_text.h"
#include "calendar/month_texts.h"
#include "calendar/week_numbers.h"
#include "text/text_raster.h"
#include <wchar.h>

enum { MinTextSize = 7, MaxTextsShown = 64 };

struct CellBox {
    RECT cell;          // inside the grid lines
    int numberBottom;   // first row below the day number and its shadow
};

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
static int NumberHeight(LetterSurface *surface, const CalendarSettings *settings)
{
    SIZE extent = {};
    int measured = MeasureTextOn(surface, settings->fontSize, "10", settings->faceName, -1,
                                 &extent);
    return measured ? extent.cy : 0;
}

// The cell of column/row and the bottom of the number "day" in it (day 0:
// an empty cell), the numbers numberHeight high.
static void WorkOutCell(const CalendarSettings *settings, const PageGeometry *g, int column,
                        int row, int day, int numberHeight, CellBox *box)
{
    int left = g->margin + column * g->cellWidth + 1;
    int top = g->gridTop + (row + 1) * g->cellHeight + 1;
    box->cell.left = left;
    box->cell.top = top;
    box->cell.right = g->margin + (column + 1) * g->cellWidth;
    box->cell.bottom = g->gridTop + (row + 2) * g->cellHeight;
    box->numberBottom = top;
    if (day <= 0 || numberHeight <= 0)
        return;
    int offsetY = settings->numberPosition == 0 ? (g->cellHeight - numberHeight) / 2 : 0;
    int shadow = settings->shadowOffset > 0 ? settings->shadowOffset : 0;
    box->numberBottom = top + offsetY + numberHeight + shadow;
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

// The week number in the bottom left of the row's first cell; answers the
// width it takes from the cell's left (0 when none).
static int DrawWeekNumber(LetterSurface *surface, PackedDib *dib,
                          const CalendarSettings *settings, const CellBox *box, int week)
{
    wchar_t text[16];
    int length = _snwprintf(text, 15, L"%d", week);
    RECT area = {box->cell.left + 1, box->numberBottom, box->cell.left + 1 +
                 (box->cell.right - box->cell.left) / 3, box->cell.bottom - 1};
    FittedText request;
    SIZE extent = {};
    InkColour grey = {128, 128, 128};
    if (length <= 0 || !FitRequest(&request, text, length, area, settings, grey))
        return 0;
    request.ellipsis = 0;
    if (!MeasureFittedOn(surface, settings, &request, &extent))
        return 0;
    int shadow = settings->shadowOffset > 0 ? settings->shadowOffset : 0;
    request.box.top = area.bottom - extent.cy - shadow;
    request.maxSize = MeasureFittedOn(surface, settings, &request, &extent);
    if (request.box.top < area.top || !request.maxSize)
        return 0;
    request.minSize = request.maxSize;
    return LetterFittedOn(surface, dib, settings, &request) ? extent.cx + shadow : 0;
}

// A day's texts stacked from the number's bottom down, right of the
// first indent pixels of the cell (a week number's).
static void DrawDayTexts(LetterSurface *surface, PackedDib *dib,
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
            return;
        int used = LetterFittedOn(surface, dib, settings, &request);
        if (!used)
            return;
        top += used + (settings->shadowOffset > 0 ? settings->shadowOffset : 0);
    }
}

void DrawCellTextsOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                     const PageGeometry *g, const CalendarExtras *extras)
{
    if (!extras || (!extras->weekNumbers && !extras->monthTexts))
        return;
    int firstWeekday = WeekdayOf(settings->year, settings->month, 1);
    if (firstWeekday < 0)
        firstWeekday = GregorianWeekday(settings->year, settings->month, 1);
    int dayCount = MonthLength(settings->year, settings->month);
    if (firstWeekday < 0 || dayCount <= 0 || g->cellWidth <= 2 || g->cellHeight <= 2)
        return;
    int numberHeight = NumberHeight(surface, settings);
    int firstColumn = WeekdayColumn(firstWeekday, extras->firstDay);
    int rows = (firstColumn + dayCount + 6) / 7;
    int weekWidth[6] = {};
    for (int row = 0; row < rows && extras->weekNumbers; row++) {
        int day = row == 0 ? (firstColumn == 0 ? 1 : 0) : 7 * row - firstColumn + 1;
        CellBox box;
        WorkOutCell(settings, g, 0, row, day, numberHeight, &box);
        int week = RowWeekNumber(settings->year, settings->month, firstColumn, row,
                                 extras->firstDay);
        weekWidth[row] = DrawWeekNumber(surface, dib, settings, &box, week);
    }
    for (int day = 1; day <= dayCount && extras->monthTexts; day++) {
        int column, row;
        DayCell(firstColumn, day, &column, &row);
        CellBox box;
        WorkOutCell(settings, g, column, row, day, numberHeight, &box);
        int indent = column == 0 && weekWidth[row] ? weekWidth[row] + 2 : 0;
        DrawDayTexts(surface, dib, settings, extras, &box, indent, day,
                     (column + extras->firstDay) % 7);
    }
}

void DrawCellTexts(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, const PageGeometry *g,
                   const CalendarExtras *extras)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    DrawCellTextsOn(&surface, dib, settings, g, extras);
    CloseLetterSurface(&surface);
}
