// The surface's fonts: one per request, made the first time it is asked
// for and kept until the surface closes, so that the shadow and the text,
// the measuring and the drawing, and every text of the same face and size
// share one font. Requests are compared field by field and by the face's
// name up to its end (what lies past the terminator is no part of it).
#include "text/letter_surface.h"
#include <stddef.h>
#include <string.h>
#include <wchar.h>

static int SameAnsi(const LOGFONTA *a, const LOGFONTA *b)
{
    return memcmp(a, b, offsetof(LOGFONTA, lfFaceName)) == 0 &&
           strncmp(a->lfFaceName, b->lfFaceName, LF_FACESIZE) == 0;
}

static int SameWide(const LOGFONTW *a, const LOGFONTW *b)
{
    return memcmp(a, b, offsetof(LOGFONTW, lfFaceName)) == 0 &&
           wcsncmp(a->lfFaceName, b->lfFaceName, LF_FACESIZE) == 0;
}

static SurfaceFont *FindFont(LetterSurface *surface, int wide, const LOGFONTA *ansi,
                             const LOGFONTW *request)
{
    for (int i = 0; i < surface->fontCount; i++) {
        SurfaceFont *kept = &surface->fontList[i];
        if (kept->wide == wide && (wide ? SameWide(&kept->request, request)
                                        : SameAnsi(&kept->ansi, ansi)))
            return kept;
    }
    return NULL;
}

// A free slot, or the oldest one's, its font selected out and deleted.
static SurfaceFont *TakeSlot(LetterSurface *surface)
{
    if (surface->fontCount < SurfaceFontCapacity)
        return &surface->fontList[surface->fontCount++];
    SurfaceFont *slot = &surface->fontList[surface->nextSlot];
    surface->nextSlot = (surface->nextSlot + 1) % SurfaceFontCapacity;
    if (surface->selected == slot->font) {
        SelectObject(surface->dc, surface->firstFont);
        surface->selected = NULL;
    }
    ForgetSurfaceExtents(surface, slot->font);
    DeleteObject(slot->font);
    slot->font = NULL;
    return slot;
}

static HFONT KeepFont(LetterSurface *surface, HFONT font, int wide, const LOGFONTA *ansi,
                      const LOGFONTW *request)
{
    if (!font)
        return NULL;
    SurfaceFont *slot = TakeSlot(surface);
    memset(slot, 0, sizeof *slot);
    slot->wide = wide;
    if (wide)
        slot->request = *request;
    else
        slot->ansi = *ansi;
    slot->font = font;
    return font;
}

HFONT SurfaceFontA(LetterSurface *surface, const LOGFONTA *request)
{
    if (!surface->dc)
        return NULL;
    SurfaceFont *kept = FindFont(surface, 0, request, NULL);
    if (kept)
        return kept->font;
    return KeepFont(surface, CreateFontIndirectA(request), 0, request, NULL);
}

HFONT SurfaceFontW(LetterSurface *surface, const LOGFONTW *request)
{
    if (!surface->dc)
        return NULL;
    SurfaceFont *kept = FindFont(surface, 1, NULL, request);
    if (kept)
        return kept->font;
    return KeepFont(surface, CreateFontIndirectW(request), 1, NULL, request);
}

int SelectSurfaceFont(LetterSurface *surface, HFONT font)
{
    if (!surface->dc || !font)
        return 0;
    if (surface->selected == font)
        return 1;
    if (!SelectObject(surface->dc, font))
        return 0;
    surface->selected = font;
    return 1;
}
