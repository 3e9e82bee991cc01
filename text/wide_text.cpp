// Wide text rasters. The font is measured and drawn as one request (weight
// and slant included), so nothing of a bold or slanted text is cut at the
// raster's edge. Whether a face has the text's glyphs is asked of the face
// the system actually chose (the glyph indices of the selected font), since
// a request may be answered by another face than the one named. Every step
// works on a surface: the lettering's shared one, or one on the caller's DC
// for a single measurement.
#include "text/wide_text.h"
#include "text/default_face.h"
#include "text/letter_surface.h"
#include "text/text_raster.h"
#include <stddef.h>
#include <string.h>

// Faces tried when the chosen one lacks glyphs; each costs a font.
enum { MaxFallbackFaces = 48 };

struct ScriptRange {
    wchar_t first, last;
    BYTE charSet;
};

static const ScriptRange scriptRanges[] = {
    {0x0100, 0x024F, EASTEUROPE_CHARSET}, {0x0370, 0x03FF, GREEK_CHARSET},
    {0x0400, 0x04FF, RUSSIAN_CHARSET},    {0x0590, 0x05FF, HEBREW_CHARSET},
    {0x0600, 0x06FF, ARABIC_CHARSET},     {0x0E00, 0x0E7F, THAI_CHARSET},
    {0x1100, 0x11FF, HANGUL_CHARSET},     {0x3040, 0x30FF, SHIFTJIS_CHARSET},
    {0x3130, 0x318F, HANGUL_CHARSET},     {0x3400, 0x9FFF, SHIFTJIS_CHARSET},
    {0xAC00, 0xD7AF, HANGUL_CHARSET},     {0xFB1D, 0xFB4F, HEBREW_CHARSET},
    {0xFB50, 0xFEFC, ARABIC_CHARSET},     {0xFF00, 0xFFEF, SHIFTJIS_CHARSET},
};

int ScriptCharSet(const wchar_t *text, int length, int fallback)
{
    for (int i = 0; text && i < length; i++)
        for (const ScriptRange &range : scriptRanges)
            if (text[i] >= range.first && text[i] <= range.last)
                return range.charSet;
    return fallback;
}

static int IsDrawableWide(const wchar_t *text, int length)
{
    return text && length > 0 && length <= MaxWideTextLength;
}

// The request in both spellings: the wide one to create the font, the ANSI
// one for the tiny-height guard, which asks the face's proportions.
static void DescribeWideFont(LetterSurface *surface, LOGFONTW *font, int size, int bold,
                             int italic, const char *face, const wchar_t *text, int length)
{
    char used[LF_FACESIZE];
    ChooseFace(face, used);
    LOGFONTA ansi;
    memset(&ansi, 0, sizeof ansi);
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof ansi, &ansi);
    ansi.lfHeight = size;
    ansi.lfWidth = size / 2;
    ansi.lfEscapement = 0;
    ansi.lfCharSet = (BYTE)ScriptCharSet(text, length, FindFontCharSet(surface->fonts, used));
    ansi.lfQuality = DRAFT_QUALITY;
    ansi.lfPitchAndFamily = (BYTE)FindFontPitchAndFamily(surface->fonts, used);
    if (bold)
        ansi.lfWeight = FW_HEAVY;
    if (italic)
        ansi.lfItalic = 1;
    memcpy(ansi.lfFaceName, used, LF_FACESIZE);
    KeepOnePixelPerEmOn(surface, &ansi);
    memcpy(font, &ansi, offsetof(LOGFONTW, lfFaceName));
    if (!MultiByteToWideChar(CP_ACP, 0, used, -1, font->lfFaceName, LF_FACESIZE))
        font->lfFaceName[0] = 0;
}

// Characters of text the font selected in dc has no glyph for; controls
// and blanks are not counted. -1 when the system cannot tell.
static int MissingGlyphs(HDC dc, const wchar_t *text, int length)
{
    WORD indices[MaxWideTextLength];
    if (GetGlyphIndicesW(dc, text, length, indices, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return -1;
    int missing = 0;
    for (int i = 0; i < length; i++)
        missing += indices[i] == 0xFFFF && text[i] > L' ';
    return missing;
}

// Glyphs missing from the font description gives.
static int MissingWithDescription(LetterSurface *surface, const LOGFONTW *description,
                                  const wchar_t *text, int length)
{
    if (!SelectSurfaceFont(surface, SurfaceFontW(surface, description)))
        return -1;
    return MissingGlyphs(surface->dc, text, length);
}

// The catalogue's faces in turn, those of the request's character set
// first, until one has every glyph; description's face is the one kept.
static void FindCoveringFace(LetterSurface *surface, LOGFONTW *description,
                             const wchar_t *text, int length)
{
    const FontCatalogue *fonts = surface->fonts;
    if (!fonts || !fonts->entries)
        return;
    int tried = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < fonts->count && tried < MaxFallbackFaces; i++) {
            const FontEntry *entry = &fonts->entries[i];
            if ((entry->charSet == description->lfCharSet) != (pass == 0))
                continue;
            LOGFONTW candidate = *description;
            if (!MultiByteToWideChar(CP_ACP, 0, entry->name, -1, candidate.lfFaceName,
                                     LF_FACESIZE))
                continue;
            candidate.lfPitchAndFamily = entry->pitchAndFamily;
            HFONT font = SurfaceFontW(surface, &candidate);
            if (!font)
                continue;
            tried++;
            int missing = SelectSurfaceFont(surface, font)
                              ? MissingGlyphs(surface->dc, text, length) : -1;
            if (missing == 0) {
                *description = candidate;
                return;
            }
        }
}

// The request for text: the face asked for in its own character set when
// it has every glyph (the page as the face gives it), else the request in
// the script's character set (the system's choice of a face that has it),
// else a catalogue face that has every glyph.
static void DescribeCoveringFont(LetterSurface *surface, LOGFONTW *description, int size,
                                 int bold, int italic, const char *face, const wchar_t *text,
                                 int length)
{
    DescribeWideFont(surface, description, size, bold, italic, face, text, length);
    BYTE scriptSet = description->lfCharSet;
    char used[LF_FACESIZE];
    ChooseFace(face, used);
    description->lfCharSet = (BYTE)FindFontCharSet(surface->fonts, used);
    if (MissingWithDescription(surface, description, text, length) <= 0)
        return;
    description->lfCharSet = scriptSet;
    if (MissingWithDescription(surface, description, text, length) > 0)
        FindCoveringFace(surface, description, text, length);
}

// Extent of text and one space in the font description gives; a text the
// surface measured lately in that font is not measured again.
static int MeasureWithDescription(LetterSurface *surface, const LOGFONTW *description,
                                  const wchar_t *text, int length, SIZE *extent)
{
    HFONT font = SurfaceFontW(surface, description);
    if (FindSurfaceExtent(surface, font, text, length, extent))
        return 1;
    if (!SelectSurfaceFont(surface, font))
        return 0;
    wchar_t spaced[MaxWideTextLength + 1];
    memcpy(spaced, text, length * sizeof *text);
    spaced[length] = L' ';
    int measured = GetTextExtentPoint32W(surface->dc, spaced, length + 1, extent) &&
                   extent->cx > 0 && extent->cy > 0;
    if (measured)
        KeepSurfaceExtent(surface, font, text, length, *extent);
    return measured;
}

void DescribeWideTextFontOn(LetterSurface *surface, int size, int bold, int italic,
                            const wchar_t *text, int length, const char *face, LOGFONTW *font)
{
    DescribeCoveringFont(surface, font, size, bold, italic, face, text, length);
}

void ResizeWideTextFontOn(LetterSurface *surface, LOGFONTW *font, int size)
{
    font->lfHeight = size;
    font->lfWidth = size / 2;
    LOGFONTA ansi;
    memcpy(&ansi, font, offsetof(LOGFONTA, lfFaceName));
    if (!WideCharToMultiByte(CP_ACP, 0, font->lfFaceName, -1, ansi.lfFaceName, LF_FACESIZE, NULL,
                             NULL))
        return;
    KeepOnePixelPerEmOn(surface, &ansi);
    font->lfHeight = ansi.lfHeight;
}

int MeasureWideTextOn(LetterSurface *surface, const LOGFONTW *font, const wchar_t *text,
                      int length, SIZE *extent)
{
    if (!IsDrawableWide(text, length) || !surface->dc)
        return 0;
    return MeasureWithDescription(surface, font, text, length, extent);
}

// The surface is white by its bytes; the text goes to its top-left.
PackedDib *BuildWideTextRasterOn(LetterSurface *surface, const LOGFONTW *font,
                                 const wchar_t *text, int length)
{
    SIZE extent = {};
    if (!MeasureWideTextOn(surface, font, text, length, &extent))
        return NULL;
    if (!ClearSurfaceArea(surface, extent.cx, extent.cy) ||
        !SelectSurfaceFont(surface, SurfaceFontW(surface, font)))
        return NULL;
    ExtTextOutW(surface->dc, 0, 0, 0, NULL, text, length, NULL);
    return SurfaceAreaRaster(surface, extent.cx, extent.cy);
}

// One measurement alone, on a surface on the caller's DC.
int MeasureWideText(const FontCatalogue *fonts, HDC dc, int size, int bold, int italic,
                    const wchar_t *text, int length, const char *face, SIZE *extent)
{
    if (!IsDrawableWide(text, length) || !dc)
        return 0;
    LetterSurface surface;
    OpenLetterSurfaceOn(fonts, dc, &surface);
    LOGFONTW description;
    DescribeCoveringFont(&surface, &description, size, bold, italic, face, text, length);
    int measured = MeasureWithDescription(&surface, &description, text, length, extent);
    CloseLetterSurface(&surface);
    return measured;
}
