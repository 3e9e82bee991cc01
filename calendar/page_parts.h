// The steps the two page renderers are made of: the page geometry, the
// background (white page or lightened picture) and the grid lines. Each
// works on whole rows of the image in memory, with the geometry worked out
// once per page; only the vertical lines go pixel by pixel.
#pragma once
#include "calendar/page_geometry.h"
#include "settings/settings_record.h"
#include "raster/dib.h"

// gridTop = height / gridDivisor; the cells from the margin; the title's
// area is the quarter (divisor 2) or the band above the grid. The image
// must be drawable (IsDrawableDib).
void WorkOutGeometry(const PackedDib *dib, int gridDivisor, int margin, PageGeometry *g);

// The geometry of a page of width x height of one PageKind, without an
// image: what the renderer of that kind will use. The wall page splits the
// lower half into eight rows: the title's band, the header and six weeks.
void WorkOutPageGeometry(int width, int height, int kind, int margin, PageGeometry *g);

// The wall page's photo area: the upper half within the margin (right and
// bottom exclusive).
void WallPhotoArea(const PageGeometry *g, RECT *area);

// A copy of the untouched picture scaled, its shape kept, to cover the wall
// page's photo area; null when it cannot be made. Taken before the page
// turns white; the caller frees it.
PackedDib *MakeCoveringCopy(PackedDib *dib, const PageGeometry *g);

// The part of the covering copy the focus keeps (its spelling, see
// raster/cut_focus.h; the middle when empty or not one), as large as the
// photo area, pasted into it.
void PasteCoveringCopy(PackedDib *dib, const PackedDib *copy, const PageGeometry *g,
                       const char *focus, BYTE *row);

// The renderer's scratch row: a zero-filled row buffer for the image.
BYTE *TakeRowBuffer(const PageGeometry *g);

// Every pixel white (255, 255, 255); row holds the white row afterwards.
void PaintWhitePage(PackedDib *dib, const PageGeometry *g, BYTE *row);

// The picture-on-top page's background from the untouched picture: its
// reduced copy, (width - 2m) / 2 x (height - 2m) / 2 at (width / 2, m), and
// every other pixel white. Reduced straight into the image where it can be,
// the white put in as the reduction leaves each row behind; else through a
// reduced copy pasted there, the white around it. 1 when the picture
// stands, 0 for a white page without it. row holds the white row afterwards.
int PaintPictureOnWhite(PackedDib *dib, const PageGeometry *g, BYTE *row);

// Every channel b of every pixel becomes 128 + b / 2.
void LightenPage(PackedDib *dib, const PageGeometry *g);

// bytes[i] = 128 + bytes[i] / 2 for i < count, with the SSE2 kernel or not.
void LightenBytes(BYTE *bytes, DWORD count, int sse2);

// Lines k = 1 .. 6 of the grid's rows, columns x0 .. x1, in the line colour,
// when the settings ask for them; row is used to carry the colour.
void DrawHorizontalLines(PackedDib *dib, const PageGeometry *g, const CalendarSettings *settings,
                         int x0, int x1, BYTE *row);

// Lines k = 1 .. 6 of the grid's columns, rows y0 .. y1.
void DrawVerticalLines(PackedDib *dib, const PageGeometry *g, const CalendarSettings *settings,
                       int y0, int y1);
