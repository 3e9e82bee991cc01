// Pictures written by their format: the row of the picture-format table
// chooses the writer (host/pictures/image_write.cpp) and its encoder.
#include "host/pictures/picture_write.h"
#include "host/pictures/image_write.h"
#include "raster/dib.h"
#include <objbase.h>

// Through the format's writer, a 24-bit bottom-up picture only.
static int WriteToHandle(HANDLE out, const BYTE *dib, int format, int quality,
                         const PhotoDetails *details, DWORD *error)
{
    const PictureFormat *row = PictureFormatOf(format);
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    *error = ERROR_INVALID_DATA;
    if (bitCount != 24 || width <= 0 || height <= 0 || !row || !row->write)
        return 0;
    return row->write(out, dib, PackedDibSize(dib), &row->encoder, quality, details, error);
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
    const PictureFormat *jpeg = PictureFormatOf(ImageJpeg);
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
        DibPixels(dib)[i] = (BYTE)(seed >> 16);
    }
    for (int i = 0; i < 2; i++)
        ok = ok && EncodePicture(INVALID_HANDLE_VALUE, dib, &jpeg->encoder, jpeg->encoder.options,
                                 qualities[i], NULL, &error, &sizes[i]);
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
    int ok = pngFilter >= 0 ? EncodePicture(out, dib, &PictureFormatOf(ImagePng)->encoder,
                                            SetPngFilter, pngFilter, NULL, &error, NULL)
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
    return WriteImageFileAs(path, dib, ImageFormatOf(path), DefaultQuality);
}
