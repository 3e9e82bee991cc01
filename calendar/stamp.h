// Text stamping: a string rendered black on white, placed in its box,
// softened for a shadow and blended into the image by its coverage (the
// raster's red channel: 0 fully inked, 255 blank).
#pragma once
#include <windows.h>
#include "settings/settings_record.h"
#include "raster/blend.h"
#include "raster/dib.h"
#include "text/font_catalogue.h"
#include "text/letter_surface.h"

// In the face, size, weight and slant of settings. With boxWidth 0, or
// numberPosition not 0, the text's top-left is (x, y); otherwise it is
// centred in the box. soft blurs it shadowBlur times. 1 when a raster was
// built and blended; 0 when it could not be built or would land wholly off
// the image (then none is built). On a surface of its own (owner: the
// parent of the "0" box), closed before it returns.
int StampText(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
              const CalendarSettings *settings, const char *text, int x, int y, int boxWidth,
              int boxHeight, int red, int green, int blue, int soft);

// On the lettering's shared surface: the shadow (when the settings' offset
// is not 0) soft in the shadow colour at (x + offset, y + offset), then the
// text in its ink at (x, y), both from one raster; each stamped only where
// it lands on the image. charSet < 0: the face's own. Answers the stamps
// blended.
int StampWithShadowOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                      const char *text, int x, int y, int boxWidth, int boxHeight, int red,
                      int green, int blue, int charSet);
// The same for a wide text, stamped whether or not it lands; answers the
// stamps asked for.
int StampWideWithShadowOn(LetterSurface *surface, PackedDib *dib,
                          const CalendarSettings *settings, const wchar_t *text, int length,
                          int x, int y, int boxWidth, int boxHeight, int red, int green,
                          int blue);
// The shadow of raster (the settings' shadow colour, soft) at (x, y) from a
// copy of it in the surface's soft block, raster itself left as it is; 1
// when there was room for the copy.
int StampShadowOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                  const PackedDib *raster, int x, int y, int boxWidth, int boxHeight);
// A raster of the surface (AllocPackedDib's layout) placed by StampText's
// rule, blurred in its own rows when soft, and blended.
void StampRasterOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                   PackedDib *raster, int x, int y, int boxWidth, int boxHeight, int red,
                   int green, int blue, int soft);
