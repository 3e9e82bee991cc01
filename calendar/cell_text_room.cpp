// The cells' texts as FilterProc would letter them on dib, measured and
// built but blended nowhere, on a record of their own (the module-wide one
// is the exports' and stays as it was).
#include "calendar/cell_text_room.h"
#include "calendar/auto_size.h"
#include "calendar/cell_notes.h"
#include "calendar/page_parts.h"
#include "calendar/page_extras.h"
#include "raster/dib_check.h"
#include "settings/calendar_ini.h"
#include "settings/settings.h"
#include "text/font_catalogue.h"
#include <string.h>

int CellTextsWithoutRoom(HWND owner, const BYTE *dib, const char *directory)
{
    CalendarSettings page;
    CalendarExtras extras;
    if (!LoadPageSettings(dib, directory, &page, &extras))
        return 0;
    MonthTexts *texts = AllocMonthTexts(&page, &extras, directory);
    int unplaced = 0;
    if (texts) {
        extras.monthTexts = texts;
        EnumerateFonts(owner);
        PreparePage(&fontCatalogue, &page, &extras, dib, directory);
        int width = 0, height = 0, bitCount = 0;
        GetDibInfo(dib, &width, &height, &bitCount);
        PageGeometry g;
        WorkOutPageGeometry(width, height, PageKindOf(&page, &extras), page.margin, &g);
        unplaced = DrawCellTexts(&fontCatalogue, owner, NULL, &page, &g, &extras);
        FreeFontCatalogue();
    }
    FreeMonthTexts(texts);
    return unplaced;
}
