// The margin is the one PreparePage gives the page (PageMargin), so the
// rectangle is the renderers' own without measuring a single font.
#include "calendar/page_photo_area.h"
#include "calendar/auto_size.h"
#include "calendar/page_extras.h"
#include "calendar/page_parts.h"
#include "raster/dib.h"
#include "raster/dib_check.h"
#include "settings/calendar_ini.h"
#include "settings/settings.h"
#include <string.h>

int PagePhotoArea(const BYTE *dib, const char *directory, RECT *area)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    SetRect(area, 0, 0, width, height);
    CalendarSettings page;
    CalendarExtras extras;
    if (!LoadPageSettings(dib, directory, &page, &extras))
        return 0;
    if (page.layout == 1)
        return 1;
    int kind = PageKindOf(&page, &extras);
    PageGeometry g;
    WorkOutPageGeometry(width, height, kind, PageMargin(&page, &extras, width, height), &g);
    if (kind == PageTopHalf) {
        WallPhotoArea(&g, area);
        return 1;
    }
    // The picture is reduced into the quarter from the middle column on.
    int m = g.margin;
    SetRect(area, width / 2, m, width / 2 + (width - 2 * m) / 2, m + (height - 2 * m) / 2);
    return 1;
}
