// Packed DIB access: a BITMAPINFOHEADER, an optional colour table, then the
// pixel rows BOTTOM-UP, each padded to a multiple of 4 bytes. Every operation
// here addresses rows top-down (row 0 is the top row) and clips: coordinates
// outside the image are refused or cut, never followed. Pixel access serves
// 24-bit images whose rows start right behind the 40-byte header.
#pragma once
#include <windows.h>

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

PackedDib *AllocPackedDib(int width, int height, int bitCount);
void FreePackedDib(PackedDib *dib);
DWORD PackedDibSize(const PackedDib *dib);
int ColourTableSize(const PackedDib *dib);
void PasteDib(PackedDib *dst, const PackedDib *src, int x, int y, BYTE *row);

// Movable, zero-filled global memory locked for its whole life; the pointer
// is what gets passed around and what FreeLockedBlock takes back.
void *AllocLockedBlock(DWORD bytes);
void FreeLockedBlock(void *block);
