// Paper for printing: the named sizes and WxHmm, the orientation and the
// resolution of `apply` and `year`, and the photo made to the paper's shape
// in pixels (scaled by area averaging to cover it, the middle kept).
#pragma once
#include <windows.h>
#include "host/page/page_choices.h"

enum { DefaultDpi = 300, MinDpi = 50, MaxDpi = 1200 };
enum PaperOrientation { PaperAsPhoto = 0, PaperPortrait = 1, PaperLandscape = 2 };

// A paper's name (A5, A4, A3, Letter, Legal, Tabloid, any case) or WxHmm
// (millimetres, tenths allowed: 215.9x279.4mm) into tenths of a millimetre,
// the short side first. 0 when it is neither.
int ParsePaper(const wchar_t *text, int *shortTenths, int *longTenths);
// The paper's names and their sizes, for help and messages.
extern const char paperNames[];

// The page's size in pixels for a photo of photoWidth x photoHeight: the
// paper's at the chosen resolution and orientation (the photo's own when
// none is chosen), or the photo's own size without paper. A side of the
// paper is round(tenths / 254 * dpi) pixels.
void PaperPagePixels(const PageChoices *page, int photoWidth, int photoHeight, int *width,
                     int *height);

// The photo made ready for the page in place month (FocusOfPage): fitted
// (--fit, --long-side), then to the paper's pixels when a paper is chosen,
// the cut enlarged by the page's zoom (ZoomOfPage) when it has one.
// Takes image; answers the new one, or null when there was no memory
// (image is freed either way).
HGLOBAL PhotoForPage(HGLOBAL image, const PageChoices *page, int month);

// A 24-bit DIB of exactly width x height covered by the picture: the part
// of its shape cut to the target's that focus keeps (raster/cut_focus.h's
// spelling; null for the middle), enlarged by repeating pixels where the
// picture is smaller, then averaged down. Null without memory.
HGLOBAL CoverDib(const BYTE *dib, int width, int height, const char *focus);
// The same with the cut zoom times smaller (zoom >= 1), so that what it
// keeps is enlarged about the focus, as far as the picture's edges allow.
HGLOBAL ZoomedCoverDib(const BYTE *dib, int width, int height, const char *focus, double zoom);

// The bytes the page of a photo of photoWidth x photoHeight will take at
// most in format (EstimatedBytes of its size).
ULONGLONG PageBytes(const PageChoices *page, int photoWidth, int photoHeight, int format);

// The largest pages kvhost paints, in pixels: what a 32-bit process holds at
// once, with a margin, beside the largest photo it reads. apply holds the
// photo, its page and the plug-in's copies; year holds more pages at once
// (the next photo made ready, the painter's page, the writers' pages, the
// cover and the contact sheet), so its pages are smaller.
enum : ULONGLONG { MaxApplyPagePixels = 120000000, MaxYearPagePixels = 50000000 };
// No side of a page is longer than the longest side of a photo kvhost reads.
enum { MaxPageSide = 60000 };
// The pixels of the page for a photo of that size, in 64 bits: the paper's,
// or the photo's own, fitted (--fit, --long-side).
ULONGLONG PagePixelCount(const PageChoices *page, int photoWidth, int photoHeight);
// "50 MP (A3 up to 500 dpi, A4 up to ...)": a limit and the papers it takes.
void PageLimitText(ULONGLONG limit, char *text, int size);
// 1 when the chosen paper at its resolution makes a page within limit
// pixels (or no paper is chosen); else 0 with the page's size, the limit and
// the resolution that fits this paper in message.
int PaperPageFits(const PageChoices *page, ULONGLONG limit, char *message, int size);
// The same for a page of the photo's own size (no paper chosen).
int PhotoPageFits(const PageChoices *page, int photoWidth, int photoHeight, ULONGLONG limit,
                  char *message, int size);
