#include "host/pictures/image_io.h"
#include "host/pictures/host_dib.h"
#include "host/pictures/orientation.h"
#include "host/pictures/phone_pictures.h"
#include "raster/dib.h"
#include <wincodec.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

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

enum { HeadBytes = 16 };

// Kinds of picture that WIC decodes only with a codec that most systems
// lack, told by their leading bytes.
static const char *KindWithoutDecoder(const BYTE *head, DWORD got)
{
    const PhonePicture *kind = PhonePictureOf(head, got);
    return kind ? kind->reason : NULL;
}

// The compression of a TIFF's first picture (tag 259), 0 when the file
// does not say.
static unsigned TiffCompression(HANDLE file, const BYTE *head)
{
    int little = head[0] == 'I';
    auto number = [little](const BYTE *b, int size) {
        unsigned value = 0;
        for (int i = 0; i < size; i++)
            value |= (unsigned)b[little ? i : size - 1 - i] << (8 * (little ? i : size - 1 - i));
        return value;
    };
    BYTE count[2], entry[12];
    DWORD got = 0;
    if (SetFilePointer(file, (LONG)number(head + 4, 4), NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !ReadFile(file, count, 2, &got, NULL) || got != 2)
        return 0;
    for (unsigned i = 0; i < number(count, 2); i++) {
        if (!ReadFile(file, entry, 12, &got, NULL) || got != 12)
            return 0;
        if (number(entry, 2) == 259)
            return number(entry + 8, 2);
    }
    return 0;
}

// Why a TIFF that WIC could not decode was refused: a compression outside
// the ones every decoder has names the codec; else null.
static const char *TiffCodecReason(HANDLE file, const BYTE *head, DWORD got)
{
    static const struct { unsigned compression; const char *reason; } codecs[] = {
        {6, "unsupported: old-style JPEG-compressed TIFF"}, {7, "unsupported: JPEG-compressed TIFF"},
        {34712, "unsupported: JPEG 2000-compressed TIFF"}, {34925, "unsupported: LZMA-compressed TIFF"},
        {50000, "unsupported: Zstandard-compressed TIFF"}, {50001, "unsupported: WebP-compressed TIFF"},
        {2, "unsupported: CCITT-compressed TIFF"}, {3, "unsupported: CCITT fax-compressed TIFF"},
        {4, "unsupported: CCITT fax-compressed TIFF"},
    };
    if (got < 8 || !(memcmp(head, "II*\0", 4) == 0 || memcmp(head, "MM\0*", 4) == 0))
        return NULL;
    unsigned compression = TiffCompression(file, head);
    for (const auto &c : codecs)
        if (c.compression == compression)
            return c.reason;
    return NULL;
}

// The host holds a picture as a 24-bit DIB in one block, and paints on a
// copy of it beside: beyond these sizes a 32-bit process cannot.
enum { MaxReadSide = 60000 };
static const unsigned long long MaxReadPixels = 120000000ull;

// The bytes of a 24-bit DIB of that size, in MB rounded up.
static unsigned DibMegabytes(UINT width, UINT height)
{
    unsigned long long bytes = ((width * 3ull + 3) & ~3ull) * height;
    return (unsigned)((bytes + (1 << 20) - 1) >> 20);
}

// A picture within the limits that still found no memory: the process
// holds too much beside it.
static void SayNoMemory(UINT width, UINT height, char *why, int size)
{
    if (why)
        snprintf(why, size, "no memory for its %u x %u pixels (%u MB) in this 32-bit process",
                 width, height, DibMegabytes(width, height));
}

static int TooLarge(UINT width, UINT height, char *why, int size)
{
    unsigned long long pixels = (unsigned long long)width * height;
    if (width <= MaxReadSide && height <= MaxReadSide && pixels <= MaxReadPixels)
        return 0;
    if (!why)
        return 1;
    if (width > MaxReadSide || height > MaxReadSide)
        snprintf(why, size, "too large: %u pixels %s; the longest side kvhost reads is %d",
                 width > height ? width : height, width > height ? "wide" : "high", MaxReadSide);
    else
        snprintf(why, size,
                 "too large: %u x %u pixels (%u MB); the largest picture kvhost reads is %u MP",
                 width, height, DibMegabytes(width, height), (unsigned)(MaxReadPixels / 1000000));
    return 1;
}

// The size a PNG's header or a JPEG's frame marker states, for a picture
// the decoder gave up on before saying it; 0 when the file states none.
static int StatedSize(HANDLE file, UINT *width, UINT *height)
{
    enum { ScanBytes = 65536 };
    BYTE *bytes = (BYTE *)HeapAlloc(GetProcessHeap(), 0, ScanBytes);
    DWORD got = 0;
    int found = 0;
    if (!bytes)
        return 0;
    if (SetFilePointer(file, 0, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !ReadFile(file, bytes, ScanBytes, &got, NULL))
        got = 0;
    auto big = [bytes](DWORD at, int size) {
        UINT value = 0;
        for (int i = 0; i < size; i++)
            value = value << 8 | bytes[at + i];
        return value;
    };
    if (got >= 24 && memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0 && memcmp(bytes + 12, "IHDR", 4) == 0) {
        *width = big(16, 4);
        *height = big(20, 4);
        found = 1;
    }
    // JPEG: markers after the start, each with its length, up to a frame.
    for (DWORD at = 2; !found && got >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && at + 9 <= got;
         at += 2 + big(at + 2, 2)) {
        BYTE marker = bytes[at + 1];
        if (bytes[at] != 0xFF)
            break;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            *height = big(at + 5, 2);
            *width = big(at + 7, 2);
            found = 1;
        }
    }
    HeapFree(GetProcessHeap(), 0, bytes);
    return found;
}

static void SetReason(char *why, int size, const char *reason)
{
    if (why)
        lstrcpynA(why, reason, size);
}

// Why a file cannot be opened for reading, as the system says it.
static const char *OpenFailure(const wchar_t *path, DWORD error)
{
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "a folder, not a picture file";
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return "no such file";
    if (error == ERROR_ACCESS_DENIED)
        return "cannot open: access denied";
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return "cannot open: another program holds it";
    return "cannot open";
}

// The file's first bytes and its size; null when it is open (it stays open
// in *file for a closer look), else why not. Only a file on disk is read:
// a pipe or a device would give whatever it holds at the moment.
static const char *OpenPictureFile(const wchar_t *path, HANDLE *file, BYTE *head, DWORD *got)
{
    *got = 0;
    *file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (*file == INVALID_HANDLE_VALUE)
        return OpenFailure(path, GetLastError());
    if (GetFileType(*file) != FILE_TYPE_DISK)
        return "not a regular file (a pipe or a device)";
    if (!ReadFile(*file, head, HeadBytes, got, NULL))
        *got = 0;
    return NULL;
}

// The reason for a file WIC made no decoder for.
static const char *NoDecoderReason(const BYTE *head, DWORD got)
{
    const char *kind = KindWithoutDecoder(head, got);
    if (kind)
        return kind;
    if (got == 0)
        return "empty file";
    return !HasPictureSignature(head, got) ? "not a picture" : "truncated";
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

// A decoder that gives 24bppBGR itself (JPEG, BMP) hands its rows over as
// they are; every other decoder's pixels reach 32bppBGRA through the
// converter (Wine lacks most direct paths to 24bppBGR) and are composited
// onto white. Both come in bands of rows to bound memory.
static HGLOBAL DecodeFrame(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame,
                           const char **why, char *large, int size)
{
    IWICFormatConverter *converter = NULL;
    IWICBitmapSource *source = frame;
    WICPixelFormatGUID native;
    UINT width = 0, height = 0, pitch = 0;
    HGLOBAL result = NULL;
    BYTE *band = NULL, *dib = NULL;
    int stride = 0;
    *why = "truncated";
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0)
        return NULL;
    if (TooLarge(width, height, large, size)) {
        *why = NULL;   // said in large
        return NULL;
    }
    stride = DibStride(24, (int)width);
    pitch = (UINT)stride;
    if (FAILED(frame->GetPixelFormat(&native)) || !IsEqualGUID(native, GUID_WICPixelFormat24bppBGR)) {
        *why = "unsupported";
        if (FAILED(factory->CreateFormatConverter(&converter)))
            return NULL;
        if (FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                         NULL, 0.0, WICBitmapPaletteTypeCustom)) ||
            FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0)
            goto done;
        source = converter;
        pitch = width * 4;
    }
    band = (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)pitch * BandRows);
    result = AllocHostDib((int)width, (int)height);
    if (!band || !result) {
        if (result)
            GlobalFree(result);
        result = NULL;
        *why = NULL;
        SayNoMemory(width, height, large, size);
        goto done;
    }
    dib = (BYTE *)GlobalLock(result);
    for (UINT top = 0; top < height; top += BandRows) {
        UINT rows = height - top < BandRows ? height - top : BandRows;
        WICRect rect = {0, (INT)top, (INT)width, (INT)rows};
        if (FAILED(source->CopyPixels(&rect, pitch, pitch * rows, band))) {
            GlobalUnlock(result);
            GlobalFree(result);
            result = NULL;
            *why = "truncated";
            goto done;
        }
        for (UINT y = 0; y < rows; y++) {
            BYTE *row = DibRowAt(dib, (int)height, stride, (int)(top + y));
            if (converter)
                CompositeOnWhite(band + (SIZE_T)pitch * y, (int)width, row);
            else
                memcpy(row, band + (SIZE_T)pitch * y, (SIZE_T)width * 3);
        }
    }
    GlobalUnlock(result);
done:
    if (band)
        HeapFree(GetProcessHeap(), 0, band);
    if (converter)
        converter->Release();
    return result;
}

// A picture file opened as far as its first frame: the file (its first
// bytes read, for the reasons), the factory, the decoder and the frame.
struct OpenedPicture {
    HANDLE file;
    BYTE head[HeadBytes];
    DWORD got;
    IWICImagingFactory *factory;
    IWICBitmapDecoder *decoder;
    IWICBitmapFrameDecode *frame;
};

// Null when the first frame is open, else why not.
static const char *OpenFirstFrame(const wchar_t *path, OpenedPicture *picture)
{
    ZeroMemory(picture, sizeof *picture);
    picture->file = INVALID_HANDLE_VALUE;
    const char *closed = OpenPictureFile(path, &picture->file, picture->head, &picture->got);
    if (closed)
        return closed;
    if (!(picture->factory = CreateImagingFactory()))
        return "unsupported";
    if (FAILED(picture->factory->CreateDecoderFromFilename(
            path, NULL, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &picture->decoder)))
        return NoDecoderReason(picture->head, picture->got);
    if (FAILED(picture->decoder->GetFrame(0, &picture->frame)))
        return "truncated";
    return NULL;
}

// A failure's reason told more closely by the file itself: a TIFF codec
// the system lacks, or a size no 32-bit process holds (then the message is
// in why already and the answer is null).
static const char *CloserReason(OpenedPicture *picture, const char *reason, char *why, int size)
{
    UINT w = 0, h = 0;
    if (reason && reason[0] && TiffCodecReason(picture->file, picture->head, picture->got))
        reason = TiffCodecReason(picture->file, picture->head, picture->got);
    if (reason && reason[0] && StatedSize(picture->file, &w, &h) && TooLarge(w, h, why, size))
        reason = NULL;
    return reason;
}

static void ClosePicture(OpenedPicture *picture)
{
    if (picture->file != INVALID_HANDLE_VALUE)
        CloseHandle(picture->file);
    if (picture->frame) picture->frame->Release();
    if (picture->decoder) picture->decoder->Release();
    if (picture->factory) picture->factory->Release();
}

// The picture's first frame opened once, for both its size and its
// pixels: with image, decoded (and turned upright) into *image; without,
// only its size read. The reason of a failure is told as closely as the
// file allows, into why: "" when the picture is there, null when why holds
// the message already (a size too large).
static const char *ExaminePicture(const wchar_t *path, HGLOBAL *image, UINT *width, UINT *height,
                                  char *why, int size)
{
    OpenedPicture picture;
    const char *reason = OpenFirstFrame(path, &picture);
    if (!reason && image) {
        reason = "truncated";
        *image = DecodeFrame(picture.factory, picture.frame, &reason, why, size);
        if (*image)
            *image = OrientDib(*image, ReadOrientation(picture.frame, path));
        if (*image)
            reason = "";
    } else if (!reason) {
        if (FAILED(picture.frame->GetSize(width, height)) || !*width || !*height)
            reason = "truncated";
        else
            reason = TooLarge(*width, *height, why, size) ? NULL : "";
    }
    reason = CloserReason(&picture, reason, why, size);
    ClosePicture(&picture);
    if (reason)
        SetReason(why, size, reason);
    return reason;
}

HGLOBAL ReadImageFileWhy(const wchar_t *path, char *why, int size)
{
    HGLOBAL image = NULL;
    ExaminePicture(path, &image, NULL, NULL, why, size);
    return image;
}

HGLOBAL ReadImageFile(const wchar_t *path) { return ReadImageFileWhy(path, NULL, 0); }

// The size in a baseline or progressive JPEG's frame header, walking the
// segments before it; 0 for any other file, or when the walk does not reach
// a frame header that states both sides.
static int JpegFrameSize(const wchar_t *path, UINT *width, UINT *height)
{
    enum { MaxSegments = 512 };
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    BYTE mark[9];
    DWORD got = 0, at = 2;
    int found = 0;
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    int jpeg = GetFileType(file) == FILE_TYPE_DISK && ReadFile(file, mark, 3, &got, NULL) && got == 3 && memcmp(mark, "\xFF\xD8\xFF", 3) == 0;
    for (int segment = 0; jpeg && segment < MaxSegments; segment++) {
        if (SetFilePointer(file, (LONG)at, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
            !ReadFile(file, mark, 9, &got, NULL) || got < 4 || mark[0] != 0xFF)
            break;
        BYTE marker = mark[1];
        DWORD length = (DWORD)mark[2] << 8 | mark[3];
        if (marker >= 0xC0 && marker <= 0xC2) {
            *height = (UINT)mark[5] << 8 | mark[6];
            *width = (UINT)mark[7] << 8 | mark[8];
            found = got == 9 && *width && *height;
            break;
        }
        // Another frame kind, the scan, a marker without a length or fill
        // bytes: WIC is asked.
        if (marker < 0xC0 || (marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
            (marker >= 0xD0 && marker <= 0xDA) || marker == 0xFF || length < 2)
            break;
        at += 2 + length;
    }
    CloseHandle(file);
    return found;
}

int ProbeImageFile(const wchar_t *path, int *width, int *height, char *why, int size)
{
    UINT w = 0, h = 0;
    const char *reason;
    // Wine's JPEG decoder decodes the whole picture as it opens the file, so
    // a JPEG's size is read from its frame header: the probe stays a read of
    // a few segments, and the photo is decoded once, when it is read.
    if (JpegFrameSize(path, &w, &h)) {
        reason = TooLarge(w, h, why, size) ? NULL : "";
        if (reason)
            SetReason(why, size, reason);
    } else {
        w = h = 0;
        reason = ExaminePicture(path, NULL, &w, &h, why, size);
    }
    *width = (int)w;
    *height = (int)h;
    return reason && !reason[0];
}
