// The text raster builder. The text is measured on the owner window's DC,
// drawn on a top-down DIB section (row 0 at the lowest address, unlike the
// bottom-up packed DIB it is copied into) and handed back as a packed DIB.
// Both fonts start from the stock system font's description, which is
// borrowed and never deleted.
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

static int MeasureTextIn(const FontCatalogue *fonts, HDC dc, int size, const char *text,
                         const char *face, int charSet, SIZE *extent)
{
    if (!IsDrawableText(text))
        return 0;
    LOGFONTA description;
    DescribeFont(fonts, &description, size, face, charSet);
    KeepOnePixelPerEm(dc, &description);
    HFONT font = CreateFontIndirectA(&description);
    if (!font)
        return 0;
    HGDIOBJ previous = SelectObject(dc, font);
    int measured = 0;
    if (previous) {
        char spaced[256];
        sprintf(spaced, "%s ", text);
        measured = GetTextExtentPoint32A(dc, spaced, (int)strlen(spaced), extent) != 0;
        SelectObject(dc, previous);
    }
    DeleteObject(font);
    return measured;
}

int MeasureText(const FontCatalogue *fonts, HDC dc, int size, const char *text, const char *face,
                SIZE *extent)
{
    return MeasureTextIn(fonts, dc, size, text, face, -1, extent);
}

HBITMAP CreateTopDownDibSection(HDC dc, int width, int height, int bitCount, BYTE **bits)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    SetDibHeader(&info.bmiHeader, width, -height, bitCount);
    void *pixels = NULL;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, NULL, 0);
    *bits = (BYTE *)pixels;
    return bitmap;
}

// Whatever was made before a failure is released on the one way out.
int CreateTextSurface(HWND owner, int width, int height, TextSurface *surface,
                      COLORREF background)
{
    HBRUSH brush = NULL;
    RECT whole = {0, 0, width + 1, height + 1};
    surface->dc = NULL;
    surface->bitmap = NULL;
    surface->previousBitmap = NULL;
    surface->bits = NULL;
    HDC ownerDc = GetDC(owner);
    if (!ownerDc)
        return 0;
    surface->dc = CreateCompatibleDC(ownerDc);
    if (surface->dc)
        surface->bitmap = CreateTopDownDibSection(ownerDc, width, height, 24, &surface->bits);
    ReleaseDC(owner, ownerDc);
    if (!surface->bitmap)
        goto failed;
    surface->previousBitmap = SelectObject(surface->dc, surface->bitmap);
    if (!surface->previousBitmap)
        goto failed;
    brush = CreateSolidBrush(background);
    if (!brush)
        goto failed;
    FillRect(surface->dc, &whole, brush);
    DeleteObject(brush);
    return 1;

failed:
    ReleaseTextSurface(surface);
    return 0;
}

// Takes apart a surface made in full or in part.
void ReleaseTextSurface(TextSurface *surface)
{
    if (surface->previousBitmap)
        SelectObject(surface->dc, surface->previousBitmap);
    if (surface->bitmap)
        DeleteObject(surface->bitmap);
    if (surface->dc)
        DeleteDC(surface->dc);
    surface->dc = NULL;
    surface->bitmap = NULL;
    surface->previousBitmap = NULL;
    surface->bits = NULL;
}

// Draws text so that its rotated bounding box starts at (0, 0); only the
// glyphs are painted, the background stays as filled.
static void DrawTextOnSurfaceIn(const FontCatalogue *fonts, HDC dc, int size, int bold,
                                int italic, const char *text, COLORREF colour, const char *face,
                                int angle, int charSet)
{
    SIZE extent;
    if (!MeasureTextIn(fonts, dc, size, text, face, charSet, &extent))
        return;
    TextBounds bounds;
    ExtentBounds(extent, angle, &bounds);
    SetBkMode(dc, TRANSPARENT);
    LOGFONTA description;
    DescribeDrawingFontIn(fonts, &description, size, bold, italic, face, angle, charSet);
    KeepOnePixelPerEm(dc, &description);
    HFONT font = CreateFontIndirectA(&description);
    if (!font)
        return;
    HGDIOBJ previous = SelectObject(dc, font);
    if (previous) {
        SetTextColor(dc, colour);
        TextOutA(dc, -bounds.minX, -bounds.minY, text, (int)strlen(text));
        SelectObject(dc, previous);
    }
    DeleteObject(font);
}

void DrawTextOnSurface(const FontCatalogue *fonts, HDC dc, int size, int bold, int italic,
                       const char *text, COLORREF colour, const char *face, int angle)
{
    DrawTextOnSurfaceIn(fonts, dc, size, bold, italic, text, colour, face, angle, -1);
}

PackedDib *BuildTextRaster(const FontCatalogue *fonts, HWND owner, int size, int bold, int italic,
                           const char *text, COLORREF colour, const char *face, int angle,
                           COLORREF background)
{
    return BuildTextRasterInCharSet(fonts, owner, size, bold, italic, text, colour, face, angle,
                                    background, -1);
}

PackedDib *BuildTextRasterInCharSet(const FontCatalogue *fonts, HWND owner, int size, int bold,
                                    int italic, const char *text, COLORREF colour,
                                    const char *face, int angle, COLORREF background, int charSet)
{
    if (!IsDrawableText(text))
        return NULL;
    SIZE extent;
    HDC ownerDc = GetDC(owner);
    if (!ownerDc)
        return NULL;
    int measured = MeasureTextIn(fonts, ownerDc, size, text, face, charSet, &extent);
    ReleaseDC(owner, ownerDc);
    if (!measured)
        return NULL;

    TextBounds bounds;
    ExtentBounds(extent, angle, &bounds);
    int width = bounds.maxX - bounds.minX + 1;
    int height = bounds.maxY - bounds.minY + 1;
    TextSurface surface;
    if (!CreateTextSurface(owner, width, height, &surface, background)) {
        MessageBoxA(owner, "0", "test", MB_OK);
        return NULL;
    }
    DrawTextOnSurfaceIn(fonts, surface.dc, size, bold, italic, text, colour, face, angle, charSet);
    GdiFlush();

    PackedDib *raster = AllocPackedDib(width, height, 24);
    if (raster)
        CopyTopDownRows(raster, surface.bits, width, height);
    ReleaseTextSurface(&surface);
    return raster;
}

// The request as MeasureTextIn and DrawTextOnSurfaceIn make it, its font
// the surface's and selected.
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

// Measured once: the surface's DC answers as the owner's and the fresh
// surface's would. The text is drawn into the top-left of the DIB, which
// may be larger than the raster; ink past the measured extent lands
// outside the part copied, as it would be cut at a surface of the
// raster's own size.
PackedDib *BuildTextRasterOn(LetterSurface *surface, int size, int bold, int italic,
                             const char *text, const char *face, int charSet)
{
    SIZE extent;
    if (!MeasureTextOn(surface, size, text, face, charSet, &extent))
        return NULL;
    TextBounds bounds;
    ExtentBounds(extent, 0, &bounds);
    int width = bounds.maxX - bounds.minX + 1;
    int height = bounds.maxY - bounds.minY + 1;
    if (!ClearSurfaceArea(surface, width, height)) {
        MessageBoxA(surface->owner, "0", "test", MB_OK);
        return NULL;
    }
    LOGFONTA description;
    DescribeDrawingFontIn(surface->fonts, &description, size, bold, italic, face, 0, charSet);
    if (SelectRequestOn(surface, &description))
        TextOutA(surface->dc, -bounds.minX, -bounds.minY, text, (int)strlen(text));
    return SurfaceAreaRaster(surface, width, height);
}
