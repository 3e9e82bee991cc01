#include "host/pictures/jpeg_bands.h"
#include "host/base/worker_pool.h"
#include "raster/dib.h"
#include <objbase.h>
#include <string.h>

enum {
    MaxBandWorkers = 16,
    ChunkRows = 32,        // rows handed to a band's encoder at a time
    MinBandRows = 64,      // fewer rows a band are not worth a worker
    MostRestartBlocks = 65535,
};
static const long long MinBandedPixels = 2000000;

// One band's encode and where its parts lie in the encoder's bytes.
struct JpegBand {
    HGLOBAL block;
    DWORD size;
    DWORD error;
    const BYTE *bytes;
    DWORD sofAt;      // the frame header's marker
    DWORD sosAt;      // the scan header's marker
    DWORD dataAt;     // the scan's first coded byte
    DWORD dataEnd;    // the end-of-picture marker, after the scan's last byte
    int blockWidth, blockHeight;   // of the encoder's interleaved block, in pixels
};

struct BandWork {
    const BYTE *dib;
    const PictureEncoder *encoder;
    int quality, height, bandRows, count;
    volatile LONG next;
    JpegBand *bands;
};

static DWORD WINAPI BandWorker(void *parameter)
{
    BandWork *work = (BandWork *)parameter;
    HRESULT com = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    for (;;) {
        int index = (int)InterlockedIncrement(&work->next) - 1;
        if (index >= work->count)
            break;
        JpegBand *band = &work->bands[index];
        int top = index * work->bandRows;
        int rows = work->height - top < work->bandRows ? work->height - top : work->bandRows;
        EncodeRows(work->dib, top, rows, ChunkRows, work->encoder, work->encoder->options,
                   work->quality, &band->block, &band->size, &band->error);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

static DWORD Word(const BYTE *at) { return (DWORD)at[0] << 8 | at[1]; }

// Finds the frame header, the scan and its end in a band's bytes: 1 for a
// baseline JPEG of one scan with no restarts of its own (what the join
// can take), 0 for anything else.
static int FindBandParts(JpegBand *band)
{
    const BYTE *b = band->bytes;
    DWORD n = band->size, at = 2;
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[n - 2] != 0xFF || b[n - 1] != 0xD9)
        return 0;
    band->sofAt = 0;
    while (at + 4 <= n) {
        if (b[at] != 0xFF)
            return 0;
        BYTE marker = b[at + 1];
        if (marker == 0xFF) {   // a fill byte before a marker
            at++;
            continue;
        }
        DWORD length = Word(b + at + 2);
        if (length < 2 || at + 2 + length > n)
            return 0;
        if (marker == 0xC0 || marker == 0xC1) {
            DWORD components = length >= 8 ? b[at + 9] : 0;
            if (!components || length != 8 + 3 * components)
                return 0;
            int h = 1, v = 1;
            for (DWORD i = 0; i < components; i++) {
                BYTE sampling = b[at + 11 + 3 * i];
                h = (sampling >> 4) > h ? sampling >> 4 : h;
                v = (sampling & 15) > v ? sampling & 15 : v;
            }
            band->sofAt = at;
            band->blockWidth = 8 * h;
            band->blockHeight = 8 * v;
        } else if ((marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8) ||
                   marker == 0xDD) {
            return 0;   // progressive, arithmetic or lossless, or restarts of its own
        } else if (marker == 0xDA) {
            band->sosAt = at;
            band->dataAt = at + 2 + length;
            band->dataEnd = n - 2;
            return band->sofAt && band->dataAt <= band->dataEnd;
        }
        at += 2 + length;
    }
    return 0;
}

// Every band's headers are the first one's but for the frame's height:
// the same tables, so the coded bytes of each read alike after the first's
// headers.
static int BandsAlike(const JpegBand *first, const JpegBand *band)
{
    return band->sofAt == first->sofAt && band->dataAt == first->dataAt &&
           memcmp(band->bytes, first->bytes, first->sofAt + 5) == 0 &&
           memcmp(band->bytes + first->sofAt + 7, first->bytes + first->sofAt + 7,
                  first->dataAt - first->sofAt - 7) == 0;
}

// The first band's headers with the whole height and the restart interval,
// each band's coded bytes with a restart marker between each two, the end.
static BYTE *JoinBands(const JpegBand *bands, int count, int height, DWORD interval, DWORD *size)
{
    const JpegBand *first = &bands[0];
    DWORD total = first->sosAt + 6 + (first->dataAt - first->sosAt) + 2 * (count - 1) + 2;
    for (int i = 0; i < count; i++)
        total += bands[i].dataEnd - bands[i].dataAt;
    BYTE *joined = (BYTE *)HeapAlloc(GetProcessHeap(), 0, total);
    if (!joined)
        return NULL;
    BYTE *at = joined;
    memcpy(at, first->bytes, first->sosAt);
    at[first->sofAt + 5] = (BYTE)(height >> 8);
    at[first->sofAt + 6] = (BYTE)height;
    at += first->sosAt;
    const BYTE restart[6] = {0xFF, 0xDD, 0, 4, (BYTE)(interval >> 8), (BYTE)interval};
    memcpy(at, restart, sizeof restart);
    at += sizeof restart;
    memcpy(at, first->bytes + first->sosAt, first->dataAt - first->sosAt);
    at += first->dataAt - first->sosAt;
    for (int i = 0; i < count; i++) {
        if (i > 0) {
            *at++ = 0xFF;
            *at++ = (BYTE)(0xD0 + (i - 1) % 8);
        }
        memcpy(at, bands[i].bytes + bands[i].dataAt, bands[i].dataEnd - bands[i].dataAt);
        at += bands[i].dataEnd - bands[i].dataAt;
    }
    *at++ = 0xFF;
    *at++ = 0xD9;
    *size = total;
    return joined;
}

// The rows a band takes: whole rows of the largest block an encoder makes
// (16 pixels), and no more blocks than a restart interval counts even at
// the smallest block (8 x 8); 0 when even one block row is too many.
static int BandRowsFor(int width, int height, int bands)
{
    int blocksAcross = (width + 7) / 8;
    int most = MostRestartBlocks / blocksAcross * 8 / 16 * 16;
    int rows = ((height + bands - 1) / bands + 15) / 16 * 16;
    return rows < most ? rows : most;
}

int JpegBandsFor(int width, int height)
{
    int processors = UsableProcessors();
    if (processors < 2 || (long long)width * height < MinBandedPixels)
        return 1;
    int bands = height / MinBandRows;
    return bands < processors ? (bands < 1 ? 1 : bands) : processors;
}

BYTE *EncodeJpegInBands(const BYTE *dib, const PictureEncoder *encoder, int quality, int bands,
                        DWORD *size)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    int bandRows = bands > 1 ? BandRowsFor(width, height, bands) : 0;
    if (bandRows <= 0)
        return NULL;
    BandWork work = {dib, encoder, quality, height, bandRows, (height + bandRows - 1) / bandRows, 0,
                     NULL};
    if (work.count < 2)
        return NULL;
    work.bands = (JpegBand *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                       sizeof(JpegBand) * work.count);
    if (!work.bands)
        return NULL;
    // The caller's thread takes bands too, beside the workers started.
    HANDLE threads[MaxBandWorkers];
    int wanted = work.count < UsableProcessors() ? work.count : UsableProcessors();
    wanted = wanted > MaxBandWorkers ? MaxBandWorkers : wanted;
    int started = StartWorkers(threads, wanted - 1, BandWorker, &work);
    BandWorker(&work);
    JoinWorkers(threads, started);
    int ok = 1;
    for (int i = 0; i < work.count; i++) {
        JpegBand *band = &work.bands[i];
        band->bytes = band->block ? (const BYTE *)GlobalLock(band->block) : NULL;
        ok = ok && band->bytes && FindBandParts(band) && BandsAlike(&work.bands[0], band);
    }
    const JpegBand *first = &work.bands[0];
    DWORD interval = ok ? (DWORD)((width + first->blockWidth - 1) / first->blockWidth) *
                              (bandRows / first->blockHeight)
                        : 0;
    ok = ok && bandRows % first->blockHeight == 0 && interval >= 1 && interval <= MostRestartBlocks;
    BYTE *joined = ok ? JoinBands(work.bands, work.count, height, interval, size) : NULL;
    for (int i = 0; i < work.count; i++) {
        if (work.bands[i].bytes)
            GlobalUnlock(work.bands[i].block);
        if (work.bands[i].block)
            GlobalFree(work.bands[i].block);
    }
    HeapFree(GetProcessHeap(), 0, work.bands);
    return joined;
}

void FreeJpegBands(BYTE *bytes)
{
    if (bytes)
        HeapFree(GetProcessHeap(), 0, bytes);
}

int WriteJpegPicture(HANDLE out, const BYTE *dib, DWORD size, const PictureEncoder *encoder,
                     int quality, const PhotoDetails *details, DWORD *error)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    int bands = JpegBandsFor(width, height);
    DWORD joinedSize = 0;
    BYTE *joined = bands > 1 ? EncodeJpegInBands(dib, encoder, quality, bands, &joinedSize) : NULL;
    // Bands the encoder did not make alike (or no memory for them): the
    // picture whole, as always.
    if (!joined)
        return WriteEncodedPicture(out, dib, size, encoder, quality, details, error);
    int ok = WriteWithDetails(out, joined, joinedSize, encoder->embed, details, error);
    FreeJpegBands(joined);
    return ok;
}
