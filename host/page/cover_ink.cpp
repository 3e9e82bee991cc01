// The cover's inks and halo. The luminance is taken on linear light, as
// contrast between inks is judged; the halo grows from the letters by a
// two-pass chamfer distance (3 a step across, 4 a diagonal), so it is round
// and costs two sweeps of the raster whatever its reach.
#include "host/page/cover_ink.h"
#include <math.h>
#include <string.h>

static const CoverInks lightOnDark = {{255, 255, 255}, {0, 0, 0}};
static const CoverInks darkOnLight = {{24, 24, 24}, {255, 255, 255}};

// sRGB's channel value to linear light, in thousandths.
static int LinearChannel(int value)
{
    static int table[256];
    static int ready;
    if (!ready) {
        for (int i = 0; i < 256; i++) {
            double c = i / 255.0;
            c = c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
            table[i] = (int)(c * 1000 + 0.5);
        }
        ready = 1;
    }
    return table[value];
}

int MeanLuminance(const PackedDib *dib, RECT area)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    if (area.left < 0)
        area.left = 0;
    if (area.top < 0)
        area.top = 0;
    if (area.right > width)
        area.right = width;
    if (area.bottom > height)
        area.bottom = height;
    if (bitCount != 24 || area.left >= area.right || area.top >= area.bottom)
        return 0;
    int stride = DibStride(24, width);
    long long sum = 0;
    for (int y = area.top; y < area.bottom; y++) {
        const BYTE *p = DibRowAt(dib, height, stride, y) + 3 * area.left;
        for (int x = area.left; x < area.right; x++, p += 3)
            sum += 2126 * LinearChannel(p[2]) + 7152 * LinearChannel(p[1]) +
                   722 * LinearChannel(p[0]);
    }
    long long count = (long long)(area.right - area.left) * (area.bottom - area.top);
    return (int)(sum / 10000 / count);
}

CoverInks CoverInksFor(int luminance)
{
    // White's contrast 1050 / (L + 50) against black's (L + 50) / 50.
    long long shade = luminance + 50;
    return 1050LL * 50 >= shade * shade ? lightOnDark : darkOnLight;
}

enum { Unreached = 0x3FFFFFFF };

static void Relax(int *at, int from, int step)
{
    if (from + step < *at)
        *at = from + step;
}

PackedDib *BuildHalo(const PackedDib *text, int inner, int reach)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(text, &width, &height, &bitCount);
    if (bitCount != 24 || width <= 0 || height <= 0 || reach < 1 || inner > reach)
        return NULL;
    int w = width + 2 * reach, h = height + 2 * reach;
    PackedDib *halo = AllocPackedDib(w, h, 24);
    int *distance = (int *)HeapAlloc(GetProcessHeap(), 0, sizeof(int) * (size_t)w * h);
    if (!halo || !distance) {
        if (distance)
            HeapFree(GetProcessHeap(), 0, distance);
        if (halo)
            FreePackedDib(halo);
        return NULL;
    }
    // The letters' pixels (at least half inked) are where the distance starts.
    int textStride = DibStride(24, width);
    for (int i = 0; i < w * h; i++)
        distance[i] = Unreached;
    for (int y = 0; y < height; y++) {
        const BYTE *p = DibRowAt(text, height, textStride, y);
        for (int x = 0; x < width; x++)
            if (p[3 * x + 2] < 128)
                distance[(y + reach) * w + x + reach] = 0;
    }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int *d = &distance[y * w + x];
            if (x > 0)
                Relax(d, d[-1], 3);
            if (y > 0) {
                Relax(d, d[-w], 3);
                if (x > 0)
                    Relax(d, d[-w - 1], 4);
                if (x < w - 1)
                    Relax(d, d[-w + 1], 4);
            }
        }
    for (int y = h - 1; y >= 0; y--)
        for (int x = w - 1; x >= 0; x--) {
            int *d = &distance[y * w + x];
            if (x < w - 1)
                Relax(d, d[1], 3);
            if (y < h - 1) {
                Relax(d, d[w], 3);
                if (x < w - 1)
                    Relax(d, d[w + 1], 4);
                if (x > 0)
                    Relax(d, d[w - 1], 4);
            }
        }
    int haloStride = DibStride(24, w), fade = 3 * (reach - inner);
    for (int y = 0; y < h; y++) {
        BYTE *p = DibRowAt(halo, h, haloStride, y);
        for (int x = 0; x < w; x++, p += 3) {
            int beyond = distance[y * w + x] - 3 * inner, ink = 255;
            if (beyond >= fade)
                ink = 0;
            else if (beyond > 0)
                ink = 255 - 255 * beyond / fade;
            p[0] = p[1] = p[2] = (BYTE)(255 - ink);
        }
    }
    HeapFree(GetProcessHeap(), 0, distance);
    return halo;
}
