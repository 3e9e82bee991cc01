// The row surface: a 640 x 5 top-down DIB section in the display's format,
// selected into a memory DC. Each painted row is converted into its row 0
// and copied onto the control with one block transfer. Without pixel memory
// (a failed creation) nothing reads or writes the surface and rows draw
// nothing.
#include "picker/screen_row.h"
#include "raster/dib.h"

int ScreenFormat;
int redOffset, greenOffset, blueOffset;

static void ClearRowSurface(RowSurface *surface)
{
    surface->bits = NULL;
    surface->bitmap = NULL;
    surface->dc = NULL;
    surface->previousBitmap = NULL;
}

// A 16-bit display counts as 5-6-5 only if pure green sets all six green
// bits of the surface's first word.
static void ProbeWordLayout(const RowSurface *surface)
{
    SetPixel(surface->dc, 0, 0, 0x0000FF00);
    GdiFlush();
    int word = surface->bits[0] | (surface->bits[1] << 8);
    if ((word & 0x07E0) != 0x07E0)
        ScreenFormat = 15;
}

// Red, green and blue go into pixels 0, 1 and 2; the last non-zero byte of
// each names the channel's offset. Only the first three bytes are looked at.
static void ProbeChannelOffsets(const RowSurface *surface, int bytesPerPixel)
{
    static const COLORREF probe[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    int *offset[3] = {&redOffset, &greenOffset, &blueOffset};
    for (int p = 0; p < 3; p++)
        SetPixel(surface->dc, p, 0, probe[p]);
    GdiFlush();
    for (int p = 0; p < 3; p++)
        for (int k = 0; k < 3; k++)
            if (surface->bits[p * bytesPerPixel + k])
                *offset[p] = k;
}

// Makes the DIB section and selects it into a fresh memory DC; on failure
// tells the user and leaves the record clear. The header is followed by a
// zeroed colour table, which an 8-bit DIB section reads.
static int MakeSurface(RowSurface *surface, HWND owner, HDC ownerDc, int bitsPerPixel,
                       int planes)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    ZeroMemory(&info, sizeof info);
    SetDibHeader(&info.header, RowSurfaceWidth, -RowSurfaceRows, bitsPerPixel);
    info.header.biPlanes = (WORD)planes;
    HDC memoryDc = ownerDc ? CreateCompatibleDC(ownerDc) : NULL;
    void *bits = NULL;
    HBITMAP bitmap = memoryDc ? CreateDIBSection(ownerDc, (BITMAPINFO *)&info, DIB_RGB_COLORS,
                                                 &bits, NULL, 0)
                              : NULL;
    HGDIOBJ previous = bitmap && bits ? SelectObject(memoryDc, bitmap) : NULL;
    if (!previous) {
        MessageBoxA(owner, "ERROR1", "error", MB_OK);
        if (bitmap)
            DeleteObject(bitmap);
        if (memoryDc)
            DeleteDC(memoryDc);
        return 0;
    }
    surface->bits = (BYTE *)bits;
    surface->bitmap = bitmap;
    surface->dc = memoryDc;
    surface->previousBitmap = previous;
    return 1;
}

int BuildRowSurface(RowSurface *surface, HWND owner, HDC ownerDc, int bitsPerPixel, int planes)
{
    ClearRowSurface(surface);
    int made = MakeSurface(surface, owner, ownerDc, bitsPerPixel, planes);
    ScreenFormat = bitsPerPixel * planes;
    if (!made)
        return 0;
    if (ScreenFormat == 16)
        ProbeWordLayout(surface);
    if (ScreenFormat == 24 || ScreenFormat == 32)
        ProbeChannelOffsets(surface, ScreenFormat / 8);
    return 1;
}

int CreateRowSurface(RowSurface *surface, HWND owner)
{
    // Without the owner's DC there is no format to match: the surface then
    // fails like any other, with its message.
    HDC ownerDc = GetDC(owner);
    int bitsPerPixel = ownerDc ? GetDeviceCaps(ownerDc, BITSPIXEL) : 0;
    int planes = ownerDc ? GetDeviceCaps(ownerDc, PLANES) : 0;
    int made = BuildRowSurface(surface, owner, ownerDc, bitsPerPixel, planes);
    if (ownerDc)
        ReleaseDC(owner, ownerDc);
    return made;
}

// Draws columns first..last of row y of dc from row, whose pixel 0 belongs
// to column first. Columns left of 0 are skipped; spans wider than the
// surface go over in pieces of at most its width.
void PutScreenRow(const RowSurface *surface, HDC dc, int y, int first, int last, const BYTE *row)
{
    if (last - first + 1 < 1 || !surface || !surface->bits)
        return;
    if (first < 0) {
        row += 3 * -first;
        first = 0;
    }
    if (last < 0)
        return;
    const int offsets[3] = {redOffset, greenOffset, blueOffset};
    int n = last - first + 1;
    GdiFlush();
    while (n > 0) {
        int piece = n < RowSurfaceWidth ? n : RowSurfaceWidth;
        if (!ConvertScreenRow(ScreenFormat, offsets, first, y, row, piece, surface->bits))
            return;
        BitBlt(dc, first, y, piece, 1, surface->dc, 0, 0, SRCCOPY);
        GdiFlush();
        row += 3 * piece;
        first += piece;
        n -= piece;
    }
}

void ReleaseRowSurface(RowSurface *surface)
{
    if (!surface->dc)
        return;
    SelectObject(surface->dc, surface->previousBitmap);
    DeleteObject(surface->bitmap);
    DeleteDC(surface->dc);
    ClearRowSurface(surface);
}
