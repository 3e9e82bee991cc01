/*
 * Sets a painted page into a larger white page with room for a binding strip and a bleed, and
 * carries the photo on into the bleed. TakePageEdges has to run before the page is painted, since
 * it copies the pixels that FramePage later mirrors; FreePageEdges releases them once FramePage is
 * done. FramePage uses them only when their size and depth suit the page, and otherwise mirrors
 * the painted pixels.
 */
#include "host/page/page_frame.h"
#include "host/page/paper.h"
#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include "calendar/page_parts.h"
#include <string.h>

int PageHasFrame(const PageChoices *page)
{
    // Without paper neither a strip nor a bleed counts, whatever their values.
    return page->paperShort && (page->bindingTenths || page->bleedTenths);
}

// The coordinate v mirrored into [low, high) at the edge it passed.
static int Mirror(int v, int low, int high)
{
    // The edge pixel itself is repeated: in [0, 100), -1 gives 0, -3 gives 2 and 102 gives 97.
    if (v < low)
        v = low + (low - 1 - v);
    else if (v >= high)
        v = high - 1 - (v - high);
    // A photo narrower than the overshoot would be left on its far side: in [0, 4), -6 mirrors to
    // 5 and is held at 3.
    return v < low ? low : v >= high ? high - 1 : v;
}

int TakePageEdges(const BYTE *dib, const PageChoices *page, PageEdges *edges)
{
    // Emptied first, so that FreePageEdges may follow any answer of 0.
    ZeroMemory(edges, sizeof *edges);
    int w = 0, h = 0, bitCount = 0;
    GetDibInfo(dib, &w, &h, &bitCount);
    int depth = PageHasFrame(page) ? MillimetrePixels(page->bleedTenths, PageDpi(page)) : 0;
    // The strips can't be deeper than the page. FramePage then finds them shallower than its bleed
    // and mirrors the painted page instead.
    depth = depth < w ? depth : w;
    depth = depth < h ? depth : h;
    if (depth <= 0)
        return 0;
    // Two strips of depth rows at 3 bytes a pixel, packed without the padding of DIB rows.
    edges->rows = (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)6 * depth * w);
    edges->columns = (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)6 * depth * h);
    if (!edges->rows || !edges->columns) {
        FreePageEdges(edges);
        return 0;
    }
    edges->width = w;
    edges->height = h;
    edges->depth = depth;
    int stride = DibStride(24, w);
    for (int i = 0; i < depth; i++) {
        memcpy(edges->rows + (SIZE_T)3 * w * i, DibRowAt(dib, h, stride, i), 3 * (SIZE_T)w);
        memcpy(edges->rows + (SIZE_T)3 * w * (depth + i), DibRowAt(dib, h, stride, h - depth + i),
               3 * (SIZE_T)w);
    }
    for (int y = 0; y < h; y++) {
        const BYTE *row = DibRowAt(dib, h, stride, y);
        BYTE *to = edges->columns + (SIZE_T)6 * depth * y;
        memcpy(to, row, 3 * (SIZE_T)depth);
        memcpy(to + 3 * depth, row + 3 * (SIZE_T)(w - depth), 3 * (SIZE_T)depth);
    }
    return 1;
}

void FreePageEdges(PageEdges *edges)
{
    if (edges->rows)
        HeapFree(GetProcessHeap(), 0, edges->rows);
    if (edges->columns)
        HeapFree(GetProcessHeap(), 0, edges->columns);
    ZeroMemory(edges, sizeof *edges);
}

// The photo's pixel at x, y of the page as it was before painting; the
// point lies within the edges' depth of one of the page's sides.
static const BYTE *EdgePixel(const PageEdges *edges, int x, int y)
{
    int w = edges->width, h = edges->height, d = edges->depth;
    // The row strips hold the corners too, so they are asked first and the columns serve only the
    // rows between.
    if (y < d)
        return edges->rows + (SIZE_T)3 * (w * y + x);
    if (y >= h - d)
        return edges->rows + (SIZE_T)3 * (w * (d + y - (h - d)) + x);
    if (x < d)
        return edges->columns + (SIZE_T)3 * (2 * d * y + x);
    // With w 1000 and d 30, x 980 becomes 10 and is read at 30 + 10 in its row of 60 pixels.
    x = x >= w - d ? x - (w - d) : d - 1;
    return edges->columns + (SIZE_T)3 * (2 * d * y + d + x);
}

HGLOBAL FramePage(HGLOBAL painted, const PageChoices *page, const RECT *photo,
                  const PageEdges *edges, int lighten)
{
    if (!PageHasFrame(page))
        return painted;
    const BYTE *from = (const BYTE *)GlobalLock(painted);
    int w = 0, h = 0, bitCount = 0;
    GetDibInfo(from, &w, &h, &bitCount);
    int dpi = PageDpi(page);
    int bleed = MillimetrePixels(page->bleedTenths, dpi);
    int strip = page->bindingTenths ? MillimetrePixels(page->bindingTenths, dpi) : 0;
    int side = page->bindingSide;
    int across = side == BindLeft || side == BindRight;
    // A page 2480 wide with a bleed of 35 and a left strip of 118 becomes 2480 + 70 + 118 = 2668
    // wide, and the painted page starts at x 153.
    int width = w + 2 * bleed + (across ? strip : 0), height = h + 2 * bleed + (across ? 0 : strip);
    HGLOBAL framed = AllocHostDib(width, height);
    // painted was handed over, so it is freed on failure as well.
    if (!framed) {
        GlobalUnlock(painted);
        GlobalFree(painted);
        return NULL;
    }
    BYTE *to = (BYTE *)GlobalLock(framed);
    int fromStride = DibStride(24, w), toStride = DibStride(24, width);
    // White everywhere first: the strip, and the bleed beside an edge the photo doesn't touch, are
    // not written again.
    memset(DibPixels(to), 255, (size_t)toStride * height);
    // The painted page's place in the file.
    int ox = bleed + (side == BindLeft ? strip : 0), oy = bleed + (side == BindTop ? strip : 0);
    for (int y = 0; y < h; y++)
        memcpy(DibRowAt(to, height, toStride, oy + y) + 3 * ox, DibRowAt(from, h, fromStride, y),
               3 * (size_t)w);
    // The photo goes on into the bleed at the paper's edges it touches; the
    // strip's side of the painted page is no paper's edge.
    RECT p = *photo;
    // The edges stand in for the photo when they are this page's, as deep as
    // the bleed mirrors.
    int usesEdges = edges && edges->rows && edges->width == w && edges->height == h &&
                    edges->depth >= bleed;
    int left = p.left <= 0 && !(strip && side == BindLeft);
    int top = p.top <= 0 && !(strip && side == BindTop);
    int right = p.right >= w && !(strip && side == BindRight);
    int bottom = p.bottom >= h && !(strip && side == BindBottom);
    if (bleed && p.right > p.left && p.bottom > p.top && (left || top || right || bottom)) {
        int x0 = ox + p.left - (left ? bleed : 0), x1 = ox + p.right + (right ? bleed : 0);
        int y0 = oy + p.top - (top ? bleed : 0), y1 = oy + p.bottom + (bottom ? bleed : 0);
        for (int y = y0; y < y1; y++) {
            int sy = Mirror(y - oy, p.top, p.bottom);
            int inside = y >= oy + p.top && y < oy + p.bottom;
            BYTE *row = DibRowAt(to, height, toStride, y);
            const BYTE *source = DibRowAt(from, h, fromStride, sy);
            for (int x = x0; x < x1; x++) {
                if (inside && x >= ox + p.left && x < ox + p.right) {
                    // Jumps to the photo's last column, so that the loop goes on with the right
                    // bleed.
                    x = ox + p.right - 1;   // the painted photo itself
                    continue;
                }
                int sx = Mirror(x - ox, p.left, p.right);
                if (!usesEdges) {
                    memcpy(row + 3 * x, source + 3 * sx, 3);
                    continue;
                }
                // These pixels were copied before painting, so the lightening has to be done here;
                // the painted ones are copied as they are.
                memcpy(row + 3 * x, EdgePixel(edges, sx, sy), 3);
                if (lighten)
                    LightenBytes(row + 3 * x, 3, 0);
            }
        }
    }
    SetDibDpi(to, dpi);
    GlobalUnlock(framed);
    GlobalUnlock(painted);
    GlobalFree(painted);
    return framed;
}
