// The calendar's optional extensions beyond the settings record: the first
// column's weekday, holiday sources and inks, the year in the title and
// lettering sized for the picture. They come from kv_calen.ini, never from
// the record; with the defaults every page is exactly what the record alone
// paints, so a caller without an ini passes SetDefaultExtras' values.
#pragma once
#include <windows.h>

// Longest Holidays= value kept: longer values are dropped whole, never cut
// in the middle of a name.
enum { MaxHolidaySourcesLength = 1024 };

// Where the photo goes on the picture-on-top page.
enum PhotoArea { PhotoQuarter = 0, PhotoTopHalf = 1 };

struct InkColour {
    int red, green, blue;  // 0-255 each
};

struct CalendarExtras {
    int firstDay;                                 // 0 Sunday ... 6 Saturday in the first column
    char holidaySources[MaxHolidaySourcesLength]; // "jp" and/or list files, comma-separated
    InkColour holidayInk;                         // day numbers of holidays
    InkColour saturdayInk;                        // Saturday's numbers and header
    InkColour sundayInk;                          // Sunday's numbers and header
    int titleYear;                                // 1: "July 2000", "2000年7月"
    int autoSize;                                 // 1: font, margin, shadow from the page height
    DWORD monthHolidays;                          // the painted month's, bit (day - 1); set by
                                                  // the caller from holidaySources, not the ini
    char locale[MaxHolidaySourcesLength];         // "fr-FR": names from the system's locale data
    char notes[MaxHolidaySourcesLength];          // note list files, comma-separated
    InkColour noteInk;                            // red < 0: each note in its day's ink
    int holidayNames;                             // 1: holidays' names in their cells
    int weekNumbers;                              // 1: each row's week number
    const struct MonthTexts *monthTexts;          // the painted month's notes and holiday
                                                  // names; set by the caller, null for none
    int photoArea;                                // a PhotoArea: the wall page with TopHalf
    int firstDayGiven;                            // 1: FirstDay was in the ini (a locale's
                                                  // own first day is taken only without it)
    int dpi;                                      // the page's dots per inch; 0 unknown
    int miniMonths;                               // 1: the months before and after, small
    char caption[MaxHolidaySourcesLength];        // under the photo; "&#N;" any character
    DWORD neighbourHolidays[2];                   // the months before and after the page's,
                                                  // as monthHolidays; set by the caller
    InkColour titleInk;                           // the month title's, the design's blue unless
                                                  // TitleColour is given
    char focus[MaxHolidaySourcesLength];          // the wall photo's cut: centre (empty),
                                                  // top, bottom, left, right, X%,Y%, auto
    int margin;                                   // Margin: the page's margin in pixels, also
                                                  // under AutoSize; -1: the record's (AutoSize's)
};

void SetDefaultExtras(CalendarExtras *extras);
