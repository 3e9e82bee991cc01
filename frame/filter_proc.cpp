// FilterProc: paints the calendar page of the stored layout into the host's
// image. Each call starts from the settings file and builds its own font
// catalogue; nothing survives to the next call but the painted pixels.
#include "calendar/pages.h"
#include "frame/module.h"
#include "frame/settings.h"
#include "text/font_catalogue.h"

extern "C" int WINAPI FilterProc(HWND owner, BYTE *dib, int reserved, const char *directory)
{
    LoadSettings(directory);
    EnumerateFonts(owner);
    if (calendarSettings.layout == 0)
        RenderPictureOnTop(owner, dib);
    else if (calendarSettings.layout == 1)
        RenderSemiTransparent(owner, dib);
    FreeFontCatalogue();
    return 1;
}
