#include "tests/support/picker_pixels.h"
#include "picker/screen_row.h"
#include <stdio.h>
#include <string.h>

bool MakeTestDib(TestDib *dib, int bitCount, int width, int height, BYTE fill)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    memset(&info, 0, sizeof info);
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)bitCount;
    info.header.biCompression = BI_RGB;
    memset(dib, 0, sizeof *dib);
    void *bits = NULL;
    dib->bitmap = CreateDIBSection(NULL, (BITMAPINFO *)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!dib->bitmap)
        return false;
    dib->dc = CreateCompatibleDC(NULL);
    dib->previous = SelectObject(dib->dc, dib->bitmap);
    dib->bits = (BYTE *)bits;
    dib->width = width;
    dib->height = height;
    dib->stride = ((bitCount * width + 31) / 32) * 4;
    dib->bytesPerPixel = bitCount / 8;
    GdiFlush();
    memset(dib->bits, fill, (size_t)dib->stride * height);
    return true;
}

void FreeTestDib(TestDib *dib)
{
    if (!dib->dc)
        return;
    SelectObject(dib->dc, dib->previous);
    DeleteObject(dib->bitmap);
    DeleteDC(dib->dc);
    memset(dib, 0, sizeof *dib);
}

BYTE *TestDibPixel(const TestDib *dib, int x, int y)
{
    GdiFlush();
    return dib->bits + (size_t)dib->stride * y + (size_t)dib->bytesPerPixel * x;
}

int FormatBitCount(int format)
{
    return format == 15 ? 16 : format;
}

int FormatColourBytes(int format)
{
    return format == 32 ? 3 : FormatBitCount(format) / 8;
}

// Red, green and blue run at different rates so that swapped channels and
// shifted columns show.
std::vector<BYTE> GradientRow(int n, int seed)
{
    std::vector<BYTE> row(3 * (size_t)n);
    for (int k = 0; k < n; k++) {
        row[3 * k + 0] = (BYTE)(seed + 7 * k);
        row[3 * k + 1] = (BYTE)(seed * 3 + 13 * k + 1);
        row[3 * k + 2] = (BYTE)(250 - seed - 5 * k);
    }
    return row;
}

std::vector<BYTE> ExpectedScreenPixels(const BYTE *src, int n, int x, int y)
{
    const int offsets[3] = {redOffset, greenOffset, blueOffset};
    std::vector<BYTE> out((size_t)n * 4 + 4, 0);
    ConvertScreenRow(ScreenFormat, offsets, x, y, src, n, out.data());
    return out;
}

std::string ComparePixels(int format, const BYTE *got, const BYTE *want, int n)
{
    int size = FormatBitCount(format) / 8;
    int colour = FormatColourBytes(format);
    for (int k = 0; k < n; k++)
        if (memcmp(got + k * size, want + k * size, colour) != 0) {
            char text[160];
            unsigned g = 0, w = 0;
            for (int b = colour - 1; b >= 0; b--) {
                g = g << 8 | got[k * size + b];
                w = w << 8 | want[k * size + b];
            }
            sprintf(text, "pixel %d of %d: got %0*X, want %0*X", k, n, 2 * colour, g,
                    2 * colour, w);
            return text;
        }
    return "";
}
