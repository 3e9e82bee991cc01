// Text stamping: a string rendered black on white, placed in its box,
// softened for a shadow and blended into the image by its coverage (the
// raster's red channel: 0 fully inked, 255 blank).
#pragma once
#include <windows.h>
#include "settings/settings_record.h"
#include "raster/blend.h"
#include "raster/dib.h"
#include "text/font_catalogue.h"

// In the face, size, weight and slant of settings. With boxWidth 0, or
// numberPosition not 0, the text's top-left is (x, y); otherwise it is
// centred in the box. soft blurs it shadowBlur times. 1 when a raster was
// built and blended; 0 when it could not be built or would land wholly off
// the image (then none is built).
int StampText(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
              const CalendarSettings *settings, const char *text, int x, int y, int boxWidth,
              int boxHeight, int red, int green, int blue, int soft);
