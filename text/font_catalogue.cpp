// The font catalogue: two passes over the system's fonts, one to count the
// TrueType faces and one to store them into a block sized from the count
// (plus room for five faces installed in between). The filling pass never
// stores past the block, and a block that cannot be had leaves the
// catalogue empty.
#include "text/font_catalogue.h"
#include "memory/locked_block.h"
#include <string.h>

FontCatalogue fontCatalogue;

int CALLBACK CollectFontFace(const LOGFONTA *description, const TEXTMETRICA *metrics,
                             DWORD fontType, LPARAM context)
{
    if (!(fontType & TRUETYPE_FONTTYPE) || description->lfFaceName[0] == '@')
        return 1;
    if (fontCatalogue.filling) {
        if (fontCatalogue.count >= fontCatalogue.capacity)
            return 1;
        FontEntry *entry = &fontCatalogue.entries[fontCatalogue.count];
        const char *end = (const char *)memchr(description->lfFaceName, 0, LF_FACESIZE - 1);
        size_t length = end ? (size_t)(end - description->lfFaceName) : LF_FACESIZE - 1;
        memcpy(entry->name, description->lfFaceName, length);
        entry->pitchAndFamily = description->lfPitchAndFamily;
        entry->charSet = description->lfCharSet;
    }
    fontCatalogue.count++;
    return 1;
}

int EnumerateFonts(HWND owner)
{
    fontCatalogue.entries = NULL;
    fontCatalogue.count = 0;
    fontCatalogue.capacity = 0;
    fontCatalogue.filling = 0;
    HDC dc = GetDC(owner);
    if (!dc)
        return 0;   // no fonts to list: the catalogue stays empty
    EnumFontsA(dc, NULL, CollectFontFace, (LPARAM)owner);
    int capacity = fontCatalogue.count + 5;
    fontCatalogue.entries = (FontEntry *)AllocLockedBlock(sizeof(FontEntry) * capacity);
    fontCatalogue.count = 0;
    if (fontCatalogue.entries) {
        fontCatalogue.capacity = capacity;
        fontCatalogue.filling = 1;
        EnumFontsA(dc, NULL, CollectFontFace, (LPARAM)owner);
    }
    fontCatalogue.filling = 0;
    ReleaseDC(owner, dc);
    return fontCatalogue.entries != NULL;
}

void FreeFontCatalogue()
{
    FreeLockedBlock(fontCatalogue.entries);
    fontCatalogue.entries = NULL;
    fontCatalogue.count = 0;
    fontCatalogue.capacity = 0;
}

// First entry whose name equals face (one leading "@" skipped), or null.
static const FontEntry *FindFontEntry(const FontCatalogue *fonts, const char *face)
{
    if (!face || !fonts || !fonts->entries)
        return NULL;
    if (face[0] == '@')
        face++;
    for (int i = 0; i < fonts->count; i++)
        if (strcmp(face, fonts->entries[i].name) == 0)
            return &fonts->entries[i];
    return NULL;
}

int FindFontCharSet(const FontCatalogue *fonts, const char *face)
{
    const FontEntry *entry = FindFontEntry(fonts, face);
    return entry ? entry->charSet : 0;
}

int FindFontPitchAndFamily(const FontCatalogue *fonts, const char *face)
{
    const FontEntry *entry = FindFontEntry(fonts, face);
    return entry ? entry->pitchAndFamily : 0;
}
