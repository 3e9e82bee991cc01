// Fitted lettering through the wide text raster. The size is guessed from
// one measurement at the largest size (extents grow nearly in proportion
// to the font height) and then stepped down until the text fits, so a text
// costs a few measurements, not one per size. A text too wide even at the
// smallest size is cut where a prefix and the ellipsis still fit, never
// inside a surrogate pair or before a combining mark. The shadow's offset
// is kept inside the box: the text's own box is that much smaller.
#include "calendar/fitted_text.h"
#include "calendar/stamp.h"
#include "text/wide_text.h"
#include <string.h>

static const wchar_t ellipsisMark = 0x2026;

// The text as lettered: the request's, or its cut form ending in the
// ellipsis; at most MaxWideTextLength characters.
struct FittedForm {
    wchar_t text[MaxWideTextLength + 1];
    int length;
    int size;
    SIZE extent;
    LOGFONTW font;          // the request, at size once chosen
};

static int RequestLength(const FittedText *request)
{
    if (!request->text)
        return 0;
    if (request->length >= 0)
        return request->length;
    int length = 0;
    while (length <= MaxWideTextLength && request->text[length])
        length++;
    return length;
}

int ShadowOf(const CalendarSettings *settings)
{
    return settings->shadowOffset > 0 ? settings->shadowOffset : 0;
}

static int Fits(SIZE extent, int width, int height)
{
    return extent.cx <= width && extent.cy <= height;
}

static int MeasureAt(LetterSurface *surface, FittedForm *form, int size, const wchar_t *text,
                     int length, SIZE *extent)
{
    ResizeWideTextFontOn(surface, &form->font, size);
    return MeasureWideTextOn(surface, &form->font, text, length, extent);
}

// The largest size from maxSize down to minSize at which the form fits.
static int ChooseSize(LetterSurface *surface, const CalendarSettings *settings,
                      const FittedText *request, FittedForm *form, int width, int height)
{
    int top = request->maxSize, bottom = request->minSize < 1 ? 1 : request->minSize;
    SIZE got = {};
    if (top < bottom)
        return 0;
    DescribeWideTextFontOn(surface, top, settings->bold, settings->italic, form->text,
                           form->length, settings->faceName, &form->font);
    if (!MeasureAt(surface, form, top, form->text, form->length, &got))
        return 0;
    if (!Fits(got, width, height)) {
        long long byWidth = (long long)top * width / got.cx + 1;
        long long byHeight = (long long)top * height / got.cy + 1;
        long long guess = byWidth < byHeight ? byWidth : byHeight;
        top = guess < top ? (int)guess : top - 1;
    }
    for (int size = top; size >= bottom; size--) {
        if (size != request->maxSize && !MeasureAt(surface, form, size, form->text, form->length, &got))
            return 0;
        if (Fits(got, width, height)) {
            form->size = size;
            form->extent = got;
            return size;
        }
    }
    return 0;
}

static int IsCutPoint(const wchar_t *text, int at)
{
    wchar_t c = text[at];
    return !(c >= 0xDC00 && c <= 0xDFFF) && !(c >= 0x0300 && c <= 0x036F);
}

// The longest prefix that, with the ellipsis, fits at minSize.
static int CutToFit(LetterSurface *surface, const FittedText *request, FittedForm *form, int width, int height)
{
    int size = request->minSize < 1 ? 1 : request->minSize, length = form->length;
    wchar_t trial[MaxWideTextLength + 1];
    int low = 0, high = length - 1, best = -1;
    SIZE bestExtent = {}, got = {};
    while (low <= high) {
        int middle = (low + high) / 2;
        memcpy(trial, form->text, middle * sizeof *trial);
        trial[middle] = ellipsisMark;
        if (MeasureAt(surface, form, size, trial, middle + 1, &got) &&
            Fits(got, width, height)) {
            best = middle;
            bestExtent = got;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    while (best > 0 && !IsCutPoint(form->text, best))
        best--;
    if (best < 0)
        return 0;
    form->text[best] = ellipsisMark;
    form->length = best + 1;
    form->size = size;
    if (!MeasureAt(surface, form, size, form->text, form->length, &bestExtent) ||
        !Fits(bestExtent, width, height))
        return 0;
    form->extent = bestExtent;
    return size;
}

static int WorkOutForm(LetterSurface *surface, const CalendarSettings *settings,
                       const FittedText *request, FittedForm *form)
{
    int length = RequestLength(request);
    int shadow = ShadowOf(settings);
    int width = request->box.right - request->box.left - shadow;
    int height = request->box.bottom - request->box.top - shadow;
    if (length <= 0 || width <= 0 || height <= 0 || request->maxSize <= 0)
        return 0;
    if (length > MaxWideTextLength) {
        if (!request->ellipsis)
            return 0;
        length = MaxWideTextLength;
    }
    memcpy(form->text, request->text, length * sizeof *form->text);
    form->text[length] = 0;
    form->length = length;
    if (!surface->dc)
        return 0;
    int size = ChooseSize(surface, settings, request, form, width, height);
    if (!size && request->ellipsis)
        size = CutToFit(surface, request, form, width, height);
    return size;
}

int MeasureFittedOn(LetterSurface *surface, const CalendarSettings *settings,
                    const FittedText *request, SIZE *extent)
{
    FittedForm form;
    if (!request || !settings || !WorkOutForm(surface, settings, request, &form))
        return 0;
    *extent = form.extent;
    return form.size;
}

int LetterFittedOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                   const FittedText *request)
{
    FittedForm form;
    if (!request || !settings || !WorkOutForm(surface, settings, request, &form))
        return 0;
    int shadow = ShadowOf(settings);
    int boxWidth = request->box.right - request->box.left - shadow;
    int x = request->box.left, y = request->box.top;
    if (request->align == FitCentre)
        x += (boxWidth - form.extent.cx) / 2;
    else if (request->align == FitRight)
        x += boxWidth - form.extent.cx;
    // Drawn at the chosen size, the raster is the measured extent; the
    // shadow is a copy of it, softened.
    CalendarSettings sized = *settings;
    sized.fontSize = form.size;
    PackedDib *raster = BuildWideTextRasterOn(surface, &form.font, form.text, form.length);
    if (!raster)
        return 0;
    if (shadow && dib)   // a null dib only asks where the text goes
        StampShadowOn(surface, dib, &sized, raster, x + shadow, y + shadow, 0, 0);
    StampRasterOn(surface, dib, &sized, raster, x, y, 0, 0, request->ink.red, request->ink.green,
                  request->ink.blue, 0);
    return form.extent.cy;
}

// One text alone, on a surface of its own.
int MeasureFitted(const FontCatalogue *fonts, const CalendarSettings *settings,
                  const FittedText *request, SIZE *extent)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, NULL, &surface);
    int size = MeasureFittedOn(&surface, settings, request, extent);
    CloseLetterSurface(&surface);
    return size;
}

int LetterFitted(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                 const CalendarSettings *settings, const FittedText *request)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    int used = LetterFittedOn(&surface, dib, settings, request);
    CloseLetterSurface(&surface);
    return used;
}
