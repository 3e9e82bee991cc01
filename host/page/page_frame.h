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
// painted (the size PaintedPagePixels gives, taken over and freed) in a
// page of PageFilePixels' size carrying the page's dpi; photo is the
// photo's rectangle on painted. Without a frame painted itself; null
// without memory.
HGLOBAL FramePage(HGLOBAL painted, const PageChoices *page, const RECT *photo);
