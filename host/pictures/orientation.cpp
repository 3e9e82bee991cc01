// EXIF orientation: the tag 274 of a photo (phones store portrait photos
// lying on their side and say so there), read through WIC's metadata query
// reader, or from the file's own EXIF block where the decoder gives no
// reader (Wine's JPEG decoder has none), and applied to the decoded DIB.
#include "host/pictures/host_dib.h"
#include "host/pictures/orientation.h"
#include <wincodec.h>
#include "raster/dib.h"
#include <propidl.h>
#include <string.h>

static int QueryOrientation(IWICBitmapFrameDecode *frame)
{
    IWICMetadataQueryReader *reader = NULL;
    int orientation = 0;
    if (FAILED(frame->GetMetadataQueryReader(&reader)) || !reader)
        return 0;
    static const wchar_t *const queries[] = {L"/app1/ifd/{ushort=274}", L"/ifd/{ushort=274}"};
    for (const wchar_t *query : queries) {
        PROPVARIANT value;
        PropVariantInit(&value);
        if (SUCCEEDED(reader->GetMetadataByName(query, &value))) {
            if (value.vt == VT_UI2)
                orientation = value.uiVal;
            PropVariantClear(&value);
        }
        if (orientation)
            break;
    }
    reader->Release();
    return orientation;
}

static unsigned Get16(const BYTE *p, int little) { return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; }
static unsigned Get32(const BYTE *p, int little)
{
    return little ? Get16(p, 1) | Get16(p + 2, 1) << 16 : Get16(p, 0) << 16 | Get16(p + 2, 0);
}

// Tag 274 in the first IFD of a TIFF structure (an EXIF block or a TIFF file).
static int TiffOrientation(const BYTE *tiff, DWORD size)
{
    if (size < 8 || !((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')))
        return 0;
    int little = tiff[0] == 'I';
    DWORD ifd = Get32(tiff + 4, little);
    if (ifd > size - 2)
        return 0;
    unsigned count = Get16(tiff + ifd, little);
    for (unsigned i = 0; i < count && ifd + 2 + 12 * (i + 1) <= size; i++) {
        const BYTE *entry = tiff + ifd + 2 + 12 * i;
        if (Get16(entry, little) == 274 && Get16(entry + 2, little) == 3)
            return (int)Get16(entry + 8, little);
    }
    return 0;
}

// The JPEG's APP1 "Exif" segment, among the segments before the image data.
static int JpegOrientation(const BYTE *data, DWORD size)
{
    DWORD at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        BYTE marker = data[at + 1];
        DWORD length = Get16(data + at + 2, 0);
        if (marker == 0xDA || marker == 0xD9 || length < 2 || at + 2 + length > size)
            break;
        if (marker == 0xE1 && length >= 8 && memcmp(data + at + 4, "Exif\0\0", 6) == 0)
            return TiffOrientation(data + at + 10, length - 8);
        at += 2 + length;
    }
    return 0;
}

static int FileOrientation(const wchar_t *path)
{
    enum { HeadBytes = 256 * 1024 };
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BYTE *data = (BYTE *)HeapAlloc(GetProcessHeap(), 0, HeadBytes);
    DWORD got = 0;
    int orientation = 0;
    if (data && ReadFile(file, data, HeadBytes, &got, NULL) && got >= 4) {
        if (data[0] == 0xFF && data[1] == 0xD8)
            orientation = JpegOrientation(data, got);
        else
            orientation = TiffOrientation(data, got);
    }
    if (data)
        HeapFree(GetProcessHeap(), 0, data);
    CloseHandle(file);
    return orientation;
}

int ReadOrientation(IWICBitmapFrameDecode *frame, const wchar_t *path)
{
    int orientation = QueryOrientation(frame);
    if (orientation < 1 || orientation > 8)
        orientation = FileOrientation(path);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// Shown pixel (x, y) comes from stored pixel (sx, sy) = (ax*x + bx*y + cx,
// ay*x + by*y + cy), top-down coordinates; 5 to 8 swap width and height.
HGLOBAL OrientDib(HGLOBAL dib, int orientation)
{
    if (orientation <= 1 || orientation > 8)
        return dib;
    const BYTE *header = (const BYTE *)GlobalLock(dib);
    int w = 0, h = 0, bitCount = 0;
    GetDibInfo(header, &w, &h, &bitCount);
    int swap = orientation >= 5;
    int outW = swap ? h : w, outH = swap ? w : h;
    int ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0;
    switch (orientation) {
    case 2: ax = -1, cx = w - 1, by = 1; break;
    case 3: ax = -1, cx = w - 1, by = -1, cy = h - 1; break;
    case 4: ax = 1, by = -1, cy = h - 1; break;
    case 5: bx = 1, ay = 1; break;
    case 6: bx = 1, ay = -1, cy = h - 1; break;
    case 7: bx = -1, cx = w - 1, ay = -1, cy = h - 1; break;
    case 8: bx = -1, cx = w - 1, ay = 1; break;
    }
    HGLOBAL turned = AllocHostDib(outW, outH);
    if (turned) {
        const BYTE *from = (const BYTE *)header;
        BYTE *to = (BYTE *)GlobalLock(turned);
        int fromStride = DibStride(24, w), toStride = DibStride(24, outW);
        for (int y = 0; y < outH; y++) {
            BYTE *row = DibRowAt(to, outH, toStride, y);
            for (int x = 0; x < outW; x++) {
                int sx = ax * x + bx * y + cx, sy = ay * x + by * y + cy;
                const BYTE *pixel = DibRowAt(from, h, fromStride, sy) + 3 * sx;
                row[3 * x] = pixel[0], row[3 * x + 1] = pixel[1], row[3 * x + 2] = pixel[2];
            }
        }
        GlobalUnlock(turned);
    }
    GlobalUnlock(dib);
    GlobalFree(dib);
    return turned;
}
