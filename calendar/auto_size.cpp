// AutoSize's fitting rule. A text's place is its raster's box (the text's
// extent plus its trailing space, which is what the stamp blends), moved by
// the stamp's own centring and widened by the shadow's offset; it must lie
// inside the cell's interior, where the pixel after the last is the next
// grid line. The font is searched by halves between the field's minimum
// and the height rule; the rule is bounded by the cells so that a very
// tall picture never measures fonts no cell could show.
#include "calendar/auto_size.h"
#include "dates/calendar_math.h"
#include "calendar/cell_notes.h"
#include "calendar/month_words.h"
#include "calendar/page_parts.h"
#include "settings/settings_fields.h"
#include "text/text_raster.h"
#include "text/wide_text.h"
#include <stdio.h>

enum { HeightPerFontPixel = 20, SidePerMarginPixel = 50, FontPixelsPerShadowPixel = 24 };

int PageKindOf(const CalendarSettings *settings, const CalendarExtras *extras)
{
    if (settings->layout == 1)
        return PageSemiTransparent;
    return extras && extras->photoArea == PhotoTopHalf ? PageTopHalf : PageQuarter;
}

static int AtLeastMinimum(size_t offset, int value)
{
    const SettingsField *field = FindSettingsField(offset);
    return field && value < field->minimum ? field->minimum : value;
}

static int ShadowFor(const CalendarSettings *record, int fontSize)
{
    if (record->shadowOffset == 0)
        return 0;
    int offset = fontSize / FontPixelsPerShadowPixel;
    return AtLeastMinimum(offsetof(CalendarSettings, shadowOffset), offset < 1 ? 1 : offset);
}

// One direction of a text's place: the raster of extent pixels, centred in
// box or at its start, and its shadow s further on, within room pixels
// from the box's start.
static int FitsAlong(int extent, int s, int box, int room, int centred)
{
    int offset = centred ? (box - extent) / 2 : 0;
    return offset >= 0 && (long long)offset + extent + s <= room;
}

struct TextPlace {
    int boxWidth, boxHeight;    // the stamp's box, 0 for none
    int roomWidth, roomHeight;  // from the box's top-left to the interior's end
    int atTop;                  // 1: at the box's top however centred
};

static int ExtentFits(const CalendarSettings *settings, SIZE extent, const TextPlace *place)
{
    int centred = settings->numberPosition == 0 && place->boxWidth != 0;
    int s = settings->shadowOffset;
    return FitsAlong(extent.cx, s, place->boxWidth, place->roomWidth, centred) &&
           FitsAlong(extent.cy, s, place->boxHeight, place->roomHeight,
                     centred && !place->atTop);
}

static int TextFits(LetterSurface *surface, const CalendarSettings *settings, const char *text,
                    const TextPlace *place)
{
    SIZE extent = {};
    if (!MeasureTextOn(surface, settings->fontSize, text, settings->faceName, -1, &extent))
        return 0;
    return ExtentFits(settings, extent, place);
}

// A locale's name or title, measured as the lettering sizes its raster:
// wide text in the face that has its glyphs, weight and slant included.
static int WideTextFits(LetterSurface *surface, const CalendarSettings *settings,
                        const wchar_t *text, int length, const TextPlace *place)
{
    LOGFONTW font;
    SIZE extent = {};
    DescribeWideTextFontOn(surface, settings->fontSize, settings->bold, settings->italic, text,
                           length, settings->faceName, &font);
    if (!MeasureWideTextOn(surface, &font, text, length, &extent))
        return 0;
    return ExtentFits(settings, extent, place);
}

// The weekday's name and the title as the lettering spells them: the
// locale's when there is one and it has the name, else the design's.
static int HeaderNameFits(LetterSurface *surface, const CalendarSettings *settings,
                          const CalendarExtras *extras, int weekday, const TextPlace *place)
{
    wchar_t name[80];
    int length = LocaleWeekday(extras, weekday, name, 80);
    if (length > 0)
        return WideTextFits(surface, settings, name, length, place);
    return TextFits(surface, settings, WeekdayName(settings->language, weekday), place);
}

static int TitleFits(LetterSurface *surface, const CalendarSettings *settings,
                     const CalendarExtras *extras, const TextPlace *place)
{
    wchar_t title[160];
    int length = LocaleTitle(settings, extras, title, 160);
    if (length > 0)
        return WideTextFits(surface, settings, title, length, place);
    char text[256];
    return !MonthTitleText(settings, extras, text) || TextFits(surface, settings, text, place);
}

int TitleFontSize(const CalendarSettings *settings, const CalendarExtras *extras)
{
    int size = settings->fontSize;
    if (!extras || !extras->autoSize || PageKindOf(settings, extras) != PageTopHalf)
        return size;
    // Half again as tall, and a little more, so that the lettered heights
    // keep the ratio through the rasteriser's rounding.
    return size + (size + 1) / 2 + size / 20 + 2;
}

void TitleLettering(const CalendarSettings *settings, const CalendarExtras *extras,
                    CalendarSettings *title)
{
    *title = *settings;
    title->fontSize = TitleFontSize(settings, extras);
    if (title->fontSize != settings->fontSize)
        title->shadowOffset = ShadowFor(settings, title->fontSize);
}

static int LetteringFitsOn(LetterSurface *surface, const CalendarSettings *settings,
                           const CalendarExtras *extras, const PageGeometry *g)
{
    int cw = g->cellWidth, ch = g->cellHeight;
    if (cw <= 1 || ch <= 1)
        return 0;
    // Numbers start one pixel into their cell both ways, header names
    // across only.
    TextPlace day = {cw, ch, cw - 1, ch - 1, 0}, header = {cw, ch, cw - 1, ch, 0};
    if (CellTextsWanted(extras)) {
        // The numbers at the top, in the upper half: the texts get the rest.
        day.atTop = 1;
        day.roomHeight = (ch - 1) / 2;
    }
    int tw = g->titleRight - g->titleLeft, th = g->titleBottom - g->titleTop;
    TextPlace title = {g->titleBoxed ? tw : 0, g->titleBoxed ? th : 0, tw, th, 0};
    char text[256];
    int days = MonthLength(settings->year, settings->month);
    for (int day_ = 1; day_ <= days; day_++) {
        sprintf(text, "%d", day_);
        if (!TextFits(surface, settings, text, &day))
            return 0;
    }
    for (int weekday = 0; weekday < 7; weekday++)
        if (!HeaderNameFits(surface, settings, extras, weekday, &header))
            return 0;
    CalendarSettings titled;
    TitleLettering(settings, extras, &titled);
    return TitleFits(surface, &titled, extras, &title);
}

int LetteringFits(const FontCatalogue *fonts, HDC dc, const CalendarSettings *settings,
                  const CalendarExtras *extras, const PageGeometry *g)
{
    LetterSurface surface;
    OpenLetterSurfaceOn(fonts, dc, &surface);
    int fits = LetteringFitsOn(&surface, settings, extras, g);
    CloseLetterSurface(&surface);
    return fits;
}

int PageMargin(const CalendarSettings *record, const CalendarExtras *extras, int width,
               int height)
{
    int side = width < height ? width : height;
    if (extras && extras->margin >= 0)
        return extras->margin < side / 4 ? extras->margin : side / 4 > 0 ? side / 4 : 0;
    if (extras && extras->autoSize)
        return AtLeastMinimum(offsetof(CalendarSettings, margin), side / SidePerMarginPixel);
    return record->margin;
}

// Every size tried measures on one surface, so each size's font is made
// once for all the month's texts.
void FitLettering(const FontCatalogue *fonts, CalendarSettings *record,
                  const CalendarExtras *extras, int width, int height)
{
    int side = width < height ? width : height;
    record->margin = extras && extras->margin >= 0
                         ? PageMargin(record, extras, width, height)
                         : AtLeastMinimum(offsetof(CalendarSettings, margin), side / SidePerMarginPixel);
    int minimum = AtLeastMinimum(offsetof(CalendarSettings, fontSize), 0);
    PageGeometry g;
    WorkOutPageGeometry(width, height, PageKindOf(record, extras), record->margin, &g);
    int high = height / HeightPerFontPixel;
    if (high > 2 * g.cellHeight + 2)
        high = 2 * g.cellHeight + 2;  // no text taller than two cells fits one
    int best = 0;
    LetterSurface surface;
    OpenLetterSurface(fonts, NULL, &surface);
    if (surface.dc) {
        CalendarSettings trial = *record;
        for (int low = minimum; low <= high;) {
            int middle = low + (high - low) / 2;
            trial.fontSize = middle;
            trial.shadowOffset = ShadowFor(record, middle);
            if (LetteringFitsOn(&surface, &trial, extras, &g)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    CloseLetterSurface(&surface);
    record->fontSize = best ? best : minimum;
    record->shadowOffset = ShadowFor(record, record->fontSize);
}
