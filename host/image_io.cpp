#include "host/image_io.h"
#include <wincodec.h>
#include <string.h>
#include <wchar.h>

static int Stride24(int width) { return ((24 * width + 31) / 32) * 4; }

// A 24-bit packed DIB, bottom-up rows, in movable zero-filled memory.
HGLOBAL AllocHostDib(int width, int height)
{
    SIZE_T bytes = 40 + (SIZE_T)Stride24(width) * height;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!memory)
        return NULL;
    BITMAPINFOHEADER *header = (BITMAPINFOHEADER *)GlobalLock(memory);
    header->biSize = 40;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    GlobalUnlock(memory);
    return memory;
}

static IWICImagingFactory *CreateFactory()
{
    IWICImagingFactory *factory = NULL;
    CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER,
                     IID_IWICImagingFactory, (void **)&factory);
    return factory;
}

HGLOBAL ReadImageFile(const wchar_t *path)
{
    HGLOBAL result = NULL;
    IWICImagingFactory *factory = CreateFactory();
    IWICBitmapDecoder *decoder = NULL;
    IWICBitmapFrameDecode *frame = NULL;
    IWICFormatConverter *converter = NULL;
    UINT width = 0, height = 0;
    if (!factory)
        return NULL;
    if (FAILED(factory->CreateDecoderFromFilename(path, NULL, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone,
                                     NULL, 0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
        width > 60000 || height > 60000)
        goto done;
    result = AllocHostDib((int)width, (int)height);
    if (result) {
        BYTE *dib = (BYTE *)GlobalLock(result);
        int stride = Stride24((int)width);
        for (UINT y = 0; y < height; y++) {
            WICRect line = {0, (INT)y, (INT)width, 1};
            BYTE *row = dib + 40 + (SIZE_T)stride * (height - 1 - y);
            if (FAILED(converter->CopyPixels(&line, stride, stride, row))) {
                GlobalUnlock(result);
                GlobalFree(result);
                result = NULL;
                goto done;
            }
        }
        GlobalUnlock(result);
    }
done:
    if (converter) converter->Release();
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    factory->Release();
    return result;
}

static int EndsWith(const wchar_t *text, const wchar_t *suffix)
{
    size_t a = wcslen(text), b = wcslen(suffix);
    return a >= b && _wcsicmp(text + a - b, suffix) == 0;
}

static int WriteBmp(const wchar_t *path, const BYTE *dib, DWORD size)
{
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = sizeof file + size;
    file.bfOffBits = sizeof file + 40;
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return 0;
    DWORD put1 = 0, put2 = 0;
    WriteFile(out, &file, sizeof file, &put1, NULL);
    WriteFile(out, dib, size, &put2, NULL);
    CloseHandle(out);
    return put1 == sizeof file && put2 == size;
}

static int WritePng(const wchar_t *path, const BYTE *dib, int width, int height)
{
    int ok = 0;
    IWICImagingFactory *factory = CreateFactory();
    IWICStream *stream = NULL;
    IWICBitmapEncoder *encoder = NULL;
    IWICBitmapFrameEncode *frame = NULL;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    int stride = Stride24(width);
    if (!factory)
        return 0;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromFilename(path, GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, NULL, &encoder)) ||
        FAILED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, NULL)) || FAILED(frame->Initialize(NULL)) ||
        FAILED(frame->SetSize(width, height)) || FAILED(frame->SetPixelFormat(&format)) ||
        !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        goto done;
    for (int y = 0; y < height; y++) {
        BYTE *row = (BYTE *)dib + 40 + (SIZE_T)stride * (height - 1 - y);
        if (FAILED(frame->WritePixels(1, stride, stride, row)))
            goto done;
    }
    ok = SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
done:
    if (frame) frame->Release();
    if (encoder) encoder->Release();
    if (stream) stream->Release();
    factory->Release();
    return ok;
}

int WriteImageFile(const wchar_t *path, const BYTE *dib)
{
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)dib;
    if (header->biBitCount != 24 || header->biWidth <= 0 || header->biHeight <= 0)
        return 0;
    DWORD size = 40 + (DWORD)Stride24(header->biWidth) * header->biHeight;
    if (EndsWith(path, L".bmp"))
        return WriteBmp(path, dib, size);
    if (EndsWith(path, L".png"))
        return WritePng(path, dib, header->biWidth, header->biHeight);
    return 0;
}
