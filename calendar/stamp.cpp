// Text stamping: the text's raster, softened for a shadow, blended into the
// image by raster's coverage blend. StampText opens a surface for the one
// text and stamps on it as the lettering does on its shared one, where a
// text and its shadow share one raster (the shadow blurs a copy of it).
#include "calendar/stamp.h"
#include "raster/blend.h"
#include "raster/soft_blur.h"
#include "text/text_raster.h"
#include "text/wide_text.h"
#include <string.h>

// Where a raster of width x height goes for the box at (x, y).
static POINT PlaceRaster(const CalendarSettings *settings, int x, int y, int boxWidth,
                         int boxHeight, int width, int height)
{
    POINT at = {x + (boxWidth - width) / 2, y + (boxHeight - height) / 2};
    if (settings->numberPosition != 0 || boxWidth == 0) {
        at.x = x;
        at.y = y;
    }
    return at;
}

static int ReachesImage(const PackedDib *dib, POINT at, int width, int height)
{
    int imageWidth = 0, imageHeight = 0, bitCount = 0;
    GetDibInfo(dib, &imageWidth, &imageHeight, &bitCount);
    return at.x < imageWidth && at.y < imageHeight && (long long)at.x + width > 0 &&
           (long long)at.y + height > 0;
}

// A text is built only when some of it lands on the image. A corner placed
// on the image always does, and so does a text centred in a box that lies
// wholly on it (the raster, whatever its size, covers the box's middle);
// otherwise the text's extent, which is the raster's size, tells before any
// raster is made. It is measured in the face's own character set.
static int LandsOnImageOn(LetterSurface *surface, const PackedDib *dib,
                          const CalendarSettings *settings, const char *text, int x, int y,
                          int boxWidth, int boxHeight)
{
    POINT corner = PlaceRaster(settings, x, y, boxWidth, boxHeight, 0, 0);
    if (settings->numberPosition != 0 || boxWidth == 0) {
        if (ReachesImage(dib, corner, 1, 1))
            return 1;
    } else if (boxWidth > 0 && boxHeight > 0) {
        POINT last = {x + boxWidth - 1, y + boxHeight - 1};
        POINT first = {x, y};
        if (ReachesImage(dib, first, 1, 1) && ReachesImage(dib, last, 1, 1))
            return 1;
    }
    SIZE extent = {};
    if (!MeasureTextOn(surface, settings->fontSize, text, settings->faceName, -1, &extent))
        return 1;  // let the builder find out
    POINT at = PlaceRaster(settings, x, y, boxWidth, boxHeight, extent.cx, extent.cy);
    return ReachesImage(dib, at, extent.cx, extent.cy);
}

// The blur in the raster's own rows: the surface's rasters have the
// layout AllocPackedDib gives, so no row copies are needed.
static void SoftenRasterOn(PackedDib *raster, int width, int height, int passes)
{
    for (int pass = 0; pass < passes; pass++)
        BlurRasterInPlace(raster, width, height);
}

void StampRasterOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                   PackedDib *raster, int x, int y, int boxWidth, int boxHeight, int red,
                   int green, int blue, int soft)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(raster, &width, &height, &bitCount);
    POINT at = PlaceRaster(settings, x, y, boxWidth, boxHeight, width, height);
    if (soft)
        SoftenRasterOn(raster, width, height, settings->shadowBlur);
    BlendRaster(dib, raster, at.x, at.y, red, green, blue);
}

int StampShadowOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                  const PackedDib *raster, int x, int y, int boxWidth, int boxHeight)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(raster, &width, &height, &bitCount);
    PackedDib *soft = SurfaceRaster(surface, SurfaceSoftBlock, width, height);
    if (!soft)
        return 0;
    memcpy(soft, raster, PackedDibSize(raster));
    StampRasterOn(surface, dib, settings, soft, x, y, boxWidth, boxHeight, settings->shadowRed,
                  settings->shadowGreen, settings->shadowBlue, 1);
    return 1;
}

int StampWithShadowOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                      const char *text, int x, int y, int boxWidth, int boxHeight, int red,
                      int green, int blue, int charSet)
{
    int s = settings->shadowOffset;
    int shadowLands = s != 0 && LandsOnImageOn(surface, dib, settings, text, x + s, y + s,
                                               boxWidth, boxHeight);
    int textLands = LandsOnImageOn(surface, dib, settings, text, x, y, boxWidth, boxHeight);
    if (!shadowLands && !textLands)
        return 0;
    PackedDib *raster = BuildTextRasterOn(surface, settings->fontSize, settings->bold,
                                          settings->italic, text, settings->faceName, charSet);
    if (!raster)
        return 0;
    int stamped = 0;
    if (shadowLands)
        stamped += StampShadowOn(surface, dib, settings, raster, x + s, y + s, boxWidth,
                                 boxHeight);
    if (textLands) {
        StampRasterOn(surface, dib, settings, raster, x, y, boxWidth, boxHeight, red, green,
                      blue, 0);
        stamped++;
    }
    return stamped;
}

int StampWideWithShadowOn(LetterSurface *surface, PackedDib *dib,
                          const CalendarSettings *settings, const wchar_t *text, int length,
                          int x, int y, int boxWidth, int boxHeight, int red, int green, int blue)
{
    int s = settings->shadowOffset;
    LOGFONTW font;
    DescribeWideTextFontOn(surface, settings->fontSize, settings->bold, settings->italic, text,
                           length, settings->faceName, &font);
    PackedDib *raster = BuildWideTextRasterOn(surface, &font, text, length);
    if (raster && s != 0)
        StampShadowOn(surface, dib, settings, raster, x + s, y + s, boxWidth, boxHeight);
    if (raster)
        StampRasterOn(surface, dib, settings, raster, x, y, boxWidth, boxHeight, red, green,
                      blue, 0);
    return s != 0 ? 2 : 1;
}

int StampText(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
              const CalendarSettings *settings, const char *text, int x, int y, int boxWidth,
              int boxHeight, int red, int green, int blue, int soft)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    int stamped = 0;
    if (LandsOnImageOn(&surface, dib, settings, text, x, y, boxWidth, boxHeight)) {
        PackedDib *raster = BuildTextRasterOn(&surface, settings->fontSize, settings->bold,
                                              settings->italic, text, settings->faceName, -1);
        if (raster) {
            StampRasterOn(&surface, dib, settings, raster, x, y, boxWidth, boxHeight, red, green,
                          blue, soft);
            stamped = 1;
        }
    }
    CloseLetterSurface(&surface);
    return stamped;
}
