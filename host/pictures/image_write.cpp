// A packed 24-bit DIB out as BMP (written directly), PNG or JPEG (through
// WIC's encoders, fed in bands of top-down rows: one WritePixels call per
// row costs the encoder a round trip each), always through a file handle
// the caller or this file opened. A photo's colour profile and EXIF details
// go into the encoder's bytes afterwards (host/photo_details.cpp), and into
// a BMP by its version 5 header.
#include "host/pictures/image_internal.h"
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

// A BMP whose version 5 header embeds the profile after the rows.
static int WriteBmpWithProfile(HANDLE out, const BYTE *dib, DWORD size, const PhotoDetails *details,
                               DWORD *error)
{
    DWORD pixels = size - sizeof(BITMAPINFOHEADER);
    BITMAPV5HEADER header = {};
    memcpy(&header, dib, sizeof(BITMAPINFOHEADER));
    header.bV5Size = sizeof header;
    header.bV5CSType = 0x4D424544;   // PROFILE_EMBEDDED, 'MBED'
    header.bV5Intent = LCS_GM_IMAGES;
    header.bV5ProfileData = sizeof header + pixels;
    header.bV5ProfileSize = details->profileSize;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = sizeof file + sizeof header + pixels + details->profileSize;
    file.bfOffBits = sizeof file + sizeof header;
    return WriteAll(out, &file, sizeof file, error) && WriteAll(out, &header, sizeof header, error) &&
           WriteAll(out, dib + sizeof(BITMAPINFOHEADER), pixels, error) &&
           WriteAll(out, details->profile, details->profileSize, error);
}

static int HasDetails(const PhotoDetails *details)
{
    return details && (details->profile || details->exif);
}

// The encoder's bytes out, with the photo's details put in.
static int WriteWithDetails(HANDLE out, const BYTE *bytes, DWORD size, int format,
                            const PhotoDetails *details, DWORD *error)
{
    if (!HasDetails(details))
        return WriteAll(out, bytes, size, error);
    DWORD madeSize = 0;
    BYTE *made = AllocEmbedded(bytes, size, format, details, &madeSize);
    if (!made) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    int ok = WriteAll(out, made, madeSize, error);
    FreeEmbedded(made);
    return ok;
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
// quality: for PNG the row filter (WICPngFilterOption). Without a handle,
// the size of the bytes goes to *encodedSize alone.
static int WriteEncoded(HANDLE out, const BYTE *dib, int format, int quality,
                        const PhotoDetails *details, DWORD *error, DWORD *encodedSize)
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
    if (encodedSize)
        *encodedSize = (DWORD)end.QuadPart;
    ok = out == INVALID_HANDLE_VALUE ||
         WriteWithDetails(out, (const BYTE *)GlobalLock(bytes), (DWORD)end.QuadPart, format, details,
                          error);
    if (out != INVALID_HANDLE_VALUE)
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

static int WriteToHandle(HANDLE out, const BYTE *dib, int format, int quality,
                         const PhotoDetails *details, DWORD *error)
{
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)dib;
    *error = ERROR_INVALID_DATA;
    if (header->biBitCount != 24 || header->biWidth <= 0 || header->biHeight <= 0)
        return 0;
    DWORD size = sizeof(BITMAPINFOHEADER) + (DWORD)DibStride(24, header->biWidth) * header->biHeight;
    if (format == ImageBmp && details && details->profile)
        return WriteBmpWithProfile(out, dib, size, details, error);
    if (format == ImageBmp)
        return WriteBmp(out, dib, size, error);
    if (format == ImagePng)
        return WriteEncoded(out, dib, ImagePng, PngPageFilter, details, error, NULL);
    if (format == ImageJpeg)
        return WriteEncoded(out, dib, format, quality, details, error, NULL);
    return 0;
}

int WriteImageToHandle(HANDLE file, const BYTE *dib, int format, int quality,
                       const PhotoDetails *details, DWORD *error)
{
    DWORD ignored = 0;
    return WriteToHandle(file, dib, format, quality, details, error ? error : &ignored);
}

// A small picture of noise at the two ends of the scale: an encoder that
// takes the quality makes files of very different sizes from it.
int JpegQualityTaken()
{
    enum { Side = 32 };
    HGLOBAL picture = AllocHostDib(Side, Side);
    DWORD sizes[2] = {}, error = 0, seed = 12345;
    static const int qualities[2] = {5, 100};
    int initialised = SUCCEEDED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED)), ok = 1;
    if (!picture) {
        if (initialised)
            CoUninitialize();
        return 1;   // nothing known: no note
    }
    BYTE *dib = (BYTE *)GlobalLock(picture);
    for (int i = 0; i < DibStride(24, Side) * Side; i++) {
        seed = seed * 1103515245 + 12345;
        dib[sizeof(BITMAPINFOHEADER) + i] = (BYTE)(seed >> 16);
    }
    for (int i = 0; i < 2; i++)
        ok = ok && WriteEncoded(INVALID_HANDLE_VALUE, dib, ImageJpeg, qualities[i], NULL, &error, &sizes[i]);
    GlobalUnlock(picture);
    GlobalFree(picture);
    if (initialised)
        CoUninitialize();
    return !ok || sizes[0] != sizes[1];
}

static int WriteNamed(const wchar_t *path, const BYTE *dib, int format, int quality, int pngFilter)
{
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return 0;
    DWORD error = 0;
    int ok = pngFilter >= 0 ? WriteEncoded(out, dib, ImagePng, pngFilter, NULL, &error, NULL)
                            : WriteToHandle(out, dib, format, quality, NULL, &error);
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
