// The blur in place. Row y is rewritten left to right where it lies, so the
// row above is already this pass's, the row below still the last one's, and
// the pixel to the left is new while the one to the right is not: exactly
// the neighbourhood BlurRasterOnce reads from its three row copies. The
// columns of the rows above and below are summed as the pass moves right,
// so each pixel reads three bytes, not nine. Only the red bytes are read; a
// changed pixel becomes grey at the new value, the edge pixels stay.
//
// Most of a text's raster is blank, and a blank neighbourhood stays blank:
// a row whose three rows are blank, and the blank columns a row's three
// rows share at its start and end, are made white (as the pixel loop would
// make them) without the loop.
#include "raster/soft_blur.h"
#include "raster/blank_runs.h"
#include "raster/simd.h"
#include <string.h>

// (n + 4) / 9 for the sums of nine bytes, by a multiplication that is
// exact over that range (n + 4 <= 2299).
static inline int NinthRounded(int n)
{
    return (int)(((unsigned)(n + 4) * 7282u) >> 16);
}

// Blank pixels at the start of a row of width pixels.
static int BlankFromStart(const BYTE *row, int width, int sse2)
{
    return (int)BlankPixels(row, (DWORD)width, sse2);
}

// Blank pixels at the end of a row of width pixels.
static int BlankToEnd(const BYTE *row, int width)
{
    int x = width;
    while (x > 0 && row[3 * x - 1] == 255)
        x--;
    return width - x;
}

static int Smallest(int a, int b, int c)
{
    int m = a < b ? a : b;
    return m < c ? m : c;
}

// Pixels from..to of the row made white, as blank neighbourhoods make them.
static void Whiten(BYTE *row, int from, int to)
{
    if (to >= from)
        memset(row + 3 * from, 255, 3 * (size_t)(to - from + 1));
}

// The sums the pass carries along a row: the columns x - 1 and x of the
// rows above and below, the new pixel x - 1 and the old pixel x.
struct RowSums {
    int leftColumn, column, left, centre;
};

static inline void BlurPixel(const BYTE *above, BYTE *middle, const BYTE *below, int x,
                             RowSums *sums)
{
    int k = 3 * x + 3;
    int right = middle[k + 2];
    int rightColumn = above[k] + below[k];
    // Blank all round gives blank: (9 * 255 + 4) / 9 is 255, and a pixel
    // there does not wait on its left neighbour's division.
    int others = sums->leftColumn + sums->column + rightColumn + sums->centre + right;
    BYTE v = sums->left == 255 && others == 8 * 255 ? 255
                                                    : (BYTE)NinthRounded(others + sums->left);
    BYTE *pixel = middle + 3 * x;
    pixel[0] = pixel[1] = pixel[2] = v;
    sums->leftColumn = sums->column;
    sums->column = rightColumn;
    sums->left = v;
    sums->centre = right;
}

// Row middle from pixel first on (its left neighbour blank or the row's
// edge); lastInk is the last column inked in any of the three rows. Past
// it the new left pixel still carries ink a few pixels on; once that one
// is blank, the rest of the row stays blank.
static void BlurRowSpan(const BYTE *above, BYTE *middle, const BYTE *below, int first,
                        int lastInk, int width)
{
    int x = first;
    RowSums sums = {above[3 * (x - 1)] + below[3 * (x - 1)], above[3 * x] + below[3 * x],
                    middle[3 * (x - 1) + 2], middle[3 * x + 2]};
    int end = lastInk + 1 < width - 2 ? lastInk + 1 : width - 2;
    for (; x <= end; x++)
        BlurPixel(above, middle, below, x, &sums);
    for (; x <= width - 2 && sums.left != 255; x++)
        BlurPixel(above, middle, below, x, &sums);
    Whiten(middle, x, width - 2);
}

void BlurRasterInPlace(PackedDib *raster, int width, int height)
{
    if (height <= 2 || width < 3)
        return;
    int sse2 = ProcessorHasSse2();
    int stride = DibStride(24, width);
    for (int y = 1; y <= height - 2; y++) {
        const BYTE *aboveRow = DibRowAt(raster, height, stride, y - 1);
        const BYTE *belowRow = DibRowAt(raster, height, stride, y + 1);
        BYTE *middle = DibRowAt(raster, height, stride, y);
        // Columns blank in all three rows at the start (lead) and the end
        // (tail). Pixel x stays blank while columns x - 1 .. x + 1 are.
        int lead = Smallest(BlankFromStart(aboveRow, width, sse2),
                            BlankFromStart(middle, width, sse2),
                            BlankFromStart(belowRow, width, sse2));
        if (lead == width) {
            Whiten(middle, 1, width - 2);
            continue;
        }
        int tail = Smallest(BlankToEnd(aboveRow, width), BlankToEnd(middle, width),
                            BlankToEnd(belowRow, width));
        int first = lead >= 2 ? lead - 1 : 1;   // the first pixel that may change
        Whiten(middle, 1, first - 1);
        BlurRowSpan(aboveRow + 2, middle, belowRow + 2, first, width - 1 - tail, width);
    }
}
