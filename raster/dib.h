// Packed DIB access: a BITMAPINFOHEADER, an optional colour table, then the
// pixel rows BOTTOM-UP, each padded to a multiple of 4 bytes. Every operation
// here addresses rows top-down (row 0 is the top row) and clips: coordinates
// outside the image are refused or cut, never followed. Pixel access serves
// 24-bit images whose rows start right behind the 40-byte header.
#pragma once
#include <windows.h>
#include "memory/locked_block.h"

typedef BYTE PackedDib;

void GetDibInfo(const PackedDib *dib, int *width, int *height, int *bitCount);
int DibStride(int bitCount, int width);

int ReadRow(const PackedDib *dib, int y, int x0, int x1, BYTE *row);
int WriteRow(PackedDib *dib, int y, int x0, int x1, const BYTE *row);
int GetPixelRgb(const PackedDib *dib, int x, int y, int *red, int *green, int *blue);
int PutPixelRgb(PackedDib *dib, int x, int y, int red, int green, int blue);

int ReadRowEx(const PackedDib *dib, int width, int height, int stride,
              int y, int x0, int x1, BYTE *row);
int WriteRowEx(PackedDib *dib, int width, int height, int stride,
               int y, int x0, int x1, const BYTE *row);
int GetPixelRgbEx(const PackedDib *dib, int width, int height, int stride,
                  int x, int y, int *red, int *green, int *blue);
int PutPixelRgbEx(PackedDib *dib, int width, int height, int stride,
                  int x, int y, int red, int green, int blue);

// The header of an uncompressed image, every other field zero; a negative
// height makes the rows top-down (for a DIB section).
void SetDibHeader(BITMAPINFOHEADER *header, int width, int height, int bitCount);

PackedDib *AllocPackedDib(int width, int height, int bitCount);
void FreePackedDib(PackedDib *dib);
DWORD PackedDibSize(const PackedDib *dib);
int ColourTableSize(const PackedDib *dib);
void PasteDib(PackedDib *dst, const PackedDib *src, int x, int y, BYTE *row);

// The first byte of row y (top-down) of a 24-bit image of this height and
// stride without a colour table, its rows right behind the header. Nothing
// is checked: the caller's geometry must be the image's own (IsDrawableDib,
// or an image made by AllocPackedDib). Row height - 1 is the lowest in
// memory, and the whole pixel block starts there.
static inline BYTE *DibRowAt(PackedDib *dib, int height, int stride, int y)
{
    return dib + sizeof(BITMAPINFOHEADER) + (DWORD)stride * (DWORD)(height - 1 - y);
}

static inline const BYTE *DibRowAt(const PackedDib *dib, int height, int stride, int y)
{
    return DibRowAt((PackedDib *)dib, height, stride, y);
}

// The pixel block of such an image (no colour table, rows right behind the
// header): its first byte, which is the first of row height - 1. For copying,
// drawing or encoding the rows as one block.
static inline BYTE *DibPixels(PackedDib *dib)
{
    return dib + sizeof(BITMAPINFOHEADER);
}

static inline const BYTE *DibPixels(const PackedDib *dib)
{
    return dib + sizeof(BITMAPINFOHEADER);
}

// One 24-bit pixel, stored blue, green, red; and count of them in a row.
static inline void SetBgr(BYTE *pixel, int red, int green, int blue)
{
    pixel[0] = (BYTE)blue;
    pixel[1] = (BYTE)green;
    pixel[2] = (BYTE)red;
}

static inline void FillBgr(BYTE *row, int count, int red, int green, int blue)
{
    for (int x = 0; x < count; x++)
        SetBgr(row + 3 * x, red, green, blue);
}

// The pixel bytes of a 24-bit image whose rows lie right behind the header,
// as spans that leave the rows' padding out: one span of the whole block
// when the rows have none, else one of 3 x width bytes per row. The first
// is the lowest row in memory; each next one starts stride bytes further.
struct DibSpans {
    BYTE *first;
    DWORD bytes;   // of each span
    int count;
    int stride;
};

static inline DibSpans PixelSpans(PackedDib *dib, int width, int height, int stride)
{
    DibSpans spans = {DibPixels(dib), 3 * (DWORD)width, height, stride};
    if ((DWORD)stride == spans.bytes) {
        spans.bytes *= (DWORD)height;
        spans.count = 1;
    }
    return spans;
}

// Every pixel byte of such an image set to value; the padding untouched.
void FillPixelBytes(PackedDib *dib, int width, int height, int stride, BYTE value);

// The same, but the pixels of rectangle `keep` (right and bottom exclusive,
// inside the image; an empty one keeps nothing) keep their bytes.
void FillPixelBytesAround(PackedDib *dib, int width, int height, int stride, const RECT *keep,
                          BYTE value);

// The rows of a top-down 24-bit block (a DIB section's bits, rows of
// DibStride(24, width) bytes) into a packed DIB of the same size, made by
// AllocPackedDib: each row's pixels, not its padding.
void CopyTopDownRows(PackedDib *dib, const BYTE *bits, int width, int height);

// A row buffer made for an image is 3 x width + 100 bytes: a whole row of
// 3-byte pixels and some slack. The size in 64 bits, -1 for a negative width.
static inline long long RowBufferBytes(int width)
{
    return width < 0 ? -1 : 3LL * width + 100;
}

// A zero-filled row buffer for an image this wide, freed with
// FreeLockedBlock; null when it cannot be had or its size is past 31 bits.
BYTE *AllocRowBuffer(int width);
