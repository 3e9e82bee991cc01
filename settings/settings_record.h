// The calendar's settings: one 332-byte record, identical in memory and in
// the file kv_calen.dat (raw little-endian fields, no header). The type
// alone, for the code that is handed a record; the module-wide one and its
// file are in settings/settings.h.
#pragma once
#include <stddef.h>

struct CalendarSettings {
    int year;              // 100-2500
    int month;             // 1-12
    char faceName[256];    // ANSI face name, at most 31 bytes
    int fontSize;          // 2-100 pixels
    int layout;            // 0 picture on top, 1 semi-transparent
    int horizontalLines;
    int verticalLines;
    int shadowOffset;      // 0-128 pixels, 0 = no shadow
    int shadowBlur;        // 0-10 passes
    int numberPosition;    // 0 centred, other top-left
    int margin;            // 0-100 pixels
    int shadowRed, shadowGreen, shadowBlue;
    int lineRed, lineGreen, lineBlue;
    int italic;
    int bold;
    int language;          // 0 English names, other kanji
};

static_assert(sizeof(CalendarSettings) == 332, "settings record size");
static_assert(offsetof(CalendarSettings, year) == 0, "year");
static_assert(offsetof(CalendarSettings, month) == 4, "month");
static_assert(offsetof(CalendarSettings, faceName) == 8, "faceName");
static_assert(offsetof(CalendarSettings, fontSize) == 264, "fontSize");
static_assert(offsetof(CalendarSettings, layout) == 268, "layout");
static_assert(offsetof(CalendarSettings, horizontalLines) == 272, "horizontalLines");
static_assert(offsetof(CalendarSettings, verticalLines) == 276, "verticalLines");
static_assert(offsetof(CalendarSettings, shadowOffset) == 280, "shadowOffset");
static_assert(offsetof(CalendarSettings, shadowBlur) == 284, "shadowBlur");
static_assert(offsetof(CalendarSettings, numberPosition) == 288, "numberPosition");
static_assert(offsetof(CalendarSettings, margin) == 292, "margin");
static_assert(offsetof(CalendarSettings, shadowRed) == 296, "shadowRed");
static_assert(offsetof(CalendarSettings, shadowGreen) == 300, "shadowGreen");
static_assert(offsetof(CalendarSettings, shadowBlue) == 304, "shadowBlue");
static_assert(offsetof(CalendarSettings, lineRed) == 308, "lineRed");
static_assert(offsetof(CalendarSettings, lineGreen) == 312, "lineGreen");
static_assert(offsetof(CalendarSettings, lineBlue) == 316, "lineBlue");
static_assert(offsetof(CalendarSettings, italic) == 320, "italic");
static_assert(offsetof(CalendarSettings, bold) == 324, "bold");
static_assert(offsetof(CalendarSettings, language) == 328, "language");
