// Packed DIB access. Offsets are worked out in 64 bits and refused when they
// leave the 32-bit address space, so no header or coordinate can make an
// offset wrap around.
#include "raster/dib.h"
#include <stddef.h>
#include <string.h>

static const int HeaderSize = sizeof(BITMAPINFOHEADER);

static int HeaderInt(const PackedDib *dib, int offset)
{
    int value;
    memcpy(&value, dib + offset, 4);
    return value;
}

static int HeaderWord(const PackedDib *dib, int offset)
{
    WORD value;
    memcpy(&value, dib + offset, 2);
    return value;
}

void GetDibInfo(const PackedDib *dib, int *width, int *height, int *bitCount)
{
    if (!dib)
        return;
    *width = HeaderInt(dib, offsetof(BITMAPINFOHEADER, biWidth));
    *height = HeaderInt(dib, offsetof(BITMAPINFOHEADER, biHeight));
    *bitCount = HeaderWord(dib, offsetof(BITMAPINFOHEADER, biBitCount));
}

// Bytes per row, rounded up to 4; -1 when the row would not fit 31 bits.
int DibStride(int bitCount, int width)
{
    if (bitCount < 0 || width < 0)
        return -1;
    long long stride = (((long long)bitCount * width + 31) / 32) * 4;
    return stride > 0x7FFFFFFF ? -1 : (int)stride;
}

// Byte offset of pixel x of row y (top-down), or -1 past 32 bits.
static long long PixelOffset(int height, int stride, int y, int x)
{
    long long offset = HeaderSize + (long long)stride * (height - 1 - y) + 3LL * x;
    return offset > 0xFFFFFFFFLL ? -1 : offset;
}

// Clips the span x0..x1 of row y; gives the first column, the byte count and
// the skip into the row buffer, or 0 when nothing of it is in the image.
static int ClipSpan(int width, int height, int y, int x0, int x1,
                    int *start, long long *bytes, long long *skip)
{
    if ((long long)x1 < (long long)x0 - 1)
        return 0;
    if (y < 0 || y > height - 1)
        return 0;
    *start = x0;
    *skip = 0;
    if (x0 < 0) {
        *skip = -3LL * x0;
        *start = 0;
    }
    if (*start > width - 1 || x1 < 0)
        return 0;
    int end = x1 > width - 1 ? width - 1 : x1;
    *bytes = 3LL * ((long long)end - *start + 1);
    if (*bytes < 0)
        *bytes = 0;
    return *skip + *bytes <= 0x7FFFFFFFLL;
}

int ReadRowEx(const PackedDib *dib, int width, int height, int stride,
              int y, int x0, int x1, BYTE *row)
{
    int start;
    long long bytes, skip;
    if (!ClipSpan(width, height, y, x0, x1, &start, &bytes, &skip))
        return 0;
    if (!dib) {
        memset(row + skip, 255, (size_t)bytes);
        return 0;
    }
    long long offset = PixelOffset(height, stride, y, start);
    if (offset < 0)
        return 0;
    memcpy(row + skip, dib + offset, (size_t)bytes);
    return 1;
}

int WriteRowEx(PackedDib *dib, int width, int height, int stride,
               int y, int x0, int x1, const BYTE *row)
{
    int start;
    long long bytes, skip;
    if (!ClipSpan(width, height, y, x0, x1, &start, &bytes, &skip) || !dib)
        return 0;
    long long offset = PixelOffset(height, stride, y, start);
    if (offset < 0)
        return 0;
    memcpy(dib + offset, row + skip, (size_t)bytes);
    return 1;
}

int GetPixelRgbEx(const PackedDib *dib, int width, int height, int stride,
                  int x, int y, int *red, int *green, int *blue)
{
    if (x < 0 || x > width - 1 || y < 0 || y > height - 1 || !dib)
        return 0;
    long long offset = PixelOffset(height, stride, y, x);
    if (offset < 0)
        return 0;
    const BYTE *pixel = dib + offset;
    *red = pixel[2];
    *green = pixel[1];
    *blue = pixel[0];
    return 1;
}

int PutPixelRgbEx(PackedDib *dib, int width, int height, int stride,
                  int x, int y, int red, int green, int blue)
{
    if (x < 0 || x > width - 1 || y < 0 || y > height - 1 || !dib)
        return 0;
    long long offset = PixelOffset(height, stride, y, x);
    if (offset < 0)
        return 0;
    SetBgr(dib + offset, red, green, blue);
    return 1;
}

// The plain forms read the header afresh on every call.
static int Geometry(const PackedDib *dib, int *width, int *height, int *stride)
{
    int bitCount = 0;
    *width = *height = 0;
    GetDibInfo(dib, width, height, &bitCount);
    *stride = DibStride(bitCount, *width);
    return *stride >= 0;
}

int ReadRow(const PackedDib *dib, int y, int x0, int x1, BYTE *row)
{
    int width, height, stride;
    if (!dib) {
        // No geometry: only the requested columns from max(x0, 0) are set.
        if ((long long)x1 < (long long)x0 - 1 || x1 < 0)
            return 0;
        long long skip = x0 < 0 ? -3LL * x0 : 0;
        long long bytes = 3LL * ((long long)x1 - (x0 < 0 ? 0 : x0) + 1);
        if (skip + bytes <= 0x7FFFFFFFLL)
            memset(row + skip, 255, (size_t)bytes);
        return 0;
    }
    if (!Geometry(dib, &width, &height, &stride))
        return 0;
    return ReadRowEx(dib, width, height, stride, y, x0, x1, row);
}

int WriteRow(PackedDib *dib, int y, int x0, int x1, const BYTE *row)
{
    int width, height, stride;
    if (!dib || !Geometry(dib, &width, &height, &stride))
        return 0;
    return WriteRowEx(dib, width, height, stride, y, x0, x1, row);
}

int GetPixelRgb(const PackedDib *dib, int x, int y, int *red, int *green, int *blue)
{
    int width, height, stride;
    if (!dib || !Geometry(dib, &width, &height, &stride))
        return 0;
    return GetPixelRgbEx(dib, width, height, stride, x, y, red, green, blue);
}

int PutPixelRgb(PackedDib *dib, int x, int y, int red, int green, int blue)
{
    int width, height, stride;
    if (!dib || !Geometry(dib, &width, &height, &stride))
        return 0;
    return PutPixelRgbEx(dib, width, height, stride, x, y, red, green, blue);
}

BYTE *AllocRowBuffer(int width)
{
    long long bytes = RowBufferBytes(width);
    if (bytes < 0 || bytes > 0x7FFFFFFFLL)
        return NULL;
    return (BYTE *)AllocLockedBlock((DWORD)bytes);
}

void SetDibHeader(BITMAPINFOHEADER *header, int width, int height, int bitCount)
{
    memset(header, 0, sizeof *header);
    header->biSize = HeaderSize;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = (WORD)bitCount;
    header->biCompression = BI_RGB;
}

// `rows` rows from `first` (the lowest in memory) on, as pixel spans.
static void FillRowBlock(BYTE *first, int width, int rows, int stride, BYTE value)
{
    DibSpans spans = {first, 3 * (DWORD)width, rows, stride};
    if ((DWORD)stride == spans.bytes) {
        spans.bytes *= (DWORD)rows;
        spans.count = 1;
    }
    BYTE *span = spans.first;
    for (int i = 0; i < spans.count; i++, span += spans.stride)
        memset(span, value, spans.bytes);
}

void FillPixelBytes(PackedDib *dib, int width, int height, int stride, BYTE value)
{
    FillRowBlock(DibPixels(dib), width, height, stride, value);
}

// The rows above and below the rectangle are whole blocks of rows; each row
// beside it is filled left and right of it, its padding left alone.
void FillPixelBytesAround(PackedDib *dib, int width, int height, int stride, const RECT *keep,
                          BYTE value)
{
    if (keep->left >= keep->right || keep->top >= keep->bottom) {
        FillPixelBytes(dib, width, height, stride, value);
        return;
    }
    FillRowBlock(DibPixels(dib), width, height - keep->bottom, stride, value);
    if (keep->top > 0)
        FillRowBlock(DibRowAt(dib, height, stride, keep->top - 1), width, keep->top, stride, value);
    size_t left = 3 * (size_t)keep->left, right = 3 * (size_t)keep->right;
    size_t rest = 3 * (size_t)width - right;
    for (int y = keep->top; y < keep->bottom; y++) {
        BYTE *row = DibRowAt(dib, height, stride, y);
        memset(row, value, left);
        memset(row + right, value, rest);
    }
}

void CopyTopDownRows(PackedDib *dib, const BYTE *bits, int width, int height)
{
    int stride = DibStride(24, width);
    for (int y = 0; y < height; y++)
        memcpy(DibRowAt(dib, height, stride, y), bits + (size_t)y * stride, 3 * (size_t)width);
}

PackedDib *AllocPackedDib(int width, int height, int bitCount)
{
    if (width < 0 || height < 0)
        return NULL;
    int table = bitCount == 1 ? 8 : bitCount == 4 ? 64 : bitCount == 8 ? 1024 : 0;
    int stride = DibStride(bitCount, width);
    if (stride < 0)
        return NULL;
    long long bytes = (long long)stride * height + HeaderSize + table;
    if (bytes > 0x7FFFFFFFLL)
        return NULL;
    PackedDib *dib = (PackedDib *)AllocLockedBlock((DWORD)bytes);
    if (!dib)
        return NULL;
    BITMAPINFOHEADER header;
    SetDibHeader(&header, width, height, bitCount);
    memcpy(dib, &header, sizeof header);
    BYTE *entry = dib + HeaderSize;
    if (bitCount == 8 || bitCount == 4) {
        int entries = bitCount == 8 ? 256 : 16;
        int step = bitCount == 8 ? 1 : 17;
        for (int i = 0; i < entries; i++, entry += 4)
            entry[0] = entry[1] = entry[2] = (BYTE)(i * step);
    }
    return dib;
}

void FreePackedDib(PackedDib *dib)
{
    FreeLockedBlock(dib);
}

int ColourTableSize(const PackedDib *dib)
{
    if (HeaderInt(dib, offsetof(BITMAPINFOHEADER, biSize)) != HeaderSize) {
        switch (HeaderWord(dib, offsetof(BITMAPCOREHEADER, bcBitCount))) {
        case 1: return 6;
        case 4: return 48;
        case 8: return 768;
        default: return 0;
        }
    }
    DWORD used = (DWORD)HeaderInt(dib, offsetof(BITMAPINFOHEADER, biClrUsed));
    if (used != 0)
        return used > 0x3FFFFFFF ? 0x7FFFFFFC : (int)(4 * used);
    switch (HeaderWord(dib, offsetof(BITMAPINFOHEADER, biBitCount))) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    case 16:
    case 32: return HeaderInt(dib, offsetof(BITMAPINFOHEADER, biCompression)) != 0 ? 12 : 0;
    default: return 0;
    }
}

// Total bytes of header, table and rows; 0 when that cannot be a real block
// (a negative height or a size past 32 bits).
DWORD PackedDibSize(const PackedDib *dib)
{
    int stride = DibStride(HeaderWord(dib, offsetof(BITMAPINFOHEADER, biBitCount)),
                           HeaderInt(dib, offsetof(BITMAPINFOHEADER, biWidth)));
    int height = HeaderInt(dib, offsetof(BITMAPINFOHEADER, biHeight));
    if (stride < 0 || height < 0)
        return 0;
    long long bytes = HeaderSize + (long long)ColourTableSize(dib) + (long long)stride * height;
    return bytes > 0xFFFFFFFFLL ? 0 : (DWORD)bytes;
}

// The geometry of both images is read once; the row copies clip as the
// plain forms do. The row buffer stays in the signature for its callers.
void PasteDib(PackedDib *dst, const PackedDib *src, int x, int y, BYTE *row)
{
    int width, height, stride, dstWidth, dstHeight, dstStride;
    if (!src || !dst || !Geometry(src, &width, &height, &stride) ||
        !Geometry(dst, &dstWidth, &dstHeight, &dstStride))
        return;
    // Each source row goes straight into the destination: a whole source
    // row is what the row buffer would carry, so the buffer is not needed.
    (void)row;
    for (int i = 0; i < height; i++) {
        long long offset = PixelOffset(height, stride, i, 0);
        if (offset >= 0)
            WriteRowEx(dst, dstWidth, dstHeight, dstStride, y + i, x, x + width - 1, src + offset);
    }
}
