// FilterProc: paints the calendar page of the stored layout into the host's
// image. Each call starts from the settings file, then the optional
// kv_calen.ini (only ever read), and builds its own font catalogue; nothing
// survives to the next call but the painted pixels. The renderers are
// handed the page's copy of the record and the extensions; they never
// reach for the module-wide record.
#include "calendar/pages.h"
#include "settings/calendar_ini.h"
#include "frame/module.h"
#include "calendar/page_extras.h"
#include "settings/settings.h"
#include "text/font_catalogue.h"

extern "C" int WINAPI FilterProc(HWND owner, BYTE *dib, int reserved, const char *directory)
{
    LoadSettings(directory);
    CalendarExtras extras;
    LoadCalendarExtras(directory, &extras);
    CalendarSettings page = calendarSettings;
    EnumerateFonts(owner);
    MonthTexts *texts = AllocMonthTexts(&page, &extras, directory);
    extras.monthTexts = texts;
    PreparePage(&fontCatalogue, &page, &extras, dib, directory);
    if (page.layout == 0)
        RenderPictureOnTop(&fontCatalogue, owner, dib, &page, &extras);
    else if (page.layout == 1)
        RenderSemiTransparent(&fontCatalogue, owner, dib, &page, &extras);
    FreeFontCatalogue();
    FreeMonthTexts(texts);
    return 1;
}
