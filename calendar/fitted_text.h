// Extra lettering fitted into a box: notes and holiday names in a day's
// cell, week numbers, names from the system's locale data, the title band of
// the wall layout and a cover's line. The one way the page letters any text
// beyond the design's day numbers, weekday names and title: wide text (any
// script, whatever the ANSI code page), in the settings' face, weight and
// slant, the size chosen to fit the box, with the shadow the settings ask
// for. Nothing is drawn outside the box's clip on the picture.
#pragma once
#include <windows.h>
#include "raster/dib.h"
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"
#include "text/font_catalogue.h"
#include "text/letter_surface.h"

enum FittedAlign { FitLeft = 0, FitCentre = 1, FitRight = 2 };

struct FittedText {
    const wchar_t *text;    // length characters, or NUL-terminated when length < 0
    int length;
    RECT box;               // picture pixels, top-down; the text stays inside it
    int maxSize, minSize;   // font heights in pixels: the largest that fits is taken
    InkColour ink;
    int align;              // a FittedAlign, within the box's width; top of the box
    int ellipsis;           // 1: a text too wide at minSize is cut and ends in U+2026
};

// Letters one text as described; answers the height in pixels it took
// (0 when nothing was lettered: empty text, a box too small for minSize, no
// memory). Stamps only what lies on the picture.
int LetterFitted(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                 const CalendarSettings *settings, const FittedText *request);
// The size LetterFitted would take for request (0 when none fits), and the
// extent of the text at it, without drawing.
int MeasureFitted(const FontCatalogue *fonts, const CalendarSettings *settings,
                  const FittedText *request, SIZE *extent);

// How far a text's shadow reaches past it, right and down: the settings'
// offset when it is positive, else 0.
int ShadowOf(const CalendarSettings *settings);

// Both on the lettering's shared surface.
int LetterFittedOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                   const FittedText *request);
int MeasureFittedOn(LetterSurface *surface, const CalendarSettings *settings,
                    const FittedText *request, SIZE *extent);
