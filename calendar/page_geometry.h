// The page geometry a renderer works out once per page and hands to its
// steps and to the lettering: the image's size and row stride, the margin,
// the top of the grid and the size of its cells, all signed pixel counts,
// and the area the month title has to itself.
#pragma once

// The three pages: the photo in the upper right quarter, the photo over the
// whole upper half (the title in a band of its own), the lightened photo.
enum PageKind { PageQuarter = 0, PageTopHalf = 1, PageSemiTransparent = 2 };

struct PageGeometry {
    int width, height, stride, margin;
    int gridTop, cellWidth, cellHeight;
    // The title's area, right and bottom exclusive. Its top-left is where an
    // unboxed title goes; a boxed one is placed in it as a day number is in
    // its cell (centred, or in the corner).
    int titleLeft, titleTop, titleRight, titleBottom, titleBoxed;
};
