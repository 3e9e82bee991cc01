// Wide text rasters: a string of any script drawn through the system's wide
// text calls into a black-on-white 24-bit packed DIB, the same kind of
// raster the byte path makes, so that stamping treats both alike. The font
// request's character set follows the text's script, and a face that lacks
// some of the text's glyphs gives way to an installed face that has them
// all (the catalogue's faces of that character set first); the size,
// weight and slant stay as asked.
#pragma once
#include <windows.h>
#include "raster/dib.h"
#include "text/font_catalogue.h"
#include "text/letter_surface.h"

// Longest wide text drawn; longer texts are refused, not cut.
enum { MaxWideTextLength = 1024 };

// The character set a font request for text should carry: the one of the
// first character outside ASCII whose script has a character set of its
// own, else fallback (the face's own).
int ScriptCharSet(const wchar_t *text, int length, int fallback);

// Extent of text plus one space, as BuildWideTextRasterOn would size its
// raster; 0 when there is none (empty or too long text, no font). face
// null means the default face.
int MeasureWideText(const FontCatalogue *fonts, HDC dc, int size, int bold, int italic,
                    const wchar_t *text, int length, const char *face, SIZE *extent);

// In steps on a shared surface, for a caller that tries several sizes of
// one text: the font request (the face that has the glyphs) worked out
// once, then only its size changed; measured and drawn in that request.
// The raster is the surface's (valid until it builds the next); null for an
// empty or too long text, or when the surface cannot hold it.
void DescribeWideTextFontOn(LetterSurface *surface, int size, int bold, int italic,
                            const wchar_t *text, int length, const char *face, LOGFONTW *font);
void ResizeWideTextFontOn(LetterSurface *surface, LOGFONTW *font, int size);
int MeasureWideTextOn(LetterSurface *surface, const LOGFONTW *font, const wchar_t *text,
                      int length, SIZE *extent);
PackedDib *BuildWideTextRasterOn(LetterSurface *surface, const LOGFONTW *font,
                                 const wchar_t *text, int length);
