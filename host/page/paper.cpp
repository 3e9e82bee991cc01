// Paper sizes and the photo cut to them. Sizes are kept in tenths of a
// millimetre so that the inch papers (215.9 x 279.4 mm) are exact; pixels
// are rounded once, from the tenths and the resolution.
#include "host/page/paper.h"
#include "host/pictures/image_io.h"
#include "host/cleanup/output.h"
#include "host/base/console_text.h"
#include "raster/cut_focus.h"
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

HGLOBAL CoverDib(const BYTE *dib, int width, int height, const char *focus)
{
    return ZoomedCoverDib(dib, width, height, focus, 1);
}

HGLOBAL ZoomedCoverDib(const BYTE *dib, int width, int height, const char *focus, double zoom)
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
    if (zoom > 1) {
        cutW = (int)(cutW / zoom + 0.5);
        cutH = (int)(cutH / zoom + 0.5);
    }
    if (cutW < 1)
        cutW = 1;
    if (cutH < 1)
        cutH = 1;
    int times = 1;
    while ((long long)cutW * times < width || (long long)cutH * times < height)
        times++;
    int left = (w - cutW) / 2, top = (h - cutH) / 2;
    CutFocus chosen;
    if (focus && ParseCutFocus(focus, &chosen))
        PlaceCut(dib, &chosen, cutW, cutH, &left, &top);
    return ScaleRegionTo(dib, left, top, cutW, cutH, times, width, height);
}

HGLOBAL PhotoForPage(HGLOBAL image, const PageChoices *page, int month)
{
    HGLOBAL fitted = FitImage(image, page->fitWidth, page->fitHeight);
    double zoom = ZoomOfPage(page, month);
    if (!fitted || (!page->paperShort && zoom <= 1))
        return fitted;
    const BYTE *dib = (const BYTE *)GlobalLock(fitted);
    int width = 0, height = 0, photoWidth = 0, photoHeight = 0, bitCount = 0;
    GetDibInfo(dib, &photoWidth, &photoHeight, &bitCount);
    // Without paper a zoomed page keeps the photo's size.
    PaperPagePixels(page, photoWidth, photoHeight, &width, &height);
    HGLOBAL covered = ZoomedCoverDib(dib, width, height, FocusOfPage(page, month), zoom);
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

ULONGLONG PagePixelCount(const PageChoices *page, int photoWidth, int photoHeight)
{
    int width = 0, height = 0;
    PaperPagePixels(page, photoWidth, photoHeight, &width, &height);
    if (!page->paperShort && page->fitWidth)
        FittedSize(photoWidth, photoHeight, page->fitWidth, page->fitHeight, &width, &height);
    return (ULONGLONG)width * (ULONGLONG)height;
}

// The paper as the user would name it: its name, else WxHmm.
static void PaperText(const PageChoices *page, char *text, int size)
{
    for (const Paper &paper : papers)
        if (paper.shortTenths == page->paperShort && paper.longTenths == page->paperLong) {
            FormatText(text, size, "%ls", paper.name);
            return;
        }
    int sides[2] = {page->paperShort, page->paperLong};
    char side[2][16];
    for (int i = 0; i < 2; i++)
        if (sides[i] % 10)
            FormatText(side[i], sizeof side[i], "%d.%d", sides[i] / 10, sides[i] % 10);
        else
            FormatText(side[i], sizeof side[i], "%d", sides[i] / 10);
    FormatText(text, size, "%sx%smm", side[0], side[1]);
}

// The highest resolution (a multiple of 10) at which a paper's page stays
// within the limit; 0 when not even the lowest does.
static int PaperFits(int shortTenths, int longTenths, int dpi, ULONGLONG limit)
{
    int longSide = PixelsOf(longTenths, dpi);
    return longSide <= MaxPageSide && (ULONGLONG)PixelsOf(shortTenths, dpi) * longSide <= limit;
}

static int HighestDpi(int shortTenths, int longTenths, ULONGLONG limit)
{
    for (int dpi = MaxDpi; dpi >= MinDpi; dpi -= dpi % 10 ? dpi % 10 : 10)
        if (PaperFits(shortTenths, longTenths, dpi, limit))
            return dpi;
    return 0;
}

void PageLimitText(ULONGLONG limit, char *text, int size)
{
    FormatText(text, size, "%d MP (A3 up to %d dpi, A4 up to %d, A5 up to %d)",
               (int)(limit / 1000000), HighestDpi(2970, 4200, limit),
               HighestDpi(2100, 2970, limit), HighestDpi(1480, 2100, limit));
}

// "8.67 GB", "145 MB": the bytes of a page of that many pixels.
static void PageBytesText(ULONGLONG pixels, int width, char *text, int size)
{
    ULONGLONG bytes = HostDibBytes(width, (int)(pixels / (ULONGLONG)width));
    if (bytes >= 1000000000ULL)
        FormatText(text, size, "%d.%02d GB", (int)(bytes / 1000000000ULL),
                   (int)(bytes % 1000000000ULL / 10000000ULL));
    else
        FormatText(text, size, "%d MB", (int)((bytes + 999999) / 1000000));
}

int PaperPageFits(const PageChoices *page, ULONGLONG limit, char *message, int size)
{
    if (!page->paperShort)
        return 1;
    int dpi = page->dpi ? page->dpi : DefaultDpi;
    int shortSide = PixelsOf(page->paperShort, dpi), longSide = PixelsOf(page->paperLong, dpi);
    ULONGLONG pixels = (ULONGLONG)shortSide * (ULONGLONG)longSide;
    if (PaperFits(page->paperShort, page->paperLong, dpi, limit))
        return 1;
    char paper[48], bytes[32], most[128], fits[96], at[32];
    PaperText(page, paper, sizeof paper);
    PageBytesText(pixels, shortSide, bytes, sizeof bytes);
    PageLimitText(limit, most, sizeof most);
    int highest = HighestDpi(page->paperShort, page->paperLong, limit);
    if (highest)
        FormatText(fits, sizeof fits, "--paper %s fits up to --dpi %d", paper, highest);
    else
        FormatText(fits, sizeof fits, "--paper %s is too large even at --dpi %d", paper, MinDpi);
    if (page->dpi)
        FormatText(at, sizeof at, "--dpi %d", dpi);
    else
        FormatText(at, sizeof at, "%d dpi", dpi);
    if (longSide > MaxPageSide)
        FormatText(message, size,
                   "--paper %s at %s makes a page %d pixels long; the longest side kvhost can "
                   "paint is %d pixels; %s",
                   paper, at, longSide, (int)MaxPageSide, fits);
    else
        FormatText(message, size,
                   "--paper %s at %s makes a page of %d x %d pixels (%s); the largest page "
                   "kvhost can paint is %s; %s",
                   paper, at, longSide, shortSide, bytes, most, fits);
    return 0;
}

int PhotoPageFits(const PageChoices *page, int photoWidth, int photoHeight, ULONGLONG limit,
                  char *message, int size)
{
    if (page->paperShort)
        return 1;
    ULONGLONG pixels = PagePixelCount(page, photoWidth, photoHeight);
    if (pixels <= limit)
        return 1;
    char bytes[32], most[128];
    int width = 0, height = 0;
    FittedSize(photoWidth, photoHeight, page->fitWidth ? page->fitWidth : photoWidth,
               page->fitWidth ? page->fitHeight : photoHeight, &width, &height);
    PageBytesText(pixels, width, bytes, sizeof bytes);
    PageLimitText(limit, most, sizeof most);
    FormatText(message, size,
               "the page would be %d x %d pixels (%s); the largest page kvhost can paint is %s; "
               "--long-side or --fit makes it smaller",
               width, height, bytes, most);
    return 0;
}
