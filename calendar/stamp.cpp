// Text stamping: the text's raster, softened for a shadow, blended into the
// image by raster's coverage blend.
#include "calendar/stamp.h"
#include "raster/blend.h"
#include "raster/blur.h"
#include "text/text_raster.h"
#include "text/wide_text.h"

// Bytes of each of the three blur rows kept on the stack; wider rasters get
// rows of their own.
enum { BlurRowBytes = 64000 };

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
        DWORD rowBytes = (DWORD)RowBufferBytes(width);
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

void StampRaster(PackedDib *dib, const CalendarSettings *settings, PackedDib *raster, int x,
                 int y, int boxWidth, int boxHeight, int red, int green, int blue, int soft)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(raster, &width, &height, &bitCount);
    int offsetX = (boxWidth - width) / 2;
    int offsetY = (boxHeight - height) / 2;
    if (settings->numberPosition != 0 || boxWidth == 0)
        offsetX = offsetY = 0;
    if (soft)
        SoftenRaster(raster, width, height, settings->shadowBlur);
    BlendRaster(dib, raster, x + offsetX, y + offsetY, red, green, blue);
}

void StampTextInCharSet(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                        const CalendarSettings *settings, const char *text, int x, int y,
                        int boxWidth, int boxHeight, int red, int green, int blue, int soft,
                        int charSet)
{
    PackedDib *raster =
        BuildTextRasterInCharSet(fonts, owner, settings->fontSize, settings->bold,
                                 settings->italic, text, 0, settings->faceName, 0, 0xFFFFFF,
                                 charSet);
    if (!raster)
        return;
    StampRaster(dib, settings, raster, x, y, boxWidth, boxHeight, red, green, blue, soft);
    FreePackedDib(raster);
}

void StampText(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
               const CalendarSettings *settings, const char *text, int x, int y, int boxWidth,
               int boxHeight, int red, int green, int blue, int soft)
{
    StampTextInCharSet(fonts, owner, dib, settings, text, x, y, boxWidth, boxHeight, red, green,
                       blue, soft, -1);
}

void StampWideText(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                   const CalendarSettings *settings, const wchar_t *text, int length, int x, int y,
                   int boxWidth, int boxHeight, int red, int green, int blue, int soft)
{
    PackedDib *raster = BuildWideTextRaster(fonts, owner, settings->fontSize, settings->bold,
                                            settings->italic, text, length, settings->faceName);
    if (!raster)
        return;
    StampRaster(dib, settings, raster, x, y, boxWidth, boxHeight, red, green, blue, soft);
    FreePackedDib(raster);
}
