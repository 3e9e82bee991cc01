// Conversion of 24-bit source pixels (blue, green, red bytes) into the
// display's pixel format. 15- and 16-bit words take an ordered dither: the
// low bits a channel loses pick one of 16 8 x 8 patterns, and where the
// pattern's bit for the destination pixel is set the channel is raised by
// one output step first. The 247 and 251 guards keep a raised channel
// within the byte.
#include "picker/screen_row.h"

const BYTE ditherBitMask[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
const BYTE ditherLevels5[8] = {0, 2, 4, 6, 8, 10, 12, 15};
// Four entries used; the four zeros behind them are never read.
const BYTE ditherLevels6[8] = {0, 5, 9, 15, 0, 0, 0, 0};

// Byte r of pattern p is the row pattern for destination rows with
// row mod 8 = r; bit n raises the channel at columns with column mod 8 = n.
// Pattern p sets 4p of the 64 bits up to 13; 14 sets 60 and 15 all of them.
const BYTE ditherPatterns[16][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    {0xAA, 0x00, 0x22, 0x00, 0xAA, 0x00, 0x22, 0x00},
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},
    {0xAA, 0x44, 0xAA, 0x00, 0xAA, 0x44, 0xAA, 0x00},
    {0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11},
    {0xAA, 0x55, 0xAA, 0x11, 0xAA, 0x55, 0xAA, 0x11},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xAA, 0x55, 0xAA, 0xDD, 0xAA, 0x55, 0xAA, 0xDD},
    {0xAA, 0x77, 0xAA, 0xDD, 0xAA, 0x77, 0xAA, 0xDD},
    {0xAA, 0x77, 0xAA, 0xFF, 0xAA, 0x77, 0xAA, 0xFF},
    {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF},
    {0xAA, 0xFF, 0xBB, 0xFF, 0xAA, 0xFF, 0xBB, 0xFF},
    {0xEE, 0xFF, 0xFF, 0xFF, 0xEE, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
};

// How one channel is cut to 5 or 6 bits.
struct ChannelCut {
    const BYTE *levels;   // pattern number by the lost low bits
    int lostMask;         // the lost low bits
    int step;             // one output step in input units
    int guard;            // values from here on are never raised
};

static const ChannelCut fiveBits = {ditherLevels5, 7, 8, 247};
static const ChannelCut sixBits = {ditherLevels6, 3, 4, 251};

struct WordLayout {
    int format;
    int redShift;
    const ChannelCut *green;
};

static const WordLayout wordLayouts[] = {
    {15, 10, &fiveBits},   // x RRRRR GGGGG BBBBB
    {16, 11, &sixBits},    // RRRRR GGGGGG BBBBB
};

struct ByteLayout {
    int format;
    int bytesPerPixel;
};

// The fourth byte of a 32-bit pixel is never written.
static const ByteLayout byteLayouts[] = {{24, 3}, {32, 4}};

// x and y may be any destination coordinates: & 7 is their phase in the
// 8 x 8 arrangement, negative ones included.
static int CutChannel(int v, const ChannelCut *cut, int x, int y)
{
    int pattern = cut->levels[v & cut->lostMask];
    if ((ditherPatterns[pattern][y & 7] & ditherBitMask[x & 7]) && v < cut->guard)
        v += cut->step;
    return v / cut->step;
}

static void ConvertToWords(const WordLayout *layout, int x, int y, const BYTE *src, int n,
                           BYTE *dst)
{
    for (int k = 0; k < n; k++, src += 3, dst += 2) {
        int blue = CutChannel(src[0], &fiveBits, x + k, y);
        int green = CutChannel(src[1], layout->green, x + k, y);
        int red = CutChannel(src[2], &fiveBits, x + k, y);
        int word = (red << layout->redShift) | (green << 5) | blue;
        dst[0] = (BYTE)word;
        dst[1] = (BYTE)(word >> 8);
    }
}

static void ConvertToBytes(const ByteLayout *layout, const int *offsets, const BYTE *src,
                           int n, BYTE *dst)
{
    for (int k = 0; k < n; k++, src += 3, dst += layout->bytesPerPixel) {
        dst[offsets[0]] = src[2];
        dst[offsets[1]] = src[1];
        dst[offsets[2]] = src[0];
    }
}

int ConvertScreenRow(int format, const int *offsets, int x, int y, const BYTE *src, int n,
                     BYTE *dst)
{
    for (const WordLayout &layout : wordLayouts)
        if (layout.format == format) {
            ConvertToWords(&layout, x, y, src, n, dst);
            return 1;
        }
    for (const ByteLayout &layout : byteLayouts)
        if (layout.format == format) {
            ConvertToBytes(&layout, offsets, src, n, dst);
            return 1;
        }
    return 0;
}
