#include "host/image_io.h"
#include "host/image_internal.h"
#include "raster/dib.h"
#include <wincodec.h>
#include <string.h>
#include <wchar.h>

// A 24-bit packed DIB, bottom-up rows, in movable zero-filled memory.
HGLOBAL AllocHostDib(int width, int height)
{
    int stride = DibStride(24, width);
    if (stride < 0)
        return NULL;
    SIZE_T bytes = sizeof(BITMAPINFOHEADER) + (SIZE_T)stride * height;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!memory)
        return NULL;
    BITMAPINFOHEADER *header = (BITMAPINFOHEADER *)GlobalLock(memory);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    GlobalUnlock(memory);
    return memory;
}

IWICImagingFactory *CreateImagingFactory()
{
    IWICImagingFactory *factory = NULL;
    CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER,
                     IID_IWICImagingFactory, (void **)&factory);
    return factory;
}

// The first bytes of the file name a picture kind WIC decodes: a decoder
// that then fails met a damaged or cut-off file, not a stranger.
static int HasPictureSignature(const BYTE *head, DWORD got)
{
    static const struct { const char *bytes; DWORD size; } known[] = {
        {"BM", 2}, {"\x89PNG", 4}, {"\xFF\xD8\xFF", 3}, {"GIF8", 4}, {"II*\0", 4},
        {"MM\0*", 4}, {"\0\0\1\0", 4}, {"DDS ", 4},
    };
    for (const auto &k : known)
        if (got >= k.size && memcmp(head, k.bytes, k.size) == 0)
            return 1;
    return 0;
}

static int IsReadableFile(const wchar_t *path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    return 1;
}

// Rows of straight (not premultiplied) BGRA onto white, into the DIB's
// bottom-up rows.
static void CompositeOnWhite(const BYTE *bgra, int width, BYTE *row)
{
    for (int x = 0; x < width; x++, bgra += 4, row += 3) {
        unsigned alpha = bgra[3];
        if (alpha == 255) {
            row[0] = bgra[0], row[1] = bgra[1], row[2] = bgra[2];
        } else {
            unsigned white = 255 * (255 - alpha) + 127;
            row[0] = (BYTE)((bgra[0] * alpha + white) / 255);
            row[1] = (BYTE)((bgra[1] * alpha + white) / 255);
            row[2] = (BYTE)((bgra[2] * alpha + white) / 255);
        }
    }
}

static const UINT BandRows = 64;

// Every decoder's pixels reach 32bppBGRA through the converter (Wine lacks
// most direct paths to 24bppBGR); the rows come in bands to bound memory.
static HGLOBAL DecodeFrame(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame,
                           const char **why)
{
    IWICFormatConverter *converter = NULL;
    UINT width = 0, height = 0;
    HGLOBAL result = NULL;
    BYTE *band = NULL;
    *why = "unsupported";
    if (FAILED(factory->CreateFormatConverter(&converter)))
        return NULL;
    if (FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     NULL, 0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
        width > 60000 || height > 60000 || (unsigned long long)width * height > 120000000ull)
        goto done;
    band = (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)width * 4 * BandRows);
    result = AllocHostDib((int)width, (int)height);
    if (!band || !result) {
        if (result)
            GlobalFree(result);
        result = NULL;
        goto done;
    }
    {
        BYTE *dib = (BYTE *)GlobalLock(result);
        int stride = DibStride(24, (int)width);
        for (UINT top = 0; top < height; top += BandRows) {
            UINT rows = height - top < BandRows ? height - top : BandRows;
            WICRect rect = {0, (INT)top, (INT)width, (INT)rows};
            if (FAILED(converter->CopyPixels(&rect, width * 4, width * 4 * rows, band))) {
                GlobalUnlock(result);
                GlobalFree(result);
                result = NULL;
                *why = "truncated";
                goto done;
            }
            for (UINT y = 0; y < rows; y++)
                CompositeOnWhite(band + (SIZE_T)width * 4 * y, (int)width,
                                 DibRowAt(dib, (int)height, stride, (int)(top + y)));
        }
        GlobalUnlock(result);
    }
done:
    if (band)
        HeapFree(GetProcessHeap(), 0, band);
    converter->Release();
    return result;
}

HGLOBAL ReadImageFileWhy(const wchar_t *path, char *why, int size)
{
    const char *reason = "cannot open";
    HGLOBAL result = NULL;
    BYTE head[8] = {};
    DWORD got = 0;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        if (why)
            lstrcpynA(why, reason, size);
        return NULL;
    }
    ReadFile(file, head, sizeof head, &got, NULL);
    CloseHandle(file);

    IWICImagingFactory *factory = CreateImagingFactory();
    IWICBitmapDecoder *decoder = NULL;
    IWICBitmapFrameDecode *frame = NULL;
    HRESULT found = E_FAIL;
    reason = "unsupported";
    if (!factory)
        goto done;
    found = factory->CreateDecoderFromFilename(path, NULL, GENERIC_READ,
                                               WICDecodeMetadataCacheOnDemand, &decoder);
    if (FAILED(found)) {
        reason = !HasPictureSignature(head, got) ? "not a picture" : "truncated";
        goto done;
    }
    if (FAILED(decoder->GetFrame(0, &frame))) {
        reason = "truncated";
        goto done;
    }
    result = DecodeFrame(factory, frame, &reason);
    if (result)
        result = OrientDib(result, ReadOrientation(frame, path));
done:
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    if (factory) factory->Release();
    if (why)
        lstrcpynA(why, result ? "" : reason, size);
    return result;
}

HGLOBAL ReadImageFile(const wchar_t *path) { return ReadImageFileWhy(path, NULL, 0); }

int ProbeImageFile(const wchar_t *path, int *width, int *height, char *why, int size)
{
    const char *reason = "cannot open";
    UINT w = 0, h = 0;
    IWICImagingFactory *factory = NULL;
    IWICBitmapDecoder *decoder = NULL;
    IWICBitmapFrameDecode *frame = NULL;
    if (!IsReadableFile(path))
        goto done;
    reason = "unsupported";
    if (!(factory = CreateImagingFactory()))
        goto done;
    reason = "not a picture";
    if (FAILED(factory->CreateDecoderFromFilename(path, NULL, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder)))
        goto done;
    reason = "truncated";
    if (FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&w, &h)) || !w || !h)
        goto done;
    reason = NULL;
done:
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    if (factory) factory->Release();
    *width = (int)w;
    *height = (int)h;
    if (why)
        lstrcpynA(why, reason ? reason : "", size);
    return reason == NULL;
}
