// The two page renderers: 1 when the page was drawn, 0 when the image was
// refused and left untouched. settings and extras are read, never written;
// null extras are the defaults.
#pragma once
#include <windows.h>
#include "settings/calendar_extras.h"
#include "settings/settings_record.h"
#include "raster/dib.h"
#include "text/font_catalogue.h"

int RenderPictureOnTop(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                       const CalendarSettings *settings, const CalendarExtras *extras = 0);
int RenderSemiTransparent(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                          const CalendarSettings *settings, const CalendarExtras *extras = 0);
