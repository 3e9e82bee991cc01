// Wide text rasters. The font is measured and drawn as one request (weight
// and slant included), so nothing of a bold or slanted text is cut at the
// raster's edge. Whether a face has the text's glyphs is asked of the face
// the system actually chose (the glyph indices of the selected font), since
// a request may be answered by another face than the one named.
#include "text/wide_text.h"
#include "text/default_face.h"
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

// The request in both spellings: the wide one to create the font, the ANSI
// one for the tiny-height guard, which asks the face's proportions.
static void DescribeWideFont(const FontCatalogue *fonts, HDC dc, LOGFONTW *font, int size,
                             int bold, int italic, const char *face, const wchar_t *text,
                             int length)
{
    char used[LF_FACESIZE];
    ChooseFace(face, used);
    LOGFONTA ansi;
    memset(&ansi, 0, sizeof ansi);
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof ansi, &ansi);
    ansi.lfHeight = size;
    ansi.lfWidth = size / 2;
    ansi.lfEscapement = 0;
    ansi.lfCharSet = (BYTE)ScriptCharSet(text, length, FindFontCharSet(fonts, used));
    ansi.lfQuality = DRAFT_QUALITY;
    ansi.lfPitchAndFamily = (BYTE)FindFontPitchAndFamily(fonts, used);
    if (bold)
        ansi.lfWeight = FW_HEAVY;
    if (italic)
        ansi.lfItalic = 1;
    memcpy(ansi.lfFaceName, used, LF_FACESIZE);
    KeepOnePixelPerEm(dc, &ansi);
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

// How many glyphs a font misses, found by selecting it into dc for the
// question only.
static int MissingWithFont(HDC dc, HFONT font, const wchar_t *text, int length)
{
    HGDIOBJ previous = SelectObject(dc, font);
    if (!previous)
        return -1;
    int missing = MissingGlyphs(dc, text, length);
    SelectObject(dc, previous);
    return missing;
}

// The catalogue's faces in turn, those of the request's character set
// first, until one has every glyph; description's face is the one kept.
static void FindCoveringFace(const FontCatalogue *fonts, HDC dc, LOGFONTW *description,
                             const wchar_t *text, int length)
{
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
            HFONT font = CreateFontIndirectW(&candidate);
            if (!font)
                continue;
            tried++;
            int missing = MissingWithFont(dc, font, text, length);
            DeleteObject(font);
            if (missing == 0) {
                *description = candidate;
                return;
            }
        }
}

// Glyphs missing from the font description gives.
static int MissingWithDescription(HDC dc, const LOGFONTW *description, const wchar_t *text,
                                  int length)
{
    HFONT font = CreateFontIndirectW(description);
    if (!font)
        return -1;
    int missing = MissingWithFont(dc, font, text, length);
    DeleteObject(font);
    return missing;
}

// The request for text: the face asked for in its own character set when
// it has every glyph (the page as the face gives it), else the request in
// the script's character set (the system's choice of a face that has it),
// else a catalogue face that has every glyph.
static void DescribeCoveringFont(const FontCatalogue *fonts, HDC dc, LOGFONTW *description,
                                 int size, int bold, int italic, const char *face,
                                 const wchar_t *text, int length)
{
    DescribeWideFont(fonts, dc, description, size, bold, italic, face, text, length);
    BYTE scriptSet = description->lfCharSet;
    char used[LF_FACESIZE];
    ChooseFace(face, used);
    description->lfCharSet = (BYTE)FindFontCharSet(fonts, used);
    if (MissingWithDescription(dc, description, text, length) <= 0)
        return;
    description->lfCharSet = scriptSet;
    if (MissingWithDescription(dc, description, text, length) > 0)
        FindCoveringFace(fonts, dc, description, text, length);
}

// Extent of text and one space in the font description gives.
static int MeasureWithDescription(HDC dc, const LOGFONTW *description, const wchar_t *text,
                                  int length, SIZE *extent)
{
    HFONT font = CreateFontIndirectW(description);
    if (!font)
        return 0;
    int measured = 0;
    HGDIOBJ previous = SelectObject(dc, font);
    if (previous) {
        wchar_t spaced[MaxWideTextLength + 1];
        memcpy(spaced, text, length * sizeof *text);
        spaced[length] = L' ';
        measured = GetTextExtentPoint32W(dc, spaced, length + 1, extent) && extent->cx > 0 &&
                   extent->cy > 0;
        SelectObject(dc, previous);
    }
    DeleteObject(font);
    return measured;
}

void DescribeWideTextFont(const FontCatalogue *fonts, HDC dc, int size, int bold, int italic,
                          const wchar_t *text, int length, const char *face, LOGFONTW *font)
{
    DescribeCoveringFont(fonts, dc, font, size, bold, italic, face, text, length);
}

void ResizeWideTextFont(HDC dc, LOGFONTW *font, int size)
{
    font->lfHeight = size;
    font->lfWidth = size / 2;
    LOGFONTA ansi;
    memcpy(&ansi, font, offsetof(LOGFONTA, lfFaceName));
    if (!WideCharToMultiByte(CP_ACP, 0, font->lfFaceName, -1, ansi.lfFaceName, LF_FACESIZE, NULL,
                             NULL))
        return;
    KeepOnePixelPerEm(dc, &ansi);
    font->lfHeight = ansi.lfHeight;
}

int MeasureWideTextIn(HDC dc, const LOGFONTW *font, const wchar_t *text, int length,
                      SIZE *extent)
{
    if (!IsDrawableWide(text, length) || !dc)
        return 0;
    return MeasureWithDescription(dc, font, text, length, extent);
}

int MeasureWideText(const FontCatalogue *fonts, HDC dc, int size, int bold, int italic,
                    const wchar_t *text, int length, const char *face, SIZE *extent)
{
    if (!IsDrawableWide(text, length) || !dc)
        return 0;
    LOGFONTW description;
    DescribeCoveringFont(fonts, dc, &description, size, bold, italic, face, text, length);
    return MeasureWithDescription(dc, &description, text, length, extent);
}

static void DrawWithDescription(HDC dc, const LOGFONTW *description, const wchar_t *text,
                                int length)
{
    HFONT font = CreateFontIndirectW(description);
    if (!font)
        return;
    HGDIOBJ previous = SelectObject(dc, font);
    if (previous) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0);
        ExtTextOutW(dc, 0, 0, 0, NULL, text, length, NULL);
        SelectObject(dc, previous);
    }
    DeleteObject(font);
}

PackedDib *BuildWideTextRaster(const FontCatalogue *fonts, HWND owner, int size, int bold,
                               int italic, const wchar_t *text, int length, const char *face)
{
    if (!IsDrawableWide(text, length))
        return NULL;
    HDC ownerDc = GetDC(owner);
    if (!ownerDc)
        return NULL;
    LOGFONTW description;
    DescribeCoveringFont(fonts, ownerDc, &description, size, bold, italic, face, text, length);
    ReleaseDC(owner, ownerDc);
    return BuildWideTextRasterIn(&description, text, length);
}

// A memory DC of the screen's kind serves both measuring and drawing: the
// owner's own DC is not needed for either, and taking it twice a text costs
// more than the drawing. The surface is white by its bytes.
PackedDib *BuildWideTextRasterIn(const LOGFONTW *font, const wchar_t *text, int length)
{
    if (!IsDrawableWide(text, length))
        return NULL;
    HDC dc = CreateCompatibleDC(NULL);
    if (!dc)
        return NULL;
    PackedDib *raster = NULL;
    SIZE extent = {};
    BYTE *bits = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ previous = NULL;
    if (!MeasureWithDescription(dc, font, text, length, &extent))
        goto done;
    bitmap = CreateTopDownDibSection(dc, extent.cx, extent.cy, 24, &bits);
    if (!bitmap || !bits)
        goto done;
    previous = SelectObject(dc, bitmap);
    if (!previous)
        goto done;
    memset(bits, 0xFF, (size_t)DibStride(24, extent.cx) * extent.cy);
    DrawWithDescription(dc, font, text, length);
    GdiFlush();
    raster = AllocPackedDib(extent.cx, extent.cy, 24);
    if (raster)
        CopyTopDownRows(raster, bits, extent.cx, extent.cy);
    SelectObject(dc, previous);

done:
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(dc);
    return raster;
}
