// The attention search. Each pixel of the reduced copy scores the absolute
// Laplacian of its luminance (edges and texture), a part of its saturation
// and a fixed amount when its colour is a skin tone; the window sums come
// from a summed-area table, so every position costs four reads. Only the
// differences between windows matter: a plain field, saturated or not,
// adds the same to every window.
#include "raster/attention.h"

enum { SkinScore = 48, MaxSampleRows = 4 };

struct Reduced {
    int width, height, block;
    BYTE *rgb;       // width x height pixels, red, green, blue
    DWORD *sums;     // (width + 1) x (height + 1), row 0 and column 0 zero
};

static int Luminance(const BYTE *p)
{
    return (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
}

static int IsSkin(int r, int g, int b)
{
    int low = g < b ? g : b, rg = r - g;
    return r > 95 && g > 40 && b > 20 && r > g && r > b && r - low > 15 && rg > 15;
}

// Block averages: for each reduced row, up to four source rows spread over
// its block, each added whole into the block's columns.
static void ReducePicture(const PackedDib *dib, int width, int height, Reduced *r, DWORD *row)
{
    int stride = DibStride(24, width), b = r->block;
    int rows = b < MaxSampleRows ? b : MaxSampleRows;
    for (int y = 0; y < r->height; y++) {
        for (int i = 0; i < 3 * r->width; i++)
            row[i] = 0;
        for (int k = 0; k < rows; k++) {
            const BYTE *src = DibRowAt(dib, height, stride, y * b + k * b / rows);
            for (int x = 0; x < r->width; x++) {
                DWORD blue = 0, green = 0, red = 0;
                const BYTE *p = src + 3 * x * b;
                for (int i = 0; i < b; i++, p += 3) {
                    blue += p[0];
                    green += p[1];
                    red += p[2];
                }
                row[3 * x] += red;
                row[3 * x + 1] += green;
                row[3 * x + 2] += blue;
            }
        }
        DWORD count = (DWORD)rows * (DWORD)b;
        BYTE *out = r->rgb + 3 * (size_t)y * r->width;
        for (int i = 0; i < 3 * r->width; i++)
            out[i] = (BYTE)((row[i] + count / 2) / count);
    }
}

static DWORD PixelScore(const Reduced *r, int x, int y)
{
    const BYTE *p = r->rgb + 3 * ((size_t)y * r->width + x);
    int score = 0;
    if (x > 0 && y > 0 && x < r->width - 1 && y < r->height - 1) {
        int across = 3 * r->width;
        int edge = 4 * Luminance(p) - Luminance(p - 3) - Luminance(p + 3) -
                   Luminance(p - across) - Luminance(p + across);
        score += edge < 0 ? -edge : edge;
    }
    int high = p[0], low = p[0];
    for (int i = 1; i < 3; i++) {
        high = p[i] > high ? p[i] : high;
        low = p[i] < low ? p[i] : low;
    }
    score += (high - low) / 4;
    if (IsSkin(p[0], p[1], p[2]))
        score += SkinScore;
    return (DWORD)score;
}

static void SumScores(Reduced *r)
{
    int across = r->width + 1;
    for (int y = 0; y < r->height; y++) {
        DWORD line = 0;
        for (int x = 0; x < r->width; x++) {
            line += PixelScore(r, x, y);
            r->sums[(y + 1) * across + x + 1] = r->sums[y * across + x + 1] + line;
        }
    }
}

// The best window of w x h in the reduced copy: the largest sum, the
// nearest the middle among equals.
static void BestWindow(const Reduced *r, int w, int h, int *bestX, int *bestY)
{
    int across = r->width + 1;
    DWORD best = 0;
    int bestAway = 0x7FFFFFFF;
    *bestX = (r->width - w) / 2;
    *bestY = (r->height - h) / 2;
    for (int y = 0; y + h <= r->height; y++)
        for (int x = 0; x + w <= r->width; x++) {
            const DWORD *top = r->sums + y * across, *bottom = r->sums + (y + h) * across;
            DWORD sum = bottom[x + w] - bottom[x] - top[x + w] + top[x];
            int ax = 2 * x + w - r->width, ay = 2 * y + h - r->height;
            int away = (ax < 0 ? -ax : ax) + (ay < 0 ? -ay : ay);
            if (sum > best || (sum == best && away < bestAway)) {
                best = sum;
                bestAway = away;
                *bestX = x;
                *bestY = y;
            }
        }
}

// A reduced position of the window mapped onto the picture's range of
// positions, end to end.
static int MapBack(int at, int reducedRoom, int room)
{
    if (reducedRoom <= 0)
        return room / 2;
    int place = (int)(((long long)at * room * 2 + reducedRoom) / (2LL * reducedRoom));
    return place < 0 ? 0 : place > room ? room : place;
}

static int ReducedWindow(int cut, int reduced, int side)
{
    int w = (int)(((long long)cut * reduced * 2 + side) / (2LL * side));
    return w < 1 ? 1 : w > reduced ? reduced : w;
}

int FindAttentionCut(const PackedDib *dib, int cutWidth, int cutHeight, int *left, int *top)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    *left = (width - cutWidth) / 2;
    *top = (height - cutHeight) / 2;
    if (bitCount != 24 || width < 1 || height < 1 || cutWidth < 1 || cutHeight < 1 ||
        cutWidth > width || cutHeight > height)
        return 0;
    if (cutWidth == width && cutHeight == height)
        return 1;
    Reduced r;
    int longest = width > height ? width : height;
    r.block = (longest + ReducedSide - 1) / ReducedSide;
    r.width = width / r.block;
    r.height = height / r.block;
    if (r.width < 1 || r.height < 1)
        return 0;
    // One block: the reduced pixels, the sums and a row of channel totals.
    DWORD pixels = (DWORD)r.width * r.height, sumCount = (DWORD)(r.width + 1) * (r.height + 1);
    DWORD rgbBytes = (3 * pixels + 3) & ~3u;
    BYTE *block = (BYTE *)AllocLockedBlock(rgbBytes + 4 * sumCount + 12 * (DWORD)r.width);
    if (!block)
        return 0;
    r.rgb = block;
    r.sums = (DWORD *)(block + rgbBytes);
    ReducePicture(dib, width, height, &r, r.sums + sumCount);
    SumScores(&r);
    int w = ReducedWindow(cutWidth, r.width, width), h = ReducedWindow(cutHeight, r.height, height);
    int x = 0, y = 0;
    BestWindow(&r, w, h, &x, &y);
    *left = MapBack(x, r.width - w, width - cutWidth);
    *top = MapBack(y, r.height - h, height - cutHeight);
    FreeLockedBlock(block);
    return 1;
}
