// The text raster builder. The text is measured and drawn on a letter
// surface (text/letter_surface.cpp): a caller without one of its own gets
// one for the one text, so that every text is made the way the lettering
// makes it. Both fonts start from the stock system font's description,
// which is borrowed and never deleted.
#include "text/text_raster.h"
#include "text/font_catalogue.h"
#include "text/default_face.h"
#include <stdio.h>
#include <string.h>

// Bounds of the measured extent turned by angle; always holds the origin.
static void ExtentBounds(SIZE extent, int angle, TextBounds *bounds)
{
    POINT corners[4] = {{0, 0}, {extent.cx - 1, 0},
                        {extent.cx - 1, extent.cy - 1}, {0, extent.cy - 1}};
    RotatedBounds(corners, angle, bounds);
}

void ChooseFace(const char *face, char used[LF_FACESIZE])
{
    if (!face)
        face = defaultFaceName;
    int length = 0;
    while (length < MaxFaceLength && face[length])
        length++;
    memcpy(used, face, length);
    used[length] = 0;
}

// charSet < 0: the face's own from the catalogue.
static void DescribeFont(const FontCatalogue *fonts, LOGFONTA *font, int size, const char *face,
                         int charSet)
{
    char used[LF_FACESIZE];
    ChooseFace(face, used);
    memset(font, 0, sizeof *font);
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof *font, font);
    font->lfHeight = size;
    font->lfWidth = size / 2;
    font->lfEscapement = 0;
    font->lfCharSet = (BYTE)(charSet < 0 ? FindFontCharSet(fonts, used) : charSet);
    font->lfQuality = DRAFT_QUALITY;
    font->lfPitchAndFamily = (BYTE)FindFontPitchAndFamily(fonts, used);
    memcpy(font->lfFaceName, used, LF_FACESIZE);
}

void DescribeMeasuringFont(const FontCatalogue *fonts, LOGFONTA *font, int size, const char *face)
{
    DescribeFont(fonts, font, size, face, -1);
}

static void DescribeDrawingFontIn(const FontCatalogue *fonts, LOGFONTA *font, int size, int bold,
                                  int italic, const char *face, int angle, int charSet)
{
    DescribeFont(fonts, font, size, face, charSet);
    font->lfEscapement = -10 * angle;
    if (bold)
        font->lfWeight = FW_HEAVY;
    if (italic)
        font->lfItalic = 1;
}

void DescribeDrawingFont(const FontCatalogue *fonts, LOGFONTA *font, int size, int bold, int italic,
                         const char *face, int angle)
{
    DescribeDrawingFontIn(fonts, font, size, bold, italic, face, angle, -1);
}

static int IsDrawableText(const char *text)
{
    return text && text[0] && strlen(text) <= MaxTextLength;
}

// The request as the measuring and the drawing fonts make it, its font the
// surface's and selected.
static int SelectRequestOn(LetterSurface *surface, LOGFONTA *description)
{
    KeepOnePixelPerEmOn(surface, description);
    return SelectSurfaceFont(surface, SurfaceFontA(surface, description));
}

int MeasureTextOn(LetterSurface *surface, int size, const char *text, const char *face,
                  int charSet, SIZE *extent)
{
    if (!IsDrawableText(text))
        return 0;
    LOGFONTA description;
    DescribeFont(surface->fonts, &description, size, face, charSet);
    if (!SelectRequestOn(surface, &description))
        return 0;
    char spaced[256];
    sprintf(spaced, "%s ", text);
    return GetTextExtentPoint32A(surface->dc, spaced, (int)strlen(spaced), extent) != 0;
}

int MeasureText(const FontCatalogue *fonts, HDC dc, int size, const char *text, const char *face,
                SIZE *extent)
{
    LetterSurface surface;
    OpenLetterSurfaceOn(fonts, dc, &surface);
    int measured = MeasureTextOn(&surface, size, text, face, -1, extent);
    CloseLetterSurface(&surface);
    return measured;
}

// Measured once: the surface's DC answers as the owner's would. The text is
// drawn so that its rotated bounding box starts at the DIB's top-left,
// which may be larger than the raster; ink past the measured extent lands
// outside the part copied, cut as at a surface of the raster's own size.
static PackedDib *DrawTextRasterOn(LetterSurface *surface, int size, int bold, int italic,
                                   const char *text, COLORREF colour, const char *face,
                                   int angle, COLORREF background, int charSet)
{
    SIZE extent;
    if (!MeasureTextOn(surface, size, text, face, charSet, &extent))
        return NULL;
    TextBounds bounds;
    ExtentBounds(extent, angle, &bounds);
    int width = bounds.maxX - bounds.minX + 1;
    int height = bounds.maxY - bounds.minY + 1;
    if (!FillSurfaceArea(surface, width, height, background)) {
        MessageBoxA(surface->owner, "0", "test", MB_OK);
        return NULL;
    }
    LOGFONTA description;
    DescribeDrawingFontIn(surface->fonts, &description, size, bold, italic, face, angle, charSet);
    if (SelectRequestOn(surface, &description)) {
        SetTextColor(surface->dc, colour);
        TextOutA(surface->dc, -bounds.minX, -bounds.minY, text, (int)strlen(text));
        SetTextColor(surface->dc, 0);  // the stamps' ink
    }
    return SurfaceAreaRaster(surface, width, height);
}

PackedDib *BuildTextRasterOn(LetterSurface *surface, int size, int bold, int italic,
                             const char *text, const char *face, int charSet)
{
    return DrawTextRasterOn(surface, size, bold, italic, text, 0, face, 0, 0xFFFFFF, charSet);
}

PackedDib *BuildTextRaster(const FontCatalogue *fonts, HWND owner, int size, int bold, int italic,
                           const char *text, COLORREF colour, const char *face, int angle,
                           COLORREF background)
{
    return BuildTextRasterInCharSet(fonts, owner, size, bold, italic, text, colour, face, angle,
                                    background, -1);
}

// The surface's raster is its own until it closes: the caller gets a copy.
PackedDib *BuildTextRasterInCharSet(const FontCatalogue *fonts, HWND owner, int size, int bold,
                                    int italic, const char *text, COLORREF colour,
                                    const char *face, int angle, COLORREF background, int charSet)
{
    LetterSurface surface;
    OpenLetterSurface(fonts, owner, &surface);
    PackedDib *drawn = DrawTextRasterOn(&surface, size, bold, italic, text, colour, face, angle,
                                        background, charSet);
    PackedDib *raster = NULL;
    if (drawn) {
        int width = 0, height = 0, bitCount = 0;
        GetDibInfo(drawn, &width, &height, &bitCount);
        raster = AllocPackedDib(width, height, 24);
        if (raster)
            memcpy(raster, drawn, PackedDibSize(drawn));
    }
    CloseLetterSurface(&surface);
    return raster;
}
