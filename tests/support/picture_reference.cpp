#include "tests/support/picture_reference.h"
#include "tests/support/reduce_reference.h"
#include <stdio.h>
#include <string.h>

std::string ToText(const Rgb &c)
{
    char text[64];
    snprintf(text, sizeof text, "(%d, %d, %d)", c.red, c.green, c.blue);
    return text;
}

Picture MakePicture(int width, int height, Rgb (*pattern)(int x, int y))
{
    Picture picture = {width, height, {}};
    picture.pixels.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            picture.At(x, y) = pattern(x, y);
    return picture;
}

Rgb StripedPattern(int x, int y)
{
    return {(x * 7 + y * 3) % 256, 1 + (x * 5 + y * 11) % 250, (x * x + 2 * y) % 256};
}

PackedDib *NewDib(const Picture &picture)
{
    PackedDib *dib = AllocPackedDib(picture.width, picture.height, 24);
    if (!dib)
        return NULL;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            const Rgb &c = picture.At(x, y);
            PutPixelRgb(dib, x, y, c.red, c.green, c.blue);
        }
    return dib;
}

Picture DibPicture(const PackedDib *dib)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    Picture picture = {width, height, {}};
    picture.pixels.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            Rgb &c = picture.At(x, y);
            GetPixelRgb(dib, x, y, &c.red, &c.green, &c.blue);
        }
    return picture;
}

std::vector<unsigned char> DibBytes(const PackedDib *dib)
{
    return std::vector<unsigned char>(dib, dib + PackedDibSize(dib));
}

void FillPixels(PackedDib *dib, BYTE value)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    memset(DibPixels(dib), value, (size_t)DibStride(bitCount, width) * height);
}

std::string FirstDifference(const Picture &got, const Picture &want)
{
    char text[200];
    if (got.width != want.width || got.height != want.height) {
        snprintf(text, sizeof text, "size %d x %d, expected %d x %d", got.width, got.height,
                 want.width, want.height);
        return text;
    }
    long long wrong = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < want.height; y++)
        for (int x = 0; x < want.width; x++)
            if (got.At(x, y) != want.At(x, y) && wrong++ == 0)
                firstX = x, firstY = y;
    if (wrong == 0)
        return "";
    snprintf(text, sizeof text, "%lld of %lld pixels differ, the first at (%d, %d): %s, expected %s",
             wrong, (long long)want.width * want.height, firstX, firstY,
             ToText(got.At(firstX, firstY)).c_str(), ToText(want.At(firstX, firstY)).c_str());
    return text;
}

std::string FirstDifference(const PackedDib *got, const PackedDib *want)
{
    return FirstDifference(DibPicture(got), DibPicture(want));
}

Picture ReferenceResize(const Picture &src, int width, int height)
{
    Picture dst = {width, height, {}};
    if (width <= 0 || height <= 0)
        return dst;
    dst.pixels.resize((size_t)width * height);
    PackedDib *source = NewDib(src);
    PackedDib *target = AllocPackedDib(width, height, 24);
    PlainImage plainSource = PlainCopy(source), plainTarget = PlainCopy(target);
    PlainScale(plainTarget, plainSource);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const unsigned char *p = PlainPixel(plainTarget, x, y);
            dst.At(x, y) = {p[2], p[1], p[0]};
        }
    FreePackedDib(target);
    FreePackedDib(source);
    return dst;
}

Rgb DibPixel(const PackedDib *dib, int x, int y)
{
    Rgb c = {-1, -1, -1};
    GetPixelRgb(dib, x, y, &c.red, &c.green, &c.blue);
    return c;
}

void DibSize(const PackedDib *dib, int *width, int *height)
{
    int bitCount = 0;
    *width = *height = -1;
    GetDibInfo(dib, width, height, &bitCount);
}
