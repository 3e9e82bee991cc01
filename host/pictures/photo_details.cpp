// The details come from the file's own bytes where the format keeps them
// in plain blocks (a JPEG's APP1 and APP2 segments, a TIFF's tags), and the
// profile from WIC's colour contexts otherwise. Pages carry a new EXIF
// block of the few tags worth keeping, not the photo's: its orientation,
// sizes and thumbnail would be wrong for the page.
#include "host/pictures/photo_details.h"
#include "host/pictures/image_io.h"
#include <wincodec.h>
#include <string.h>

static void *Alloc(SIZE_T size) { return HeapAlloc(GetProcessHeap(), 0, size ? size : 1); }
static void Free(void *block)
{
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
}

static unsigned Get16(const BYTE *p, int little) { return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; }
static DWORD Get32(const BYTE *p, int little)
{
    return little ? Get16(p, 1) | (DWORD)Get16(p + 2, 1) << 16 : (DWORD)Get16(p, 0) << 16 | Get16(p + 2, 0);
}
static void Put16(BYTE *p, unsigned v) { p[0] = (BYTE)v, p[1] = (BYTE)(v >> 8); }
static void Put32(BYTE *p, DWORD v) { Put16(p, v & 0xFFFF), Put16(p + 2, v >> 16); }
static void Put32Big(BYTE *p, DWORD v)
{
    p[0] = (BYTE)(v >> 24), p[1] = (BYTE)(v >> 16), p[2] = (BYTE)(v >> 8), p[3] = (BYTE)v;
}

// --- EXIF ---------------------------------------------------------------------

enum { TagMake = 271, TagModel = 272, TagDateTime = 306, TagExifIfd = 34665,
       TagTaken = 36867, TagDigitized = 36868, KeptValueBytes = 128 };

struct KeptTag {
    unsigned tag;
    int inExifIfd;
    char value[KeptValueBytes];   // ASCII, "" when the photo has none
};

// The ASCII value of tag in the IFD at ifd of the TIFF block (or 0 for a
// LONG value's number in *number).
static int FindTag(const BYTE *tiff, DWORD size, DWORD ifd, unsigned tag, char *text, DWORD *number)
{
    int little = tiff[0] == 'I';
    if (ifd < 8 || ifd > size - 2)
        return 0;
    unsigned count = Get16(tiff + ifd, little);
    for (unsigned i = 0; i < count && ifd + 2 + 12 * (i + 1) <= size; i++) {
        const BYTE *entry = tiff + ifd + 2 + 12 * i;
        unsigned type = Get16(entry + 2, little);
        DWORD n = Get32(entry + 4, little);
        if (Get16(entry, little) != tag)
            continue;
        if (number && (type == 4 || type == 13)) {
            *number = Get32(entry + 8, little);
            return 1;
        }
        if (!text || type != 2 || n == 0 || n >= KeptValueBytes)
            return 0;
        const BYTE *value = n <= 4 ? entry + 8 : tiff + Get32(entry + 8, little);
        if (n > 4 && (Get32(entry + 8, little) > size || n > size - Get32(entry + 8, little)))
            return 0;
        memcpy(text, value, n);
        text[n] = 0;
        return text[0] != 0;
    }
    return 0;
}

// A little-endian TIFF block of the kept tags that the photo has: IFD0
// with the camera, the time and a pointer to the EXIF IFD with the dates
// taken and digitised. Null when none is there.
static BYTE *AllocKeptExif(const BYTE *tiff, DWORD size, DWORD *madeSize)
{
    KeptTag kept[] = {{TagMake, 0, ""}, {TagModel, 0, ""}, {TagDateTime, 0, ""},
                      {TagTaken, 1, ""}, {TagDigitized, 1, ""}};
    if (size < 8 || !((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')))
        return NULL;
    int little = tiff[0] == 'I';
    DWORD ifd0 = Get32(tiff + 4, little), exifIfd = 0;
    FindTag(tiff, size, ifd0, TagExifIfd, NULL, &exifIfd);
    int counts[2] = {}, data = 0;
    for (KeptTag &k : kept)
        if (FindTag(tiff, size, k.inExifIfd ? exifIfd : ifd0, k.tag, k.value, NULL)) {
            counts[k.inExifIfd]++;
            int n = (int)strlen(k.value) + 1;
            data += n > 4 ? (n + 1) & ~1 : 0;
        }
    if (counts[0] + counts[1] == 0)
        return NULL;
    if (counts[1])
        counts[0]++;   // the pointer to the EXIF IFD
    DWORD ifdBytes0 = 2 + 12 * counts[0] + 4, ifdBytes1 = counts[1] ? 2 + 12 * counts[1] + 4 : 0;
    DWORD total = 8 + ifdBytes0 + ifdBytes1 + data, at = 8 + ifdBytes0 + ifdBytes1;
    BYTE *block = (BYTE *)Alloc(total);
    if (!block)
        return NULL;
    memset(block, 0, total);
    memcpy(block, "II*\0", 4);
    Put32(block + 4, 8);
    BYTE *entries[2] = {block + 8 + 2, block + 8 + ifdBytes0 + 2};
    Put16(block + 8, counts[0]);
    if (counts[1])
        Put16(block + 8 + ifdBytes0, counts[1]);
    for (int group = 0; group < 2; group++)
        for (const KeptTag &k : kept) {
            if (k.inExifIfd != group || !k.value[0])
                continue;
            DWORD n = (DWORD)strlen(k.value) + 1;
            BYTE *entry = entries[group];
            Put16(entry, k.tag), Put16(entry + 2, 2), Put32(entry + 4, n);
            if (n <= 4) {
                memcpy(entry + 8, k.value, n);
            } else {
                Put32(entry + 8, at);
                memcpy(block + at, k.value, n);
                at += (n + 1) & ~1u;
            }
            entries[group] += 12;
        }
    // The pointer's tag is IFD0's largest, so its entry comes last.
    if (counts[1]) {
        BYTE *entry = entries[0];
        Put16(entry, TagExifIfd), Put16(entry + 2, 4), Put32(entry + 4, 1);
        Put32(entry + 8, 8 + ifdBytes0);
    }
    *madeSize = total;
    return block;
}

// --- Reading ------------------------------------------------------------------

static int ReadAt(HANDLE file, DWORD at, void *bytes, DWORD size)
{
    DWORD got = 0;
    return SetFilePointer(file, (LONG)at, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ReadFile(file, bytes, size, &got, NULL) && got == size;
}

enum { MaxProfileChunks = 256 };

// The segments before the picture data: APP1 "Exif" and the APP2
// "ICC_PROFILE" chunks, put together in their numbered order. *chunked
// tells whether there was any such chunk, whole or not.
static int ReadJpegDetails(HANDLE file, PhotoDetails *details, int *chunked)
{
    BYTE *chunks[MaxProfileChunks] = {};
    DWORD sizes[MaxProfileChunks] = {}, at = 2, total = 0;
    int ok = 1, last = 0;
    BYTE mark[4];
    while (ReadAt(file, at, mark, 4) && mark[0] == 0xFF && mark[1] != 0xDA && mark[1] != 0xD9) {
        DWORD length = Get16(mark + 2, 0);
        if (length < 2)
            break;
        if (mark[1] == 0xE1 || mark[1] == 0xE2) {
            BYTE *payload = (BYTE *)Alloc(length - 2);
            if (!payload) {
                ok = 0;
                break;
            }
            if (!ReadAt(file, at + 4, payload, length - 2)) {
                Free(payload);
                break;
            }
            if (mark[1] == 0xE1 && length - 2 > 6 && memcmp(payload, "Exif\0\0", 6) == 0 && !details->exif) {
                details->exif = AllocKeptExif(payload + 6, length - 8, &details->exifSize);
                Free(payload);
            } else if (mark[1] == 0xE2 && length - 2 > 14 && memcmp(payload, "ICC_PROFILE\0", 12) == 0 &&
                       payload[12] >= 1 && !chunks[payload[12]]) {
                int seq = payload[12];
                *chunked = 1;
                chunks[seq] = payload;
                sizes[seq] = length - 2 - 14;
                total += sizes[seq];
                last = seq > last ? seq : last;
            } else {
                Free(payload);
            }
        }
        at += 2 + length;
    }
    // Only a whole profile counts: every chunk from 1 to the last.
    int whole = last > 0;
    for (int i = 1; i <= last; i++)
        whole = whole && chunks[i];
    if (whole && (details->profile = (BYTE *)Alloc(total)) != NULL) {
        details->profileSize = 0;
        for (int i = 1; i <= last; i++) {
            memcpy(details->profile + details->profileSize, chunks[i] + 14, sizes[i]);
            details->profileSize += sizes[i];
        }
    } else if (whole) {
        ok = 0;
    }
    for (BYTE *chunk : chunks)
        Free(chunk);
    return ok;
}

// The first colour context of the picture's first frame that is a profile.
static int ReadContextProfile(const wchar_t *path, PhotoDetails *details)
{
    enum { MaxContexts = 4 };
    IWICImagingFactory *factory = CreateImagingFactory();
    IWICBitmapDecoder *decoder = NULL;
    IWICBitmapFrameDecode *frame = NULL;
    IWICColorContext *contexts[MaxContexts] = {};
    UINT count = 0;
    int ok = 1;
    if (!factory)
        return 1;
    if (FAILED(factory->CreateDecoderFromFilename(path, NULL, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)))
        goto done;
    for (UINT i = 0; i < MaxContexts; i++)
        if (FAILED(factory->CreateColorContext(&contexts[i])))
            goto done;
    if (FAILED(frame->GetColorContexts(MaxContexts, contexts, &count)))
        count = 0;
    for (UINT i = 0; i < count && i < MaxContexts && !details->profile; i++) {
        WICColorContextType type;
        UINT size = 0;
        if (FAILED(contexts[i]->GetType(&type)) || type != WICColorContextProfile ||
            FAILED(contexts[i]->GetProfileBytes(0, NULL, &size)) || size == 0)
            continue;
        details->profile = (BYTE *)Alloc(size);
        if (!details->profile) {
            ok = 0;
            break;
        }
        if (FAILED(contexts[i]->GetProfileBytes(size, details->profile, &size))) {
            Free(details->profile);
            details->profile = NULL;
            continue;
        }
        details->profileSize = size;
    }
done:
    for (IWICColorContext *context : contexts)
        if (context)
            context->Release();
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    factory->Release();
    return ok;
}

// A TIFF file is itself the TIFF structure of the EXIF tags.
static int ReadTiffExif(HANDLE file, PhotoDetails *details)
{
    enum { HeadBytes = 256 * 1024 };
    BYTE *head = (BYTE *)Alloc(HeadBytes);
    DWORD got = 0;
    if (!head)
        return 0;
    if (SetFilePointer(file, 0, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
        ReadFile(file, head, HeadBytes, &got, NULL))
        details->exif = AllocKeptExif(head, got, &details->exifSize);
    Free(head);
    return 1;
}

int ReadPhotoDetails(const wchar_t *path, PhotoDetails *details)
{
    ZeroMemory(details, sizeof *details);
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    BYTE head[4] = {};
    int ok = 1, jpeg = 0, chunked = 0;
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    if (ReadAt(file, 0, head, 4)) {
        jpeg = head[0] == 0xFF && head[1] == 0xD8;
        if (jpeg)
            ok = ReadJpegDetails(file, details, &chunked);
        else if (memcmp(head, "II*\0", 4) == 0 || memcmp(head, "MM\0*", 4) == 0)
            ok = ReadTiffExif(file, details);
    }
    CloseHandle(file);
    // A JPEG's colour contexts are its ICC chunks: without any, WIC has no
    // profile to give either, and Wine's decoder would decode the whole
    // picture to say so.
    if (ok && !details->profile && (!jpeg || chunked))
        ok = ReadContextProfile(path, details);
    return ok;
}

void FreePhotoDetails(PhotoDetails *details)
{
    Free(details->profile);
    Free(details->exif);
    ZeroMemory(details, sizeof *details);
}

// --- Writing ------------------------------------------------------------------

static const DWORD JpegChunkBytes = 65519, StoredBlockBytes = 65535;

// The APP1 and APP2 segments after SOI (and the JFIF segment that the
// encoder writes first), so that readers meet them before the frame.
BYTE *EmbedInJpeg(const BYTE *jpeg, DWORD size, const PhotoDetails *d, DWORD *madeSize)
{
    if (size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return NULL;
    DWORD split = 2;
    if (jpeg[2] == 0xFF && jpeg[3] == 0xE0 && size >= 6)
        split = 4 + Get16(jpeg + 4, 0);
    if (split > size || (d->exif && d->exifSize > 65533 - 8))
        return NULL;
    DWORD chunks = d->profile ? (d->profileSize + JpegChunkBytes - 1) / JpegChunkBytes : 0;
    if (chunks > 255)
        return NULL;
    DWORD total = size + (d->exif ? 4 + 6 + d->exifSize : 0) + chunks * (4 + 14) + (d->profile ? d->profileSize : 0);
    BYTE *out = (BYTE *)Alloc(total), *at = out;
    if (!out)
        return NULL;
    memcpy(at, jpeg, split), at += split;
    if (d->exif) {
        DWORD length = 2 + 6 + d->exifSize;
        *at++ = 0xFF, *at++ = 0xE1, *at++ = (BYTE)(length >> 8), *at++ = (BYTE)length;
        memcpy(at, "Exif\0\0", 6), at += 6;
        memcpy(at, d->exif, d->exifSize), at += d->exifSize;
    }
    for (DWORD i = 0; i < chunks; i++) {
        DWORD part = i + 1 < chunks ? JpegChunkBytes : d->profileSize - i * JpegChunkBytes;
        DWORD length = 2 + 14 + part;
        *at++ = 0xFF, *at++ = 0xE2, *at++ = (BYTE)(length >> 8), *at++ = (BYTE)length;
        memcpy(at, "ICC_PROFILE\0", 12), at += 12;
        *at++ = (BYTE)(i + 1), *at++ = (BYTE)chunks;
        memcpy(at, d->profile + i * JpegChunkBytes, part), at += part;
    }
    memcpy(at, jpeg + split, size - split);
    *madeSize = total;
    return out;
}

static DWORD Crc32(const BYTE *bytes, DWORD size, DWORD crc)
{
    crc = ~crc;
    for (DWORD i = 0; i < size; i++) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; bit++)
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

static DWORD Adler32(const BYTE *bytes, DWORD size)
{
    DWORD a = 1, b = 0;
    for (DWORD i = 0; i < size; i++) {
        a = (a + bytes[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// One chunk: length, type, data, and the CRC of type and data.
static BYTE *PutChunk(BYTE *at, const char *type, const BYTE *data, DWORD size)
{
    Put32Big(at, size);
    memcpy(at + 4, type, 4);
    if (size)
        memcpy(at + 8, data, size);
    Put32Big(at + 8 + size, Crc32(at + 4, 4 + size, 0));
    return at + 12 + size;
}

// iCCP holds the profile as a zlib stream: stored blocks, which every
// inflater takes, since the host has no deflater of its own.
static BYTE *AllocIccpData(const PhotoDetails *d, DWORD *madeSize)
{
    static const char name[] = "ICC profile";
    DWORD blocks = (d->profileSize + StoredBlockBytes - 1) / StoredBlockBytes;
    DWORD total = sizeof name + 1 + 2 + blocks * 5 + d->profileSize + 4;
    BYTE *data = (BYTE *)Alloc(total), *at = data;
    if (!data)
        return NULL;
    memcpy(at, name, sizeof name), at += sizeof name;
    *at++ = 0;                      // compression method: zlib
    *at++ = 0x78, *at++ = 0x01;     // zlib: deflate, 32 KiB window, no dictionary
    for (DWORD i = 0; i < blocks; i++) {
        DWORD part = i + 1 < blocks ? StoredBlockBytes : d->profileSize - i * StoredBlockBytes;
        *at++ = i + 1 == blocks;
        Put16(at, part), Put16(at + 2, ~part & 0xFFFF), at += 4;
        memcpy(at, d->profile + i * StoredBlockBytes, part), at += part;
    }
    Put32Big(at, Adler32(d->profile, d->profileSize));
    *madeSize = total;
    return data;
}

// The chunks after IHDR: iCCP must come before the palette and the data.
BYTE *EmbedInPng(const BYTE *png, DWORD size, const PhotoDetails *d, DWORD *madeSize)
{
    enum { AfterHeader = 8 + 12 + 13 };
    if (size < AfterHeader || memcmp(png + 12, "IHDR", 4) != 0 || Get32(png + 8, 0) != 13)
        return NULL;
    DWORD iccpSize = 0;
    BYTE *iccp = d->profile ? AllocIccpData(d, &iccpSize) : NULL;
    if (d->profile && !iccp)
        return NULL;
    DWORD total = size + (iccp ? 12 + iccpSize : 0) + (d->exif ? 12 + d->exifSize : 0);
    BYTE *out = (BYTE *)Alloc(total), *at = out;
    if (out) {
        memcpy(at, png, AfterHeader), at += AfterHeader;
        if (iccp)
            at = PutChunk(at, "iCCP", iccp, iccpSize);
        if (d->exif)
            at = PutChunk(at, "eXIf", d->exif, d->exifSize);
        memcpy(at, png + AfterHeader, size - AfterHeader);
        *madeSize = total;
    }
    Free(iccp);
    return out;
}

void FreeEmbedded(BYTE *bytes) { Free(bytes); }
