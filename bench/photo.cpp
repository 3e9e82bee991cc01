#include "bench/photo.h"
#include "raster/dib.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

SIZE_T BenchDibSize(int width, int height)
{
    return sizeof(BITMAPINFOHEADER) + (SIZE_T)DibStride(24, width) * height;
}

BYTE *MakeBenchPhoto(int width, int height)
{
    BYTE *dib = (BYTE *)malloc(BenchDibSize(width, height));
    if (!dib)
        return NULL;
    BITMAPINFOHEADER header;
    SetDibHeader(&header, width, height, 24);
    memcpy(dib, &header, sizeof header);
    int stride = DibStride(24, width);
    unsigned seed = 12345;
    for (int y = 0; y < height; y++) {
        BYTE *row = DibRowAt(dib, height, stride, y);
        double v = (double)y / height;
        for (int x = 0; x < width; x++) {
            double u = (double)x / width;
            seed = seed * 1664525u + 1013904223u;
            int noise = (int)(seed >> 28) - 8;
            int r = (int)(255 * u), g = (int)(200 * v + 30 * sin(u * 9)), b = (int)(255 * (1 - u * v));
            double dx = u - 0.6, dy = v - 0.4;
            if (dx * dx + dy * dy < 0.03)
                r = 250, g = 230, b = 40;                      // a disc
            if (u > 0.1 && u < 0.3 && v > 0.6 && v < 0.9)
                r = 30, g = 120, b = 60;                       // a block
            int channel[3] = {b + noise, g + noise, r + noise};
            for (int k = 0; k < 3; k++)
                row[3 * x + k] = (BYTE)(channel[k] < 0 ? 0 : channel[k] > 255 ? 255 : channel[k]);
        }
    }
    return dib;
}
