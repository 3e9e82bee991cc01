/*
 * Sizes the page as an uncompressed 24-bit bitmap both upright and turned, divides by the format's
 * fraction, and keeps the smaller result.
 */
#include "host/pictures/picture_bytes.h"
#include "host/pictures/picture_formats.h"
#include "raster/dib.h"

static ULONGLONG EncodedBytes(int width, int height, int format)
{
    ULONGLONG raw = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) +
                    (ULONGLONG)DibStride(24, width) * height;
    // An unknown format or a zero fraction keeps the full raw size, which also avoids dividing by
    // zero.
    const PictureFormat *row = PictureFormatOf(format);
    return row && row->leastFraction ? raw / row->leastFraction : raw;
}

ULONGLONG EstimatedBytes(int width, int height, int fitWidth, int fitHeight, int format)
{
    ULONGLONG least = 0;
    // 4000 x 3000 into 1000 x 500 gives 666 x 500, but turned only 375 x 500.
    for (int turn = 0; turn < 2; turn++) {
        int w = turn ? height : width, h = turn ? width : height, fitW = w, fitH = h;
        if (fitWidth && (w > fitWidth || h > fitHeight)) {
            double scale = (double)fitWidth / w < (double)fitHeight / h ? (double)fitWidth / w
                                                                         : (double)fitHeight / h;
            // Truncation could leave a thin strip 0 pixels wide.
            fitW = (int)(w * scale) > 0 ? (int)(w * scale) : 1;
            fitH = (int)(h * scale) > 0 ? (int)(h * scale) : 1;
        }
        ULONGLONG bytes = EncodedBytes(fitW, fitH, format);
        least = turn == 0 || bytes < least ? bytes : least;
    }
    return least;
}
