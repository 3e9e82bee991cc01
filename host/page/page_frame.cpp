#include "host/page/page_frame.h"
#include "host/page/paper.h"
#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include <string.h>

int PageHasFrame(const PageChoices *page)
{
    return page->paperShort && (page->bindingTenths || page->bleedTenths);
}

// The coordinate v mirrored into [low, high) at the edge it passed.
static int Mirror(int v, int low, int high)
{
    if (v < low)
        v = low + (low - 1 - v);
    else if (v >= high)
        v = high - 1 - (v - high);
    return v < low ? low : v >= high ? high - 1 : v;
}

HGLOBAL FramePage(HGLOBAL painted, const PageChoices *page, const RECT *photo)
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
    int width = w + 2 * bleed + (across ? strip : 0), height = h + 2 * bleed + (across ? 0 : strip);
    HGLOBAL framed = AllocHostDib(width, height);
    if (!framed) {
        GlobalUnlock(painted);
        GlobalFree(painted);
        return NULL;
    }
    BYTE *to = (BYTE *)GlobalLock(framed);
    int fromStride = DibStride(24, w), toStride = DibStride(24, width);
    memset(DibPixels(to), 255, (size_t)toStride * height);
    // The painted page's place in the file.
    int ox = bleed + (side == BindLeft ? strip : 0), oy = bleed + (side == BindTop ? strip : 0);
    for (int y = 0; y < h; y++)
        memcpy(DibRowAt(to, height, toStride, oy + y) + 3 * ox, DibRowAt(from, h, fromStride, y),
               3 * (size_t)w);
    // The photo goes on into the bleed at the paper's edges it touches; the
    // strip's side of the painted page is no paper's edge.
    RECT p = *photo;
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
                    x = ox + p.right - 1;   // the painted photo itself
                    continue;
                }
                memcpy(row + 3 * x, source + 3 * Mirror(x - ox, p.left, p.right), 3);
            }
        }
    }
    SetDibDpi(to, dpi);
    GlobalUnlock(framed);
    GlobalUnlock(painted);
    GlobalFree(painted);
    return framed;
}
