// Paper sizes and the photo cut to them. Sizes are kept in tenths of a
// millimetre so that the inch papers (215.9 x 279.4 mm) are exact; pixels
// are rounded once, from the tenths and the resolution.
#include "host/page/paper.h"
#include "host/pictures/image_io.h"
#include "host/cleanup/output.h"
#include "raster/dib.h"
#include <string.h>
#include <wchar.h>

struct Paper {
    const wchar_t *name;
    int shortTenths, longTenths;
};

static const Paper papers[] = {
    {L"A5", 1480, 2100},     {L"A4", 2100, 2970},    {L"A3", 2970, 4200},
    {L"Letter", 2159, 2794}, {L"Legal", 2159, 3556}, {L"Tabloid", 2794, 4318},
};

const char paperNames[] = "A5, A4, A3, Letter, Legal, Tabloid or WxHmm";

// A length in millimetres with at most one decimal, as tenths; 0 if not.
static int ParseTenths(const wchar_t *text, size_t length)
{
    int tenths = 0, digits = 0, decimals = -1;
    for (size_t i = 0; i < length; i++) {
        if (text[i] == L'.' && decimals < 0 && digits) {
            decimals = 0;
            continue;
        }
        if (text[i] < L'0' || text[i] > L'9' || decimals >= 1 || tenths > 100000)
            return 0;
        tenths = tenths * 10 + (text[i] - L'0');
        digits++;
        if (decimals >= 0)
            decimals++;
    }
    if (decimals == 0)
        return 0;  // "210." is not a number
    return decimals == 1 ? tenths : tenths * 10;
}

int ParsePaper(const wchar_t *text, int *shortTenths, int *longTenths)
{
    for (const Paper &paper : papers)
        if (_wcsicmp(text, paper.name) == 0) {
            *shortTenths = paper.shortTenths;
            *longTenths = paper.longTenths;
            return 1;
        }
    size_t length = wcslen(text);
    const wchar_t *by = wcschr(text, L'x');
    if (length < 5 || _wcsicmp(text + length - 2, L"mm") != 0 || !by)
        return 0;
    int a = ParseTenths(text, (size_t)(by - text));
    int b = ParseTenths(by + 1, (size_t)(text + length - 2 - (by + 1)));
    // From 10 mm to 2 m a side.
    if (a < 100 || b < 100 || a > 20000 || b > 20000)
        return 0;
    *shortTenths = a < b ? a : b;
    *longTenths = a < b ? b : a;
    return 1;
}

static int PixelsOf(int tenths, int dpi)
{
    return (int)(((long long)tenths * dpi * 2 + 254) / 508);
}

void PaperPagePixels(const PageChoices *page, int photoWidth, int photoHeight, int *width,
                     int *height)
{
    *width = photoWidth;
    *height = photoHeight;
    if (!page->paperShort)
        return;
    int dpi = page->dpi ? page->dpi : DefaultDpi;
    int shortSide = PixelsOf(page->paperShort, dpi), longSide = PixelsOf(page->paperLong, dpi);
    int landscape = page->orientation == PaperLandscape ||
                    (page->orientation == PaperAsPhoto && photoWidth > photoHeight);
    *width = landscape ? longSide : shortSide;
    *height = landscape ? shortSide : longSide;
}

HGLOBAL CoverDib(const BYTE *dib, int width, int height)
{
    int w = 0, h = 0, bitCount = 0;
    GetDibInfo(dib, &w, &h, &bitCount);
    if (bitCount != 24 || w <= 0 || h <= 0 || width < 1 || height < 1)
        return NULL;
    int cutW = w, cutH = (int)(((long long)w * height * 2 + width) / (2LL * width));
    if (cutH > h) {
        cutH = h;
        cutW = (int)(((long long)h * width * 2 + height) / (2LL * height));
        if (cutW > w)
            cutW = w;
    }
    if (cutW < 1)
        cutW = 1;
    if (cutH < 1)
        cutH = 1;
    int times = 1;
    while ((long long)cutW * times < width || (long long)cutH * times < height)
        times++;
    return ScaleRegionTo(dib, (w - cutW) / 2, (h - cutH) / 2, cutW, cutH, times, width, height);
}

HGLOBAL PhotoForPage(HGLOBAL image, const PageChoices *page)
{
    HGLOBAL fitted = FitImage(image, page->fitWidth, page->fitHeight);
    if (!fitted || !page->paperShort)
        return fitted;
    const BYTE *dib = (const BYTE *)GlobalLock(fitted);
    int width = 0, height = 0, photoWidth = 0, photoHeight = 0, bitCount = 0;
    GetDibInfo(dib, &photoWidth, &photoHeight, &bitCount);
    PaperPagePixels(page, photoWidth, photoHeight, &width, &height);
    HGLOBAL covered = CoverDib(dib, width, height);
    GlobalUnlock(fitted);
    GlobalFree(fitted);
    return covered;
}

ULONGLONG PageBytes(const PageChoices *page, int photoWidth, int photoHeight, int format)
{
    if (!page->paperShort)
        return EstimatedBytes(photoWidth, photoHeight, page->fitWidth, page->fitHeight, format);
    int width = 0, height = 0;
    PaperPagePixels(page, photoWidth, photoHeight, &width, &height);
    return EstimatedBytes(width, height, 0, 0, format);
}
