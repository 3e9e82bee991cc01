// Tiny lettering in tall faces. A face whose ascent and descent together
// span more than twice its em square gets less than half a pixel per em at
// a cell height of 2 or so; Wine's font code then divides by zero inside
// the first metrics or extent call and takes the host down with it. The
// face's proportions are read at a large probe height instead, and such a
// request asks for one pixel per em (a negative height) rather than none.
#include "text/text_raster.h"

// Heights from this one up give every real face at least one pixel per em.
enum { TinyHeightLimit = 16, ProbeHeight = 1024 };

static int IsTinyRequest(const LOGFONTA *font)
{
    return font->lfHeight > 0 && font->lfHeight < TinyHeightLimit;
}

static void DescribeProbe(const LOGFONTA *font, LOGFONTA *probe)
{
    *probe = *font;
    probe->lfHeight = ProbeHeight;
    probe->lfWidth = 0;
    probe->lfEscapement = 0;
    probe->lfOrientation = 0;
}

// Pixels per em at the probe height; the request's own is that scaled
// down and rounded, and anything near half a pixel counts as none.
static void ApplyProbe(const TEXTMETRICA *metrics, LOGFONTA *font)
{
    int emAtProbe = metrics->tmHeight - metrics->tmInternalLeading;
    if (2 * font->lfHeight * emAtProbe <= ProbeHeight + 4 * TinyHeightLimit)
        font->lfHeight = -1;
}

// The probe font is one of the surface's, made once for all the texts of
// the face.
void KeepOnePixelPerEmOn(LetterSurface *surface, LOGFONTA *font)
{
    if (!IsTinyRequest(font))
        return;
    LOGFONTA probe;
    DescribeProbe(font, &probe);
    TEXTMETRICA metrics;
    if (SelectSurfaceFont(surface, SurfaceFontA(surface, &probe)) &&
        GetTextMetricsA(surface->dc, &metrics) && metrics.tmHeight > 0)
        ApplyProbe(&metrics, font);
}

void KeepOnePixelPerEm(HDC dc, LOGFONTA *font)
{
    LetterSurface surface;
    OpenLetterSurfaceOn(NULL, dc, &surface);
    KeepOnePixelPerEmOn(&surface, font);
    CloseLetterSurface(&surface);
}
