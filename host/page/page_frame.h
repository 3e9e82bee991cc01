// The painted page put into its file's frame: the binding strip kept white
// (--binding) and the bleed (--bleed) around the paper, into which the
// photo runs on where it touches the paper's edge; elsewhere the bleed is
// white. The bleed carries the photo's own pixels mirrored at the edge, so
// that a cut a little off the paper's edge still shows the photo going on.
#pragma once
#include <windows.h>
#include "host/page/page_choices.h"

// Whether the page has a frame at all (a binding strip or a bleed).
int PageHasFrame(const PageChoices *page);

// The photo's pixels along the edges of a page before it is painted, as
// deep as the bleed: where the page's lettering and lines lie over the
// photo (the semi-transparent layout), the bleed is made from these,
// lightened as the page is, so that no mirrored letter shows in it.
struct PageEdges {
    BYTE *rows;       // the top rows, then the bottom rows, 3 bytes a pixel
    BYTE *columns;    // the left columns, then the right ones, row by row
    int width, height, depth;
};
// 1 with the edges of dib (freed by FreePageEdges), 0 without memory or
// without a bleed (edges then empty).
int TakePageEdges(const BYTE *dib, const PageChoices *page, PageEdges *edges);
void FreePageEdges(PageEdges *edges);

// painted (the size PaintedPagePixels gives, taken over and freed) in a
// page of PageFilePixels' size carrying the page's dpi; photo is the
// photo's rectangle on painted. The bleed mirrors the painted photo, or
// the edges when given (lightened halfway to white with lighten). Without
// a frame painted itself; null without memory.
HGLOBAL FramePage(HGLOBAL painted, const PageChoices *page, const RECT *photo,
                  const PageEdges *edges, int lighten);
