// The commands of kvhost and the command line they share.
#pragma once
#include "host/page_options.h"
#include "host/plugin.h"

enum { MaxPositional = 16, DefaultQuality = 90 };

struct HostArguments {
    const wchar_t *positional[MaxPositional];   // after the command's name
    int count;
    const wchar_t *dir;      // --dir: the settings folder
    const wchar_t *out;      // --out: the output folder of `year`
    int format;              // --format, an Image* format; 0 not given
    int quality;             // --quality for JPEG; 0 not given
    const wchar_t *sheet;    // --sheet: a contact sheet of the year's pages
    int sample;              // --sample: paint onto the built-in picture
    int overwrite;           // --overwrite: year may replace files it did not write
    const wchar_t *from;     // --from YYYY-MM: year's first month, in place of YEAR
    const wchar_t *cover;    // --cover PHOTO: year's cover page
    PageChoices page;
};

// A contact sheet: twelve pages (or pages) as thumbnails, four across,
// three (or as many as they take) down.
HGLOBAL CreateContactSheet(int pages = 12);
void ContactSheetSize(int *width, int *height, int pages = 12);
void PlaceOnSheet(HGLOBAL sheet, int index, const BYTE *page);
int CommandView(Plugin *plugin, const wchar_t *in, const char *directory);
int CommandApply(Plugin *plugin, const HostArguments *arguments);
int CommandYear(Plugin *plugin, const HostArguments *arguments);
int CommandSettings(Plugin *plugin, const HostArguments *arguments);
