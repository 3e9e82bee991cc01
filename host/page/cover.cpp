// The cover's lettering goes through the calendar's fitted lettering, the
// one routine that letters text into a box: the largest size up to a fifth
// of the page's height that fits the width, and a shadow offset of the
// size's 24th as AutoSize gives the pages.
#include "host/page/cover.h"
#include "raster/dib.h"
#include "calendar/fitted_text.h"
#include "host/page/paper.h"
#include "host/page/page_frame.h"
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

HGLOBAL PaintCover(HGLOBAL photo, const PageChoices *page, const CalendarSettings *record,
                   int year, int firstMonth)
{
    HGLOBAL image = PhotoForPage(photo, page);
    if (!image)
        return NULL;
    BYTE *dib = (BYTE *)GlobalLock(image);
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    wchar_t text[64];
    CoverText(year, firstMonth, record->language, text, 64);
    FittedText request = {};
    request.text = text;
    request.length = -1;
    request.box.left = width / 12;
    request.box.right = width - width / 12;
    request.box.top = height / 16;
    request.box.bottom = height / 16 + height / 5;
    request.maxSize = height / 5;
    request.minSize = 2;
    request.ink.blue = 255;
    request.align = FitCentre;
    HWND owner = CreateOwnerWindow();
    EnumerateFonts(owner);
    CalendarSettings lettering = *record;
    SIZE extent = {};
    int size = MeasureFitted(&fontCatalogue, &lettering, &request, &extent);
    if (lettering.shadowOffset != 0)
        lettering.shadowOffset = size / 24 < 1 ? 1 : size / 24;
    LetterFitted(&fontCatalogue, owner, dib, &lettering, &request);
    FreeFontCatalogue();
    if (owner)
        DestroyWindow(owner);
    GlobalUnlock(image);
    // The photo covers the whole painted cover.
    RECT whole = {0, 0, width, height};
    return FramePage(image, page, &whole, NULL, 0);
}
