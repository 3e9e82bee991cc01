// The two page layouts. Each works out the grid from the image size and the
// margin, treats the background, draws the grid lines (no outer frame) and
// hands the geometry to the lettering. In the picture-on-top layout the
// reduced picture must be made from the untouched image, BEFORE the page
// turns white around it.
#include "calendar/pages.h"
#include "calendar/lettering.h"
#include "calendar/page_parts.h"
#include "raster/dib_check.h"
#include "raster/reduce.h"

// Both layouts span their lines from the first to the last pixel inside the
// margins (columns m .. W - m - 1, rows gridTop .. gridTop + 7 cellHeight - 1);
// the picture-on-top layout leaves a gap of LineGap pixels at each end, so
// its lines run from first + LineGap to last - LineGap.
enum { LineGap = 4 };

// The wall page: the photo covers the upper half within the margin, the
// title has the band under it, and the grid the rest.
static int RenderWallPage(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                          const CalendarSettings *settings, const CalendarExtras *extras)
{
    PageGeometry g;
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    WorkOutPageGeometry(width, height, PageTopHalf, settings->margin, &g);
    BYTE *row = TakeRowBuffer(&g);
    if (!row)
        return 0;
    int m = g.margin;
    PackedDib *photo = MakeCoveringCopy(dib, &g);

    PaintWhitePage(dib, &g, row);
    PasteCoveringCopy(dib, photo, &g, extras->focus, row);
    DrawHorizontalLines(dib, &g, settings, m + LineGap, g.width - m - 1 - LineGap, row);
    DrawVerticalLines(dib, &g, settings, g.gridTop + LineGap,
                      g.gridTop + 7 * g.cellHeight - 1 - LineGap);
    DrawLettering(fonts, owner, dib, settings, &g, g.titleLeft, g.titleTop, extras);

    FreeLockedBlock(row);
    FreePackedDib(photo);
    return 1;
}

int RenderPictureOnTop(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                       const CalendarSettings *settings, const CalendarExtras *extras)
{
    if (!IsDrawableDib(dib))
        return 0;
    if (extras && extras->photoArea == PhotoTopHalf)
        return RenderWallPage(fonts, owner, dib, settings, extras);
    PageGeometry g;
    WorkOutGeometry(dib, 2, settings->margin, &g);
    BYTE *row = TakeRowBuffer(&g);
    if (!row)
        return 0;
    int m = g.margin;
    // The picture and the white page in one: the grid's lines start below
    // the picture's rectangle, so nothing drawn between the white page and
    // the paste could show under it.
    PaintPictureOnWhite(dib, &g, row);
    DrawHorizontalLines(dib, &g, settings, m + LineGap, g.width - m - 1 - LineGap, row);
    DrawVerticalLines(dib, &g, settings, g.gridTop + LineGap,
                      g.gridTop + 7 * g.cellHeight - 1 - LineGap);
    DrawLettering(fonts, owner, dib, settings, &g, m, m, extras);

    FreeLockedBlock(row);
    return 1;
}

int RenderSemiTransparent(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                          const CalendarSettings *settings, const CalendarExtras *extras)
{
    if (!IsDrawableDib(dib))
        return 0;
    PageGeometry g;
    WorkOutGeometry(dib, 8, settings->margin, &g);
    BYTE *row = TakeRowBuffer(&g);
    if (!row)
        return 0;
    int m = g.margin;

    LightenPage(dib, &g);
    DrawHorizontalLines(dib, &g, settings, m, g.width - m - 1, row);
    DrawVerticalLines(dib, &g, settings, g.gridTop, g.gridTop + 7 * g.cellHeight - 1);
    DrawLettering(fonts, owner, dib, settings, &g, 0, 0, extras);

    FreeLockedBlock(row);
    return 1;
}
