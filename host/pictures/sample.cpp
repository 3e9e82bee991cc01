// The built-in sample picture: a small landscape drawn pixel by pixel, with
// a sky, a sun, two ranges of hills, a lake and a red house, so that a
// calendar page made from it shows every part of the layout clearly.
#include "host/pictures/sample.h"
#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include <math.h>

static void Blend(BYTE *pixel, int red, int green, int blue)
{
    pixel[0] = (BYTE)blue;
    pixel[1] = (BYTE)green;
    pixel[2] = (BYTE)red;
}

static void SamplePixel(int x, int y, int width, int height, BYTE *pixel)
{
    double u = (double)x / width, v = (double)y / height;
    double hillFar = 0.55 - 0.08 * sin(u * 7.0 + 1.0) - 0.05 * sin(u * 17.0);
    double hillNear = 0.68 - 0.06 * sin(u * 4.0 + 2.5);
    double shore = 0.78;
    double sunX = 0.72, sunY = 0.22, sunR = 0.08;
    double dx = (u - sunX) * width / height, dy = v - sunY;
    unsigned noise = (unsigned)(x * 73856093u ^ y * 19349663u) % 17;
    if (u > 0.18 && u < 0.30 && v > hillNear - 0.10 && v < hillNear + 0.02) {
        Blend(pixel, 200, 40, 30);                       // house wall
        if (u > 0.22 && u < 0.25 && v > hillNear - 0.05)
            Blend(pixel, 90, 50, 20);                    // door
    } else if (v < hillFar) {
        if (dx * dx + dy * dy < sunR * sunR)
            Blend(pixel, 255, 220, 60);                  // sun
        else
            Blend(pixel, (int)(90 + 120 * v), (int)(150 + 80 * v), 250);
    } else if (v < hillNear) {
        Blend(pixel, 60 + noise, (int)(120 - 60 * (v - hillFar) * 4) + noise, 70);
    } else if (v < shore) {
        Blend(pixel, 40 + noise, 160 + noise, 50);
    } else {
        int wave = (int)(20 * sin(u * 60.0 + v * 40.0));
        Blend(pixel, 30, 90 + wave, 170 + wave);
    }
}

HGLOBAL MakeSamplePicture(int width, int height)
{
    HGLOBAL memory = AllocHostDib(width, height);
    if (!memory)
        return NULL;
    BYTE *dib = (BYTE *)GlobalLock(memory);
    int stride = DibStride(24, width);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SamplePixel(x, y, width, height, DibRowAt(dib, height, stride, y) + 3 * x);
    GlobalUnlock(memory);
    return memory;
}
