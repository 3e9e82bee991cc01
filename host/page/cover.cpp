// The cover's lettering takes the calendar's fitted size, the largest up to
// a fifth of the page's height that fits the width, and the inks and halo
// of the photo under it, so the words read on a dark, light or busy photo.
#include "host/page/cover.h"
#include "host/page/cover_ink.h"
#include "raster/blend.h"
#include "raster/dib.h"
#include "calendar/fitted_text.h"
#include "text/wide_text.h"
#include "host/page/paper.h"
#include "host/plugin/plugin.h"
#include "text/font_catalogue.h"
#include <stdio.h>
#include <wchar.h>

static const wchar_t *const shortMonths[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                               L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};

void CoverText(int year, int firstMonth, int language, wchar_t *text, int size)
{
    int lastYear = firstMonth == 1 ? year : year + 1, lastMonth = (firstMonth + 10) % 12 + 1;
    if (firstMonth == 1)
        swprintf(text, size, language ? L"%d\u5E74" : L"%d", year);
    else if (language)
        swprintf(text, size, L"%d\u5E74%d\u6708 \u2013 %d\u5E74%d\u6708", year, firstMonth,
                 lastYear, lastMonth);
    else
        swprintf(text, size, L"%ls %d \u2013 %ls %d", shortMonths[firstMonth - 1], year,
                 shortMonths[lastMonth - 1], lastYear);
}

// The halo first, then the letters over it, each by its coverage.
static int LetterCover(LetterSurface *surface, PackedDib *dib, const CalendarSettings *lettering,
                       const FittedText *request)
{
    SIZE extent = {};
    int size = MeasureFittedOn(surface, lettering, request, &extent);
    if (!size)
        return 0;
    int x = request->box.left + (request->box.right - request->box.left - extent.cx) / 2;
    int y = request->box.top;
    RECT under = {x, y, x + extent.cx, y + extent.cy};
    CoverInks inks = CoverInksFor(MeanLuminance(dib, under));
    LOGFONTW font;
    int length = (int)wcslen(request->text);
    DescribeWideTextFontOn(surface, size, lettering->bold, lettering->italic, request->text,
                           length, lettering->faceName, &font);
    PackedDib *raster = BuildWideTextRasterOn(surface, &font, request->text, length);
    if (!raster)
        return 0;
    int inner = size / 20 + 1, reach = size / 7 + 2;
    PackedDib *halo = BuildHalo(raster, inner, reach);
    if (halo) {
        BlendRaster(dib, halo, x - reach, y - reach, inks.halo.red, inks.halo.green,
                    inks.halo.blue);
        FreePackedDib(halo);
    }
    BlendRaster(dib, raster, x, y, inks.letters.red, inks.letters.green, inks.letters.blue);
    return 1;
}

HGLOBAL PaintCover(HGLOBAL photo, const PageChoices *page, const CalendarSettings *record,
                   int year, int firstMonth, const wchar_t *words)
{
    HGLOBAL image = PhotoForPage(photo, page, CoverPlace);
    if (!image)
        return NULL;
    BYTE *dib = (BYTE *)GlobalLock(image);
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    wchar_t text[MaxCoverText + 1];
    if (words && *words)
        lstrcpynW(text, words, MaxCoverText + 1);
    else
        CoverText(year, firstMonth, record->language, text, MaxCoverText + 1);
    FittedText request = {};
    request.text = text;
    request.length = -1;
    request.box.left = width / 12;
    request.box.right = width - width / 12;
    request.box.top = height / 16;
    request.box.bottom = height / 16 + height / 5;
    request.maxSize = height / 5;
    request.minSize = 2;
    request.align = FitCentre;
    HWND owner = CreateOwnerWindow();
    EnumerateFonts(owner);
    CalendarSettings lettering = *record;
    lettering.shadowOffset = 0;  // the halo takes the shadow's place
    LetterSurface surface;
    OpenLetterSurface(&fontCatalogue, owner, &surface);
    LetterCover(&surface, dib, &lettering, &request);
    CloseLetterSurface(&surface);
    FreeFontCatalogue();
    if (owner)
        DestroyWindow(owner);
    GlobalUnlock(image);
    return image;
}
