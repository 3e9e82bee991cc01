// The cover's inks: letters that read on whatever photo lies under them.
// Light letters on a dark photo, dark on a light one, each in a soft halo
// of the other kind, so that the letters keep their contrast with what
// surrounds them however busy the photo is there.
#pragma once
#include <windows.h>
#include "raster/dib.h"
#include "settings/calendar_extras.h"

struct CoverInks {
    InkColour letters, halo;
};

// The relative luminance (0-1000, sRGB's weights on linear light) of the
// picture's pixels within the rectangle, averaged; clipped to the picture,
// 0 for an empty rectangle.
int MeanLuminance(const PackedDib *dib, RECT area);
// The inks for letters over a photo of that mean luminance: whichever of
// light and dark contrasts more with it, the halo the other.
CoverInks CoverInksFor(int luminance);

// A halo for a text raster (coverage in the red channel, 0 inked, 255
// blank): a raster reach pixels larger on every side, fully inked up to
// inner pixels from the letters and fading to nothing at reach. The caller
// blends it reach pixels up and left of the text's place and frees it with
// FreePackedDib. Null without memory.
PackedDib *BuildHalo(const PackedDib *text, int inner, int reach);
