// The catalogue of installed TrueType faces, built at the start of every
// FilterProc and FilterOption call and released at its end.
#pragma once
#include <windows.h>

#pragma pack(push, 1)
struct FontEntry {
    char name[35];          // NUL-terminated, zero after the terminator
    BYTE pitchAndFamily;
    BYTE charSet;
};
#pragma pack(pop)
static_assert(sizeof(FontEntry) == 37, "font entry size");

struct FontCatalogue {
    FontEntry *entries;     // locked movable block, null before enumeration
    int count;
    int capacity;           // entries the block holds
    int filling;            // 0 while counting, 1 while storing
};

// The catalogue EnumerateFonts fills and FreeFontCatalogue empties; the
// readers are handed it.
extern FontCatalogue fontCatalogue;

// Fills the catalogue from the owner's DC: 1 when it was filled, 0 when it
// stays empty (no DC, no block).
int EnumerateFonts(HWND owner);
void FreeFontCatalogue();
// A face's character set and pitch and family in fonts (a leading "@"
// skipped); 0 for a face it does not hold.
int FindFontCharSet(const FontCatalogue *fonts, const char *face);
int FindFontPitchAndFamily(const FontCatalogue *fonts, const char *face);
int CALLBACK CollectFontFace(const LOGFONTA *description, const TEXTMETRICA *metrics,
                             DWORD fontType, LPARAM context);
