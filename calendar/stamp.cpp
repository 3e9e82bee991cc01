// Text stamping. The blend truncates: (m * d + (255 - m) * ink) / 255 with
// m the raster's red, so a blank pixel leaves the image exactly as it was
// and a fully inked one takes the ink exactly.
#include "calendar/stamp.h"
#include "frame/settings.h"
#include "raster/blur.h"
#include "text/text_raster.h"

// Bytes of each of the three blur rows kept on the stack; wider rasters get
// rows of their own.
enum { BlurRowBytes = 64000 };

void BlendRaster(PackedDib *dib, const PackedDib *raster, int x, int y,
                 int red, int green, int blue)
{
    int width = 0, height = 0, bitCount = 0;
    int rasterWidth = 0, rasterHeight = 0, rasterBits = 0;
    if (!dib || !raster)
        return;
    GetDibInfo(dib, &width, &height, &bitCount);
    GetDibInfo(raster, &rasterWidth, &rasterHeight, &rasterBits);
    int stride = DibStride(bitCount, width);
    int rasterStride = DibStride(rasterBits, rasterWidth);
    if (stride < 0 || rasterStride < 0)
        return;
    for (int j = 0; j < rasterHeight; j++) {
        for (int i = 0; i < rasterWidth; i++) {
            int m, unused, dr, dg, db;
            if (!GetPixelRgbEx(raster, rasterWidth, rasterHeight, rasterStride,
                               i, j, &m, &unused, &unused))
                continue;
            if (!GetPixelRgbEx(dib, width, height, stride, x + i, y + j, &dr, &dg, &db))
                continue;
            PutPixelRgbEx(dib, width, height, stride, x + i, y + j,
                          (m * dr + (255 - m) * red) / 255,
                          (m * dg + (255 - m) * green) / 255,
                          (m * db + (255 - m) * blue) / 255);
        }
    }
}

// passes rounds of the shadow blur; rows wider than the stack rows hold
// come from one block sized for the raster.
static void SoftenRaster(PackedDib *raster, int width, int height, int passes)
{
    BYTE rows[3][BlurRowBytes];
    BYTE *above = rows[0], *middle = rows[1], *below = rows[2];
    BYTE *block = NULL;
    if (passes <= 0)
        return;
    if (3LL * width > BlurRowBytes) {
        DWORD rowBytes = 3 * width + 100;
        block = (BYTE *)AllocLockedBlock(3 * rowBytes);
        if (!block)
            return;
        above = block;
        middle = block + rowBytes;
        below = block + 2 * rowBytes;
    }
    for (int pass = 0; pass < passes; pass++)
        BlurRasterOnce(raster, above, middle, below, width, height);
    FreeLockedBlock(block);
}

void StampText(HWND owner, PackedDib *dib, const char *text, int x, int y,
               int boxWidth, int boxHeight, int red, int green, int blue, int soft)
{
    const CalendarSettings *settings = &calendarSettings;
    PackedDib *raster = BuildTextRaster(owner, settings->fontSize, settings->bold,
                                        settings->italic, text, 0, settings->faceName,
                                        0, 0xFFFFFF);
    if (!raster)
        return;
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(raster, &width, &height, &bitCount);
    int offsetX = (boxWidth - width) / 2;
    int offsetY = (boxHeight - height) / 2;
    if (settings->numberPosition != 0 || boxWidth == 0)
        offsetX = offsetY = 0;
    if (soft)
        SoftenRaster(raster, width, height, settings->shadowBlur);
    BlendRaster(dib, raster, x + offsetX, y + offsetY, red, green, blue);
    FreePackedDib(raster);
}
