// The drawing surface the texts of one lettering share: one memory DC, one
// top-down 24-bit DIB section as large as the largest text so far (grown,
// never shrunk), the fonts asked for (one per request, kept until the
// surface closes), the wide texts measured lately, and the scratch a stamp
// needs (the text raster and its soft copy), each block reused and grown
// when a text needs more. A surface lives inside one call: opened at the
// start of the lettering (or of a measuring routine) and closed at its end,
// where every object is selected back and deleted. Nothing of it is static;
// the record itself (some 16 KiB) lives on the opener's stack.
#pragma once
#include <windows.h>
#include "raster/dib.h"
#include "text/font_catalogue.h"

// Fonts kept at once; a further one takes the oldest slot.
enum { SurfaceFontCapacity = 96 };

// The request is the key: the ANSI one for byte texts, the wide one for
// wide texts.
struct SurfaceFont {
    int wide;
    LOGFONTA ansi;
    LOGFONTW request;
    HFONT font;
};

enum SurfaceBlock { SurfaceRasterBlock = 0, SurfaceSoftBlock = 1, SurfaceExtentBlock = 2,
                    SurfaceBlockCount = 3 };

// Wide texts measured lately, with their fonts: a fitted text is measured
// at the size it is then drawn at, and a week number's box is worked out
// three times over. Texts longer than SurfaceExtentChars are not kept.
enum { SurfaceExtentCount = 16, SurfaceExtentChars = 1024 };

struct SurfaceExtent {
    HFONT font;             // null: a free entry
    int length;
    SIZE extent;
};

struct LetterSurface {
    const FontCatalogue *fonts;
    HWND owner;                 // parent of the "0" box
    HDC dc;                     // null when none could be made
    int ownsDc;                 // 0: borrowed from the caller, not deleted
    HGDIOBJ firstBitmap, firstFont;  // the DC's own, selected back on closing
    HBITMAP bitmap;             // null until a text is drawn
    BYTE *bits;                 // row y at bits + y * stride
    int width, height, stride;
    HFONT selected;             // the font selected into dc, null for its own
    SurfaceFont fontList[SurfaceFontCapacity];
    int fontCount, nextSlot;
    SurfaceExtent extents[SurfaceExtentCount];  // texts in the extent block
    int nextExtent;
    BYTE *blocks[SurfaceBlockCount];  // locked blocks, null until needed
    DWORD blockBytes[SurfaceBlockCount];
};

// A memory DC of the screen's kind; owner is the parent of the "0" box. A
// surface without a DC still closes cleanly, and every routine on it then
// refuses.
void OpenLetterSurface(const FontCatalogue *fonts, HWND owner, LetterSurface *surface);
// The same on the caller's DC, which stays the caller's.
void OpenLetterSurfaceOn(const FontCatalogue *fonts, HDC dc, LetterSurface *surface);
void CloseLetterSurface(LetterSurface *surface);

// The font of a request, made the first time it is asked for; null when
// it cannot be made. Selected into the surface's DC by SelectSurfaceFont
// (1 when it is selected).
HFONT SurfaceFontA(LetterSurface *surface, const LOGFONTA *request);
HFONT SurfaceFontW(LetterSurface *surface, const LOGFONTW *request);
int SelectSurfaceFont(LetterSurface *surface, HFONT font);

// The extent kept for text in font (1), or 0; and an extent to keep.
int FindSurfaceExtent(LetterSurface *surface, HFONT font, const wchar_t *text, int length,
                      SIZE *extent);
void KeepSurfaceExtent(LetterSurface *surface, HFONT font, const wchar_t *text, int length,
                       SIZE extent);
// Every extent of font forgotten, before the font is deleted.
void ForgetSurfaceExtents(LetterSurface *surface, HFONT font);

// The DIB section's top-left width x height turned white, the DIB grown to
// hold it first; the bits, or null when no DIB that large can be had.
BYTE *ClearSurfaceArea(LetterSurface *surface, int width, int height);
// The same area in background (a COLORREF) instead of white.
BYTE *FillSurfaceArea(LetterSurface *surface, int width, int height, COLORREF background);

// A 24-bit packed DIB of width x height in the surface's block (its pixels
// unset); valid until the block is asked for again or the surface closes.
PackedDib *SurfaceRaster(LetterSurface *surface, int block, int width, int height);

// The DIB section's top-left width x height, as drawn since it was
// cleared, as a raster in the surface's raster block (see SurfaceRaster);
// null when the block cannot be had.
PackedDib *SurfaceAreaRaster(LetterSurface *surface, int width, int height);
