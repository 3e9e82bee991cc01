// The calendar lettering. Every text is stamped twice when a shadow offset
// is set: first soft in the shadow colour, shifted right and down, then in
// its own ink, so the text lies over its shadow. The kanji names and the
// month title's suffix are code page 932 bytes, lettered with a font request
// of the Shift-JIS character set whatever the face's own, so that a face
// without Japanese glyphs does not show them as code page 1252 letters.
// With a Locale the weekday names and the title are the locale's, as wide
// text. All the texts of a page share one drawing surface, which lives
// from the start of DrawLettering to its end.
#include "calendar/lettering.h"
#include "calendar/caption.h"
#include "calendar/mini_months.h"
#include "calendar/auto_size.h"
#include "calendar/cell_notes.h"
#include "calendar/day_inks.h"
#include "calendar/fitted_text.h"
#include "calendar/month_layout.h"
#include "calendar/month_words.h"
#include "calendar/stamp.h"
#include <stdio.h>

// extras, or the defaults in the caller's record when there are none.
static const CalendarExtras *ExtrasOrDefaults(const CalendarExtras *extras,
                                              CalendarExtras *defaults)
{
    if (extras)
        return extras;
    SetDefaultExtras(defaults);
    return defaults;
}

// The kanji texts' character set; plain ASCII keeps the face's own.
static int TextCharSet(const CalendarSettings *settings, const char *text)
{
    for (const char *c = text; settings->language && *c; c++)
        if ((BYTE)*c >= 0x80)
            return SHIFTJIS_CHARSET;
    return -1;
}

// The text's shadow first when there is one, then the text in its ink;
// answers the rasters stamped.
static int StampWithShadow(LetterSurface *surface, PackedDib *dib,
                           const CalendarSettings *settings, const char *text, int x, int y,
                           int boxWidth, int boxHeight, int red, int green, int blue)
{
    return StampWithShadowOn(surface, dib, settings, text, x, y, boxWidth, boxHeight, red, green,
                             blue, TextCharSet(settings, text));
}

// A locale's weekday name in its header cell: as the design's names are
// when it fits the cell's width at the lettering's size; a longer one (some
// languages' abbreviations are whole words) at the largest size that fits,
// cut with an ellipsis at the smallest, centred like the others.
static int StampLocaleName(LetterSurface *surface, PackedDib *dib,
                           const CalendarSettings *settings, const wchar_t *name, int length,
                           int x, int y, int cellWidth, int cellHeight, InkColour ink)
{
    // Only the width counts: the design's names may run below their cell.
    enum { AnyHeight = 1 << 20, SmallestSize = 2 };
    // The box ends short of the next column's line.
    FittedText request = {name, length, {x, y, x + cellWidth - 1, y + AnyHeight},
                          settings->fontSize, settings->fontSize, ink, FitCentre, 0};
    SIZE extent = {};
    if (MeasureFittedOn(surface, settings, &request, &extent))
        return StampWideWithShadowOn(surface, dib, settings, name, length, x, y, cellWidth,
                                     cellHeight, ink.red, ink.green, ink.blue);
    request.minSize = SmallestSize;
    request.ellipsis = 1;
    if (!MeasureFittedOn(surface, settings, &request, &extent))
        return 0;
    request.box.top = y + (cellHeight - extent.cy) / 2;
    request.box.bottom = request.box.top + AnyHeight;
    return LetterFittedOn(surface, dib, settings, &request) ? 1 : 0;
}

// The days run from the first's column on, row by row under the header.
static int DrawDayNumbersOn(LetterSurface *surface, PackedDib *dib,
                            const CalendarSettings *settings, const PageGeometry *g,
                            const CalendarExtras *extras)
{
    CalendarExtras defaults;
    extras = ExtrasOrDefaults(extras, &defaults);
    MonthLayout layout;
    int stamped = 0;
    if (!LayOutMonth(settings->year, settings->month, extras->firstDay, &layout))
        return 0;
    // Centred numbers over notes stand at the top of their cells.
    int boxHeight = DayNumberBoxHeightOn(surface, settings, extras, g->cellHeight);
    for (int day = 1; day <= layout.days; day++) {
        char text[256];
        int column, row;
        sprintf(text, "%d", day);
        MonthDayCell(&layout, day, &column, &row);
        int holiday = (extras->monthHolidays >> (day - 1)) & 1;
        InkColour ink = DayInk(extras, ColumnWeekday(column, layout.firstDay), holiday);
        stamped += StampWithShadow(surface, dib, settings, text,
                                   column * g->cellWidth + g->margin + 1,
                                   g->gridTop + (row + 1) * g->cellHeight + 1, g->cellWidth,
                                   boxHeight, ink.red, ink.green, ink.blue);
    }
    return stamped;
}

// The names rotate with the columns; each keeps its weekday's ink.
static int DrawWeekdayHeaderOn(LetterSurface *surface, PackedDib *dib,
                               const CalendarSettings *settings, const PageGeometry *g,
                               const CalendarExtras *extras)
{
    CalendarExtras defaults;
    extras = ExtrasOrDefaults(extras, &defaults);
    int stamped = 0;
    for (int column = 0; column < 7; column++) {
        int weekday = ColumnWeekday(column, extras->firstDay);
        InkColour ink = HeaderInk(extras, weekday);
        wchar_t name[80];
        int length = LocaleWeekday(extras, weekday, name, 80);
        if (length > 0) {
            stamped += StampLocaleName(surface, dib, settings, name, length,
                                       g->margin + column * g->cellWidth + 1, g->gridTop,
                                       g->cellWidth, g->cellHeight, ink);
            continue;
        }
        stamped += StampWithShadow(surface, dib, settings,
                                   WeekdayName(settings->language, weekday),
                                   g->margin + column * g->cellWidth + 1, g->gridTop,
                                   g->cellWidth, g->cellHeight, ink.red, ink.green, ink.blue);
    }
    return stamped;
}

// A caller without extras gets the design's title ink.
static const InkColour designTitleBlue = {0, 0, 255};

static int DrawTitleInBox(LetterSurface *surface, PackedDib *dib,
                          const CalendarSettings *settings, int x, int y, int boxWidth,
                          int boxHeight, const CalendarExtras *extras)
{
    char text[256];
    wchar_t title[160];
    InkColour ink = extras ? extras->titleInk : designTitleBlue;
    CalendarSettings titled;
    TitleLettering(settings, extras, &titled);
    int length = LocaleTitle(&titled, extras, title, 160);
    if (length > 0)
        return StampWideWithShadowOn(surface, dib, &titled, title, length, x, y, boxWidth,
                                     boxHeight, ink.red, ink.green, ink.blue);
    if (!MonthTitleText(&titled, extras, text))
        return 0;
    return StampWithShadow(surface, dib, &titled, text, x, y, boxWidth, boxHeight, ink.red,
                           ink.green, ink.blue);
}

// The drawing steps alone, each on a surface of its own.
int DrawDayNumbers(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, const PageGeometry *g,
                   const CalendarExtras *extras)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    int stamped = DrawDayNumbersOn(&surface, dib, settings, g, extras);
    CloseLetterSurface(&surface);
    return stamped;
}

int DrawWeekdayHeader(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                      const CalendarSettings *settings, const PageGeometry *g,
                      const CalendarExtras *extras)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    int stamped = DrawWeekdayHeaderOn(&surface, dib, settings, g, extras);
    CloseLetterSurface(&surface);
    return stamped;
}

int DrawMonthTitle(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, int x, int y, const CalendarExtras *extras)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    int stamped = DrawTitleInBox(&surface, dib, settings, x, y, 0, 0, extras);
    CloseLetterSurface(&surface);
    return stamped;
}

// The caption and the neighbouring months, both opt-in; each leaves the
// other the room it did not take.
static void DrawPageExtrasOn(LetterSurface *surface, PackedDib *dib,
                             const CalendarSettings *settings, const PageGeometry *g,
                             const CalendarExtras *extras)
{
    if (!extras || (!extras->caption[0] && !extras->miniMonths))
        return;
    int kind = PageKindOf(settings, extras);
    int captionEdge = DrawCaptionOn(surface, dib, settings, g, extras, kind);
    DrawMiniMonthsOn(surface, dib, settings, g, extras, kind, captionEdge);
}

// The page's texts share one surface, opened here and closed before the
// lettering returns.
int DrawLettering(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                  const CalendarSettings *settings, const PageGeometry *g, int titleX, int titleY,
                  const CalendarExtras *extras)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    int stamped = DrawDayNumbersOn(&surface, dib, settings, g, extras);
    stamped += DrawWeekdayHeaderOn(&surface, dib, settings, g, extras);
    if (g->titleBoxed)
        stamped += DrawTitleInBox(&surface, dib, settings, titleX, titleY,
                                  g->titleRight - g->titleLeft, g->titleBottom - g->titleTop,
                                  extras);
    else
        stamped += DrawTitleInBox(&surface, dib, settings, titleX, titleY, 0, 0, extras);
    DrawCellTextsOn(&surface, dib, settings, g, extras);
    DrawPageExtrasOn(&surface, dib, settings, g, extras);
    CloseLetterSurface(&surface);
    return stamped;
}
