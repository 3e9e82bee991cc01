// A mini month is eight lines of seven columns: its name across the top,
// the weekdays' initials, six weeks. Its cells are at most twice as wide as
// high and never higher than wide, so it keeps a calendar's shape in any
// box; every number takes one size, the largest at which "28" fits a cell.
#include "calendar/mini_months.h"
#include "calendar/day_inks.h"
#include "calendar/fitted_text.h"
#include "calendar/month_words.h"
#include "calendar/month_layout.h"
#include "dates/locale_names.h"
#include "text/text_raster.h"

enum { MiniLines = 8, MiniGap = 4 };

static const InkColour nameInk = {0, 0, 255};

// The grid of one mini month inside box, at its left or right.
struct MiniGrid {
    int left, top, column, line;
};

static int FitGrid(RECT box, int atRight, MiniGrid *grid)
{
    int line = (box.bottom - box.top) / MiniLines;
    int column = (box.right - box.left) / 7;
    if (column > 2 * line)
        column = 2 * line;
    if (line > column)
        line = column;
    if (line < 3 || column < 3)
        return 0;
    grid->column = column;
    grid->line = line;
    grid->top = box.top;
    grid->left = atRight ? box.right - 7 * column : box.left;
    return 1;
}

int MiniMonthBoxes(LetterSurface *surface, const CalendarSettings *settings,
                   const PageGeometry *g, int kind, int captionEdge, RECT boxes[2])
{
    int m = g->margin;
    if (kind == PageTopHalf) {
        // A grid at each end, as wide as a sixth of the page at most.
        int top = captionEdge, bottom = g->gridTop - MiniGap;
        int width = (g->width - 2 * m) / 6;
        int height = bottom - top;
        if (width > 2 * 7 * height / MiniLines)
            width = 2 * 7 * height / MiniLines;
        RECT left = {m, top, m + width, bottom};
        RECT right = {g->width - m - width, top, g->width - m, bottom};
        if (settings->numberPosition != 0) {   // the title at the band's left
            left.left = right.left - MiniGap - width;
            left.right = right.left - MiniGap;
        }
        boxes[0] = left;
        boxes[1] = right;
        return height > 0 && width > 0;
    }
    if (kind != PageQuarter)
        return 0;
    // Under the title, over the caption, left of the photo.
    SIZE title = {};
    MeasureTextOn(surface, settings->fontSize, "Ag", settings->faceName, -1, &title);
    int shadow = ShadowOf(settings);
    int top = m + title.cy + shadow + MiniGap, bottom = captionEdge - MiniGap;
    int right = g->width / 2 - MiniGap;
    int half = (right - m - MiniGap) / 2;
    RECT first = {m, top, m + half, bottom};
    RECT second = {m + half + MiniGap, top, right, bottom};
    boxes[0] = first;
    boxes[1] = second;
    return bottom > top && half > 0;
}

// The month's name as the page's title spells it, without the year.
static int MiniName(const CalendarSettings *settings, const CalendarExtras *extras, int year,
                    int month, wchar_t *name, int size)
{
    if (extras->locale[0])
        return LocaleMonthTitle(extras->locale, year, month, 0, name, size);
    CalendarSettings other = *settings;
    other.year = year;
    other.month = month;
    char text[256];
    if (!MonthTitleText(&other, NULL, text))
        return 0;
    int length = MultiByteToWideChar(settings->language ? 932 : CP_ACP, 0, text, -1, name, size);
    return length > 0 ? length - 1 : 0;
}

static int LetterIn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                    const wchar_t *text, int length, RECT box, int size, InkColour ink)
{
    FittedText request = {text, length, box, size, size, ink, FitCentre, 1};
    return LetterFittedOn(surface, dib, settings, &request) ? 1 : 0;
}

static int DrawMiniMonth(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                         const CalendarExtras *extras, const MiniGrid *grid, int year, int month,
                         DWORD holidays)
{
    MonthLayout layout;
    if (!LayOutMonth(year, month, extras->firstDay, &layout))
        return 0;
    // A fifth of the column keeps the numbers apart.
    FittedText probe = {L"28", 2, {0, 0, grid->column - grid->column / 5, grid->line}, grid->line, 2,
                        {0, 0, 0}, FitCentre, 0};
    SIZE extent = {};
    int size = MeasureFittedOn(surface, settings, &probe, &extent);
    if (!size)
        return 0;
    wchar_t name[80];
    int length = MiniName(settings, extras, year, month, name, 80);
    RECT nameBox = {grid->left, grid->top, grid->left + 7 * grid->column, grid->top + grid->line};
    if (length > 0)
        LetterIn(surface, dib, settings, name, length, nameBox, size, nameInk);
    for (int column = 0; column < 7; column++) {
        int weekday = ColumnWeekday(column, layout.firstDay);
        wchar_t initial[80];
        int got = LocaleWeekday(extras, weekday, initial, 80);
        if (got <= 0)
            got = MultiByteToWideChar(settings->language ? 932 : CP_ACP, 0,
                                      WeekdayName(settings->language, weekday), -1, initial, 80) - 1;
        // One letter (or one kanji) names the column.
        int letters = got > 0 && initial[0] >= 0xD800 && initial[0] <= 0xDBFF ? 2 : 1;
        RECT box = {grid->left + column * grid->column, grid->top + grid->line,
                    grid->left + (column + 1) * grid->column - 1, grid->top + 2 * grid->line};
        if (got > 0)
            LetterIn(surface, dib, settings, initial, letters, box, size, HeaderInk(extras, weekday));
    }
    for (int day = 1; day <= layout.days; day++) {
        int column, row;
        MonthDayCell(&layout, day, &column, &row);
        wchar_t digits[4];
        int count = day >= 10 ? 2 : 1;
        digits[0] = (wchar_t)(day >= 10 ? L'0' + day / 10 : L'0' + day);
        digits[1] = (wchar_t)(L'0' + day % 10);
        RECT box = {grid->left + column * grid->column, grid->top + (row + 2) * grid->line,
                    grid->left + (column + 1) * grid->column - 1,
                    grid->top + (row + 3) * grid->line};
        int holiday = (holidays >> (day - 1)) & 1;
        LetterIn(surface, dib, settings, digits, count, box, size,
                 DayInk(extras, ColumnWeekday(column, layout.firstDay), holiday));
    }
    return 1;
}

int DrawMiniMonthsOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                     const PageGeometry *g, const CalendarExtras *extras, int kind,
                     int captionEdge)
{
    RECT boxes[2];
    if (!extras || !extras->miniMonths ||
        !MiniMonthBoxes(surface, settings, g, kind, captionEdge, boxes))
        return 0;
    // Small lettering, its shadow kept small too.
    CalendarSettings small = *settings;
    small.shadowOffset = settings->shadowOffset > 0 ? 1 : 0;
    small.shadowBlur = settings->shadowBlur > 0 ? 1 : 0;
    int drawn = 0;
    for (int i = 0; i < 2; i++) {
        int year = settings->year, month = settings->month + (i == 0 ? -1 : 1);
        if (month < 1) {
            month = 12;
            year--;
        } else if (month > 12) {
            month = 1;
            year++;
        }
        MiniGrid grid;
        if (FitGrid(boxes[i], kind == PageTopHalf ? i == 1 || settings->numberPosition != 0 : 0,
                    &grid))
            drawn += DrawMiniMonth(surface, dib, &small, extras, &grid, year, month,
                                   extras->neighbourHolidays[i]);
    }
    return drawn;
}
