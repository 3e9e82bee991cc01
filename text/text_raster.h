// The text raster builder: one string drawn with the system's text output
// into a fresh 24-bit packed DIB exactly as large as the rotated extent of
// the text plus one trailing space. The size is measured with a font that
// never carries bold or italic; the drawing font does, so bold or italic ink
// that reaches past the measured extent is cut at the raster's edge.
#pragma once
#include <windows.h>
#include "raster/dib.h"
#include "text/font_catalogue.h"
#include "text/letter_surface.h"

// Integer bounding box of rotated points.
struct TextBounds {
    int minX, minY, maxX, maxY;
};

// Longest face name a font description holds, and longest text.
enum { MaxFaceLength = LF_FACESIZE - 1, MaxTextLength = 254 };

// The face actually used: the default for null, cut to what a font
// description holds. The catalogue is asked with this same name.
void ChooseFace(const char *face, char used[LF_FACESIZE]);

// Every routine here is handed the font catalogue (fonts) that the face's
// character set and pitch are looked up in. colour and background are
// COLORREFs; face null means the default face.
// Each is drawn on a letter surface of its own, opened and closed inside
// the call (owner: the parent of the "0" box). Null for an empty or too
// long text, a surface that cannot be made (after the "0" message box) or
// memory that cannot be had.
PackedDib *BuildTextRaster(const FontCatalogue *fonts, HWND owner, int size, int bold, int italic,
                           const char *text, COLORREF colour, const char *face, int angle,
                           COLORREF background);

// BuildTextRaster with both fonts requesting charSet in place of the
// face's catalogue character set (charSet < 0: the catalogue's): texts in a
// code page of their own, such as Shift-JIS bytes, then get glyphs from a
// face that has them even when the chosen face's set is another.
PackedDib *BuildTextRasterInCharSet(const FontCatalogue *fonts, HWND owner, int size, int bold,
                                    int italic, const char *text, COLORREF colour,
                                    const char *face, int angle, COLORREF background, int charSet);

// The two font descriptions, both starting from the stock system font's.
void DescribeMeasuringFont(const FontCatalogue *fonts, LOGFONTA *font, int size, const char *face);
void DescribeDrawingFont(const FontCatalogue *fonts, LOGFONTA *font, int size, int bold, int italic,
                         const char *face, int angle);

// A cell height so small that the face would get no pixel per em becomes a
// request for one pixel per em (see font_height.cpp); others stay as they
// are. The first form measures on a surface over dc.
void KeepOnePixelPerEm(HDC dc, LOGFONTA *font);
void KeepOnePixelPerEmOn(LetterSurface *surface, LOGFONTA *font);

// Extent of text plus one space in the measuring font; 0 when there is
// none. MeasureTextOn on a surface over dc, in the face's own character set.
int MeasureText(const FontCatalogue *fonts, HDC dc, int size, const char *text, const char *face,
                SIZE *extent);

void RotatedBounds(const POINT corners[4], double angle, TextBounds *bounds);
void RotatePoint(int x, int y, double angle, int *rotatedX, int *rotatedY);
int RoundHalfAwayFromZero(double value);

// The stamps' raster on a shared surface: black on white at angle 0, the
// very raster BuildTextRasterInCharSet makes for these arguments (charSet
// < 0: the face's own), in the surface's raster block (valid until the
// surface builds the next). Null as there, with the "0" box when the
// surface cannot hold the text.
PackedDib *BuildTextRasterOn(LetterSurface *surface, int size, int bold, int italic,
                             const char *text, const char *face, int charSet);
// MeasureText in the surface's fonts, in charSet (< 0: the face's own).
int MeasureTextOn(LetterSurface *surface, int size, const char *text, const char *face,
                  int charSet, SIZE *extent);
