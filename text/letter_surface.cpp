// The shared drawing surface. The DC is made once; the DIB section is made
// when the first text is drawn and replaced by a larger one only when a
// text does not fit, so a page's texts cost one or two DIB sections rather
// than one each. A text's area is whitened by its bytes before it is drawn
// (the same white FillRect would give; another background by its pixels),
// so what an earlier, larger text left elsewhere on the DIB never reaches a
// raster: a raster is only ever copied from the area just filled and drawn.
#include "text/letter_surface.h"
#include <string.h>

static void ClearSurfaceRecord(LetterSurface *surface)
{
    memset(surface, 0, sizeof *surface);
}

// A memory DC of the screen's kind: the owner's own DC is not needed to
// measure or draw on one, and taking it costs more than a text's drawing.
void OpenLetterSurface(const FontCatalogue *fonts, HWND owner, LetterSurface *surface)
{
    ClearSurfaceRecord(surface);
    surface->fonts = fonts;
    surface->owner = owner;
    surface->dc = CreateCompatibleDC(NULL);
    surface->ownsDc = 1;
    if (surface->dc) {
        surface->firstBitmap = GetCurrentObject(surface->dc, OBJ_BITMAP);
        surface->firstFont = GetCurrentObject(surface->dc, OBJ_FONT);
        SetBkMode(surface->dc, TRANSPARENT);
        SetTextColor(surface->dc, 0);
    }
}

void OpenLetterSurfaceOn(const FontCatalogue *fonts, HDC dc, LetterSurface *surface)
{
    ClearSurfaceRecord(surface);
    surface->fonts = fonts;
    surface->dc = dc;
    if (dc)
        surface->firstFont = GetCurrentObject(dc, OBJ_FONT);
}

// The DC's own bitmap and font go back in before anything is deleted; a
// borrowed DC gets back its font and keeps its bitmap and its modes (only
// measuring is done on one).
void CloseLetterSurface(LetterSurface *surface)
{
    if (surface->dc && surface->selected)
        SelectObject(surface->dc, surface->firstFont);
    if (surface->dc && surface->bitmap)
        SelectObject(surface->dc, surface->firstBitmap);
    for (int i = 0; i < surface->fontCount; i++)
        DeleteObject(surface->fontList[i].font);
    if (surface->bitmap)
        DeleteObject(surface->bitmap);
    if (surface->dc && surface->ownsDc)
        DeleteDC(surface->dc);
    for (int i = 0; i < SurfaceBlockCount; i++)
        FreeLockedBlock(surface->blocks[i]);
    ClearSurfaceRecord(surface);
}

enum { FirstWidthPerHeight = 8 };

// The old DIB goes before the new one is made: a host short of GDI objects
// may have room for only one.
static int GrowSurface(LetterSurface *surface, int width, int height)
{
    if (surface->bitmap) {
        SelectObject(surface->dc, surface->firstBitmap);
        DeleteObject(surface->bitmap);
        surface->bitmap = NULL;
        surface->bits = NULL;
    }
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    SetDibHeader(&info.bmiHeader, width, -height, 24);
    void *pixels = NULL;
    HBITMAP bitmap = CreateDIBSection(surface->dc, &info, DIB_RGB_COLORS, &pixels, NULL, 0);
    if (!bitmap)
        return 0;
    if (!pixels || !SelectObject(surface->dc, bitmap)) {
        DeleteObject(bitmap);
        return 0;
    }
    surface->bitmap = bitmap;
    surface->bits = (BYTE *)pixels;
    surface->width = width;
    surface->height = height;
    surface->stride = DibStride(24, width);
    return 1;
}

BYTE *ClearSurfaceArea(LetterSurface *surface, int width, int height)
{
    if (!surface->dc || !surface->ownsDc || width <= 0 || height <= 0)
        return NULL;
    if (width > surface->width || height > surface->height || !surface->bitmap) {
        // The texts of a page share their font's height and are at most a
        // few heights wide (a title with its year is about seven): the
        // first DIB is made that wide, and a later one at least twice as
        // wide, so that a page's texts seldom need a second.
        int w = width > 2 * surface->width ? width : 2 * surface->width;
        if (!surface->bitmap && (long long)w < FirstWidthPerHeight * (long long)height)
            w = FirstWidthPerHeight * height;
        int h = height > surface->height ? height : surface->height;
        if (!GrowSurface(surface, w, h))
            return NULL;
    }
    GdiFlush();
    for (int y = 0; y < height; y++)
        memset(surface->bits + (size_t)y * surface->stride, 0xFF, 3 * (size_t)width);
    return surface->bits;
}

BYTE *FillSurfaceArea(LetterSurface *surface, int width, int height, COLORREF background)
{
    BYTE *bits = ClearSurfaceArea(surface, width, height);
    if (!bits || background == RGB(255, 255, 255))
        return bits;
    for (int y = 0; y < height; y++)
        FillBgr(bits + (size_t)y * surface->stride, width, GetRValue(background),
                GetGValue(background), GetBValue(background));
    return bits;
}

// The block grown to hold bytes; its contents are not kept.
static BYTE *SurfaceBlock(LetterSurface *surface, int block, long long bytes)
{
    if (bytes <= 0 || bytes > 0x7FFFFFFFLL)
        return NULL;
    if ((DWORD)bytes > surface->blockBytes[block]) {
        FreeLockedBlock(surface->blocks[block]);
        surface->blocks[block] = (BYTE *)AllocLockedBlock((DWORD)bytes);
        surface->blockBytes[block] = surface->blocks[block] ? (DWORD)bytes : 0;
    }
    return surface->blocks[block];
}

PackedDib *SurfaceRaster(LetterSurface *surface, int block, int width, int height)
{
    int stride = DibStride(24, width);
    if (width < 0 || height < 0 || stride < 0)
        return NULL;
    long long bytes = (long long)stride * height + sizeof(BITMAPINFOHEADER);
    PackedDib *raster = SurfaceBlock(surface, block, bytes);
    if (!raster)
        return NULL;
    BITMAPINFOHEADER header;
    SetDibHeader(&header, width, height, 24);
    memcpy(raster, &header, sizeof header);
    return raster;
}

PackedDib *SurfaceAreaRaster(LetterSurface *surface, int width, int height)
{
    GdiFlush();
    PackedDib *raster = SurfaceRaster(surface, SurfaceRasterBlock, width, height);
    if (!raster)
        return NULL;
    int stride = DibStride(24, width);
    for (int y = 0; y < height; y++)
        memcpy(DibRowAt(raster, height, stride, y), surface->bits + (size_t)y * surface->stride,
               3 * (size_t)width);
    return raster;
}

// The kept texts lie in the extent block, SurfaceExtentChars apiece.
static wchar_t *ExtentText(LetterSurface *surface, int entry)
{
    return (wchar_t *)surface->blocks[SurfaceExtentBlock] + (size_t)entry * SurfaceExtentChars;
}

int FindSurfaceExtent(LetterSurface *surface, HFONT font, const wchar_t *text, int length,
                      SIZE *extent)
{
    if (!surface->blocks[SurfaceExtentBlock] || !font)
        return 0;
    for (int i = 0; i < SurfaceExtentCount; i++) {
        const SurfaceExtent *kept = &surface->extents[i];
        if (kept->font == font && kept->length == length &&
            memcmp(ExtentText(surface, i), text, length * sizeof *text) == 0) {
            *extent = kept->extent;
            return 1;
        }
    }
    return 0;
}

void KeepSurfaceExtent(LetterSurface *surface, HFONT font, const wchar_t *text, int length,
                       SIZE extent)
{
    if (length <= 0 || length > SurfaceExtentChars || !font)
        return;
    if (!SurfaceBlock(surface, SurfaceExtentBlock,
                      (long long)SurfaceExtentCount * SurfaceExtentChars * sizeof(wchar_t)))
        return;
    int entry = surface->nextExtent;
    surface->nextExtent = (entry + 1) % SurfaceExtentCount;
    memcpy(ExtentText(surface, entry), text, length * sizeof *text);
    surface->extents[entry].font = font;
    surface->extents[entry].length = length;
    surface->extents[entry].extent = extent;
}

void ForgetSurfaceExtents(LetterSurface *surface, HFONT font)
{
    for (int i = 0; i < SurfaceExtentCount; i++)
        if (surface->extents[i].font == font)
            surface->extents[i].font = NULL;
}
