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

// The face actually used: the default for null, cut to what a font
// description holds. The catalogue is asked with this same name.
static void ChooseFace(const char *face, char used[LF_FACESIZE])
{
    if (!face)
        face = defaultFaceName;
    int length = 0;
    while (length < MaxFaceLength && face[length])
        length++;
    memcpy(used, face, length);
    used[length] = 0;
}

static void DescribeFont(const FontCatalogue *fonts, LOGFONTA *font, int size, const char *face)
{
    char used[LF_FACESIZE];
    ChooseFace(face, used);
    memset(font, 0, sizeof *font);
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof *font, font);
    font->lfHeight = size;
    font->lfWidth = size / 2;
    font->lfEscapement = 0;
    font->lfCharSet = (BYTE)FindFontCharSet(fonts, used);
    font->lfQuality = DRAFT_QUALITY;
    font->lfPitchAndFamily = (BYTE)FindFontPitchAndFamily(fonts, used);
    memcpy(font->lfFaceName, used, LF_FACESIZE);
}

void DescribeMeasuringFont(const FontCatalogue *fonts, LOGFONTA *font, int size, const char *face)
{
    DescribeFont(fonts, font, size, face);
}

void DescribeDrawingFont(const FontCatalogue *fonts, LOGFONTA *font, int size, int bold, int italic,
                         const char *face, int angle)
{
    DescribeFont(fonts, font, size, face);
    font->lfEscapement = -10 * angle;
    if (bold)
        font->lfWeight = FW_HEAVY;
    if (italic)
        font->lfItalic = 1;
}

static int IsDrawableText(const char *text)
{
    return text && text[0] && strlen(text) <= MaxTextLength;
}

int MeasureText(const FontCatalogue *fonts, HDC dc, int size, const char *text, const char *face,
                SIZE *extent)
{
    if (!IsDrawableText(text))
        return 0;
    LOGFONTA description;
    DescribeMeasuringFont(fonts, &description, size, face);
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
void DrawTextOnSurface(const FontCatalogue *fonts, HDC dc, int size, int bold, int italic,
                       const char *text, COLORREF colour, const char *face, int angle)
{
    SIZE extent;
    if (!MeasureText(fonts, dc, size, text, face, &extent))
        return;
    TextBounds bounds;
    ExtentBounds(extent, angle, &bounds);
    SetBkMode(dc, TRANSPARENT);
    LOGFONTA description;
    DescribeDrawingFont(fonts, &description, size, bold, italic, face, angle);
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

PackedDib *BuildTextRaster(const FontCatalogue *fonts, HWND owner, int size, int bold, int italic,
                           const char *text, COLORREF colour, const char *face, int angle,
                           COLORREF background)
{
    if (!IsDrawableText(text))
        return NULL;
    SIZE extent;
    HDC ownerDc = GetDC(owner);
    if (!ownerDc)
        return NULL;
    int measured = MeasureText(fonts, ownerDc, size, text, face, &extent);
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
    DrawTextOnSurface(fonts, surface.dc, size, bold, italic, text, colour, face, angle);
    GdiFlush();

    PackedDib *raster = AllocPackedDib(width, height, 24);
    if (raster)
        CopyTopDownRows(raster, surface.bits, width, height);
    ReleaseTextSurface(&surface);
    return raster;
}
