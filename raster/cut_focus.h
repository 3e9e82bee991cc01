// Which part of a picture a cut keeps when the picture is cut to another
// shape: its middle (what every cut kept before there was a choice), an
// edge, a point given in percent of the picture, or its subject found by
// the attention search. Spelt centre, top, bottom, left, right, X%,Y% or
// auto.
#pragma once
#include "raster/dib.h"

enum FocusKind { FocusCentre, FocusTop, FocusBottom, FocusLeft, FocusRight, FocusPoint, FocusAuto };

struct CutFocus {
    int kind;       // a FocusKind
    int x, y;       // FocusPoint: the point the cut is centred on, percent 0-100
};

// The focus spelt in text (words in any case); 1, or 0 and *focus
// untouched when it is none of the spellings.
int ParseCutFocus(const char *text, CutFocus *focus);

// The left and top of the cutWidth x cutHeight window of the 24-bit picture
// that the focus keeps, each side at most the picture's; a point too near
// an edge gives the window against that edge.
void PlaceCut(const PackedDib *dib, const CutFocus *focus, int cutWidth, int cutHeight, int *left,
              int *top);
