// The picture-format table's writers: a packed 24-bit DIB out as BMP
// (written directly) or through a WIC encoder, fed in
// bands of top-down rows (one WritePixels call per row costs the encoder a
// round trip each), always through a file handle the caller or this file
// opened. A photo's colour profile and EXIF details go into the encoder's
// bytes afterwards (host/pictures/photo_details.cpp), and into a BMP by its
// version 5 header.
#include "host/pictures/image_write.h"
#include "host/pictures/image_io.h"
#include <wincodec.h>
#include "raster/dib.h"
#include <ocidl.h>
#include <string.h>
#include <wchar.h>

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
           WriteAll(out, DibPixels(dib), pixels, error) &&
           WriteAll(out, details->profile, details->profileSize, error);
}

static int HasDetails(const PhotoDetails *details)
{
    return details && (details->profile || details->exif);
}

int WriteWithDetails(HANDLE out, const BYTE *bytes, DWORD size, DetailsEmbedder embed,
                            const PhotoDetails *details, DWORD *error)
{
    if (!HasDetails(details) || !embed)
        return WriteAll(out, bytes, size, error);
    DWORD madeSize = 0;
    BYTE *made = embed(bytes, size, details, &madeSize);
    if (!made) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    int ok = WriteAll(out, made, madeSize, error);
    FreeEmbedded(made);
    return ok;
}

void SetPngFilter(IPropertyBag2 *bag, int filter)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UI1;
    value.bVal = (BYTE)filter;
    PROPBAG2 option = {};
    option.pstrName = (LPOLESTR)L"FilterOption";
    bag->Write(1, &option, &value);
}

static const int BandRows = 256;

// The resolution a page's header carries (pixels per metre), as the whole
// dots per inch it was made from; 0 when it carries none.
static int DibDpi(const BYTE *dib)
{
    LONG perMetre = ((const BITMAPINFOHEADER *)dib)->biXPelsPerMeter;
    return perMetre > 0 ? (int)((perMetre * 254LL + 5000) / 10000) : 0;
}

// WIC's error as the system's code: a Win32 facility HRESULT carries one.
static DWORD ErrorOf(HRESULT result)
{
    return HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : (DWORD)result;
}

int EncodeRows(const BYTE *dib, int top, int rows, int chunkRows, const PictureEncoder *kind,
               void (*setOptions)(IPropertyBag2 *, int), int value, HGLOBAL *bytes,
               DWORD *encodedSize, DWORD *error)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    int stride = DibStride(24, width);
    HRESULT result = E_OUTOFMEMORY;
    IWICImagingFactory *factory = CreateImagingFactory();
    IStream *stream = NULL;
    IWICBitmapEncoder *encoder = NULL;
    IWICBitmapFrameEncode *frame = NULL;
    IPropertyBag2 *options = NULL;
    WICPixelFormatGUID pixels = GUID_WICPixelFormat24bppBGR;
    const GUID &container = *kind->container;
    BYTE *band = NULL;
    ULARGE_INTEGER end = {};
    LARGE_INTEGER zero = {};
    *bytes = NULL;
    if (!factory) {
        *error = ERROR_NOT_SUPPORTED;
        return 0;
    }
    chunkRows = chunkRows < 1 ? 1 : chunkRows > rows ? rows : chunkRows;
    if (FAILED(result = CreateStreamOnHGlobal(NULL, FALSE, &stream)) ||
        FAILED(result = factory->CreateEncoder(container, NULL, &encoder)) ||
        FAILED(result = encoder->Initialize(stream, WICBitmapEncoderNoCache)) ||
        FAILED(result = encoder->CreateNewFrame(&frame, &options)))
        goto done;
    if (options && setOptions)
        setOptions(options, value);
    if (FAILED(result = frame->Initialize(options)) || FAILED(result = frame->SetSize(width, rows)) ||
        FAILED(result = frame->SetPixelFormat(&pixels)))
        goto done;
    // Only a page with a print size says one: others stay as the encoder
    // writes them without.
    if (DibDpi(dib) && FAILED(result = frame->SetResolution(DibDpi(dib), DibDpi(dib))))
        goto done;
    result = E_FAIL;
    if (!IsEqualGUID(pixels, GUID_WICPixelFormat24bppBGR))
        goto done;
    result = E_OUTOFMEMORY;
    band = (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)stride * chunkRows);
    if (!band)
        goto done;
    for (int fed = 0; fed < rows; fed += chunkRows) {
        int chunk = rows - fed < chunkRows ? rows - fed : chunkRows;
        for (int y = 0; y < chunk; y++)
            memcpy(band + (SIZE_T)stride * y, DibRowAt(dib, height, stride, top + fed + y), stride);
        if (FAILED(result = frame->WritePixels(chunk, stride, stride * chunk, band)))
            goto done;
    }
    if (FAILED(result = frame->Commit()) || FAILED(result = encoder->Commit()) ||
        FAILED(result = stream->Seek(zero, STREAM_SEEK_CUR, &end)) ||
        FAILED(result = GetHGlobalFromStream(stream, bytes)))
        goto done;
    *encodedSize = (DWORD)end.QuadPart;
    result = S_OK;
done:
    if (FAILED(result))
        *error = ErrorOf(result);
    if (band) HeapFree(GetProcessHeap(), 0, band);
    if (options) options->Release();
    if (frame) frame->Release();
    if (encoder) encoder->Release();
    // The stream leaves its block to its maker: a failed encode's goes once
    // the stream is released.
    HGLOBAL left = NULL;
    if (FAILED(result) && stream && FAILED(GetHGlobalFromStream(stream, &left)))
        left = NULL;
    if (stream) stream->Release();
    if (left) GlobalFree(left);
    if (FAILED(result))
        *bytes = NULL;
    factory->Release();
    return SUCCEEDED(result);
}

// The encoder writes into memory and the bytes go out through the caller's
// handle: the file is only ever the one the caller opened, and a failed
// write (a full disk) says why.
int EncodePicture(HANDLE out, const BYTE *dib, const PictureEncoder *kind,
                  void (*setOptions)(IPropertyBag2 *, int), int value, const PhotoDetails *details,
                  DWORD *error, DWORD *encodedSize)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    HGLOBAL bytes = NULL;
    DWORD size = 0;
    if (!EncodeRows(dib, 0, height, BandRows, kind, setOptions, value, &bytes, &size, error))
        return 0;
    if (encodedSize)
        *encodedSize = size;
    int ok = out == INVALID_HANDLE_VALUE ||
             WriteWithDetails(out, (const BYTE *)GlobalLock(bytes), size, kind->embed, details, error);
    GlobalUnlock(bytes);
    GlobalFree(bytes);
    return ok;
}

int WriteEncodedPicture(HANDLE out, const BYTE *dib, DWORD size, const PictureEncoder *encoder,
                        int quality, const PhotoDetails *details, DWORD *error)
{
    return EncodePicture(out, dib, encoder, encoder->options, quality, details, error, NULL);
}

int WriteBmpPicture(HANDLE out, const BYTE *dib, DWORD size, const PictureEncoder *encoder,
                    int quality, const PhotoDetails *details, DWORD *error)
{
    if (details && details->profile)
        return WriteBmpWithProfile(out, dib, size, details, error);
    return WriteBmp(out, dib, size, error);
}
