// A packed 24-bit DIB out as BMP (written directly), PNG or JPEG (through
// WIC's encoders, fed in bands of top-down rows: one WritePixels call per
// row costs the encoder a round trip each), always through a file handle
// the caller or this file opened.
#include "host/image_internal.h"
#include "raster/dib.h"
#include <ocidl.h>
#include <string.h>
#include <wchar.h>

const char acceptedImageFormats[] = "bmp, png, jpg/jpeg";

int ImageFormatOf(const wchar_t *nameOrPath)
{
    if (!nameOrPath)
        return ImageUnknown;
    const wchar_t *dot = wcsrchr(nameOrPath, L'.');
    const wchar_t *slash = wcspbrk(dot ? dot : nameOrPath, L"\\/");
    const wchar_t *name = dot && !slash ? dot + 1 : nameOrPath;
    static const struct { const wchar_t *name; int format; } names[] = {
        {L"bmp", ImageBmp}, {L"png", ImagePng}, {L"jpg", ImageJpeg}, {L"jpeg", ImageJpeg},
    };
    for (const auto &n : names)
        if (_wcsicmp(name, n.name) == 0)
            return n.format;
    return ImageUnknown;
}

// A short write is tried again for the rest: the second one tells why (a
// full volume answers ERROR_DISK_FULL); one that takes nothing at all is
// taken as a full volume.
static int WriteAll(HANDLE out, const void *bytes, DWORD size, DWORD *error)
{
    const BYTE *at = (const BYTE *)bytes;
    while (size > 0) {
        DWORD put = 0;
        SetLastError(0);
        if (!WriteFile(out, at, size, &put, NULL)) {
            *error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
            return 0;
        }
        if (put == 0) {
            *error = ERROR_DISK_FULL;
            return 0;
        }
        at += put;
        size -= put;
    }
    return 1;
}

static int WriteBmp(HANDLE out, const BYTE *dib, DWORD size, DWORD *error)
{
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = sizeof file + size;
    file.bfOffBits = sizeof file + sizeof(BITMAPINFOHEADER);
    return WriteAll(out, &file, sizeof file, error) && WriteAll(out, dib, size, error);
}

static void SetOption(IPropertyBag2 *bag, const wchar_t *name, VARIANT *value)
{
    PROPBAG2 option = {};
    option.pstrName = (LPOLESTR)name;
    bag->Write(1, &option, value);
}

static void SetEncoderOptions(IPropertyBag2 *bag, int format, int quality)
{
    VARIANT value;
    VariantInit(&value);
    if (format == ImageJpeg) {
        value.vt = VT_R4;
        value.fltVal = (quality < 1 ? 1 : quality > 100 ? 100 : quality) / 100.0f;
        SetOption(bag, L"ImageQuality", &value);
    } else {
        value.vt = VT_UI1;
        value.bVal = (BYTE)quality;
        SetOption(bag, L"FilterOption", &value);
    }
}

static const int BandRows = 256;

// WIC's error as the system's code: a Win32 facility HRESULT carries one.
static DWORD ErrorOf(HRESULT result)
{
    return HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : (DWORD)result;
}

// The encoder writes into memory and the bytes go out through the caller's
// handle: the file is only ever the one the caller opened, and a failed
// write (a full disk) says why.
// quality: for PNG the row filter (WICPngFilterOption).
static int WriteEncoded(HANDLE out, const BYTE *dib, int format, int quality, DWORD *error)
{
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)dib;
    int width = header->biWidth, height = header->biHeight, stride = DibStride(24, width);
    int ok = 0;
    HRESULT result = E_OUTOFMEMORY;
    IWICImagingFactory *factory = CreateImagingFactory();
    IStream *stream = NULL;
    IWICBitmapEncoder *encoder = NULL;
    IWICBitmapFrameEncode *frame = NULL;
    IPropertyBag2 *options = NULL;
    WICPixelFormatGUID pixels = GUID_WICPixelFormat24bppBGR;
    const GUID &container = format == ImageJpeg ? GUID_ContainerFormatJpeg : GUID_ContainerFormatPng;
    BYTE *band = NULL;
    HGLOBAL bytes = NULL;
    ULARGE_INTEGER end = {};
    LARGE_INTEGER zero = {};
    if (!factory) {
        *error = ERROR_NOT_SUPPORTED;
        return 0;
    }
    if (FAILED(result = CreateStreamOnHGlobal(NULL, TRUE, &stream)) ||
        FAILED(result = factory->CreateEncoder(container, NULL, &encoder)) ||
        FAILED(result = encoder->Initialize(stream, WICBitmapEncoderNoCache)) ||
        FAILED(result = encoder->CreateNewFrame(&frame, &options)))
        goto done;
    if (options)
        SetEncoderOptions(options, format, quality);
    if (FAILED(result = frame->Initialize(options)) || FAILED(result = frame->SetSize(width, height)) ||
        FAILED(result = frame->SetPixelFormat(&pixels)))
        goto done;
    result = E_FAIL;
    if (!IsEqualGUID(pixels, GUID_WICPixelFormat24bppBGR))
        goto done;
    result = E_OUTOFMEMORY;
    band = (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)stride * BandRows);
    if (!band)
        goto done;
    for (int top = 0; top < height; top += BandRows) {
        int rows = height - top < BandRows ? height - top : BandRows;
        for (int y = 0; y < rows; y++)
            memcpy(band + (SIZE_T)stride * y, DibRowAt(dib, height, stride, top + y), stride);
        if (FAILED(result = frame->WritePixels(rows, stride, stride * rows, band)))
            goto done;
    }
    if (FAILED(result = frame->Commit()) || FAILED(result = encoder->Commit()) ||
        FAILED(result = stream->Seek(zero, STREAM_SEEK_CUR, &end)) ||
        FAILED(result = GetHGlobalFromStream(stream, &bytes)))
        goto done;
    ok = WriteAll(out, GlobalLock(bytes), (DWORD)end.QuadPart, error);
    GlobalUnlock(bytes);
    result = S_OK;
done:
    if (!ok && FAILED(result))
        *error = ErrorOf(result);
    if (band) HeapFree(GetProcessHeap(), 0, band);
    if (options) options->Release();
    if (frame) frame->Release();
    if (encoder) encoder->Release();
    if (stream) stream->Release();
    factory->Release();
    return ok;
}

static int WriteToHandle(HANDLE out, const BYTE *dib, int format, int quality, DWORD *error)
{
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)dib;
    *error = ERROR_INVALID_DATA;
    if (header->biBitCount != 24 || header->biWidth <= 0 || header->biHeight <= 0)
        return 0;
    if (format == ImageBmp)
        return WriteBmp(out, dib, sizeof(BITMAPINFOHEADER) +
                                      (DWORD)DibStride(24, header->biWidth) * header->biHeight, error);
    if (format == ImagePng)
        return WriteEncoded(out, dib, ImagePng, PngPageFilter, error);
    if (format == ImageJpeg)
        return WriteEncoded(out, dib, format, quality, error);
    return 0;
}

int WriteImageToHandle(HANDLE file, const BYTE *dib, int format, int quality, DWORD *error)
{
    DWORD ignored = 0;
    return WriteToHandle(file, dib, format, quality, error ? error : &ignored);
}

static int WriteNamed(const wchar_t *path, const BYTE *dib, int format, int quality, int pngFilter)
{
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return 0;
    DWORD error = 0;
    int ok = pngFilter >= 0 ? WriteEncoded(out, dib, ImagePng, pngFilter, &error)
                            : WriteToHandle(out, dib, format, quality, &error);
    CloseHandle(out);
    return ok;
}

int WritePngFiltered(const wchar_t *path, const BYTE *dib, int filter)
{
    return WriteNamed(path, dib, ImagePng, 0, filter);
}

int WriteImageFileAs(const wchar_t *path, const BYTE *dib, int format, int quality)
{
    return WriteNamed(path, dib, format, quality, -1);
}

int WriteImageFile(const wchar_t *path, const BYTE *dib)
{
    return WriteImageFileAs(path, dib, ImageFormatOf(path), 90);
}
