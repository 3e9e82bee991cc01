#include "host/page/photo_reader.h"
#include "host/page/paper.h"
#include "host/base/paths.h"
#include "host/base/worker_pool.h"
#include "raster/dib.h"
#include <objbase.h>

// Decodes one photo and fits it to the page. Every call makes its own WIC
// factory and decoder, so the workers share nothing but the page choices,
// which they only read.
static void ReadOnePhoto(PhotoReader *reader, PhotoRead *read)
{
    wchar_t *file = AllocFilePath(read->photo);   // a long name in the \\?\ form
    HGLOBAL image = ReadImageFileWhy(file ? file : read->photo, read->why, sizeof read->why);
    FreePath(file);
    InterlockedIncrement(&reader->decodes);
    if (!image) {
        read->state = PhotoUnreadable;
        return;
    }
    if (read->asDecoded) {
        read->image = image;
        read->state = PhotoReady;
        return;
    }
    // One photo serves every page, so it takes every page's focus.
    int place = reader->pages > 1 ? (int)(read - reader->reads) + 1 : 0;
    read->image = PhotoForPage(image, reader->page, place);
    read->state = read->image ? PhotoReady : PhotoNoMemory;
}

// Takes room for a photo, then the next photo in order; a worker that finds
// none left (or the reader stopping) gives the room back, for the next
// worker to find the same, and ends. An interrupt does not stop them: the
// painter may be waiting for a photo, and the interrupt's handler ends the
// process anyway.
static DWORD WINAPI PhotoWorker(void *parameter)
{
    PhotoReader *reader = (PhotoReader *)parameter;
    HRESULT com = CoInitializeEx(NULL, COINIT_MULTITHREADED);
    for (;;) {
        WaitForSingleObject(reader->room, INFINITE);
        EnterCriticalSection(&reader->lock);
        int index = !reader->stopping && reader->started < reader->count
                        ? reader->order[reader->started++] : -1;
        LeaveCriticalSection(&reader->lock);
        if (index < 0) {
            ReleaseSemaphore(reader->room, 1, NULL);
            break;
        }
        ReadOnePhoto(reader, &reader->reads[index]);
        SetEvent(reader->reads[index].done);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

int PhotosAheadFor(int width, int height, ULONGLONG budget)
{
    ULONGLONG dib = (ULONGLONG)DibStride(24, width) * height;
    ULONGLONG fit = dib ? budget / (2 * dib) : (ULONGLONG)MaxPhotosAhead;
    return fit < 1 ? 1 : fit > MaxPhotosAhead ? MaxPhotosAhead : (int)fit;
}

ULONGLONG ReaderBudgetFor(ULONGLONG addressSpace)
{
    const ULONGLONG small = 640ull << 20;
    return addressSpace >= (3ull << 30) ? 2 * small : small;
}

ULONGLONG ReaderBudget(void)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    return ReaderBudgetFor(GlobalMemoryStatusEx(&status) ? status.ullTotalVirtual : 0);
}

int StartPhotoReader(PhotoReader *reader, const wchar_t *const *photos, int count,
                     const PageChoices *page, int ahead)
{
    return StartPhotoReaderWithCover(reader, photos, count, page, ahead, NULL);
}

int StartPhotoReaderWithCover(PhotoReader *reader, const wchar_t *const *photos, int count,
                              const PageChoices *page, int ahead, const wchar_t *cover)
{
    ZeroMemory(reader, sizeof *reader);
    InitializeCriticalSection(&reader->lock);
    reader->page = page;
    reader->count = count < 0 ? 0 : count > MaxReaderPhotos ? MaxReaderPhotos : count;
    reader->pages = reader->count;
    for (int i = 0; i < reader->pages; i++)
        reader->reads[i].photo = photos[i];
    // The cover's photo first, then the months' in their order.
    for (int i = 0; i < reader->pages; i++)
        reader->order[i + (cover ? 1 : 0)] = i;
    if (cover) {
        reader->order[0] = reader->count;
        reader->reads[reader->count].photo = cover;
        reader->reads[reader->count++].asDecoded = 1;
    }
    for (int i = 0; i < reader->count; i++) {
        if (!(reader->reads[i].done = CreateEventW(NULL, TRUE, FALSE, NULL)))
            return 0;
    }
    // The maximum leaves room for the stop's wake-ups on top of what the
    // workers give back.
    ahead = ahead < 1 ? 1 : ahead > MaxPhotosAhead ? MaxPhotosAhead : ahead;
    reader->room = CreateSemaphoreW(NULL, ahead, MaxPhotosAhead + MaxPhotoWorkers + MaxReaderPhotos + 1,
                                    NULL);
    if (!reader->room)
        return 0;
    // More workers than photos, than photos in hand or than processors
    // would only wait.
    int workers = reader->count < ahead ? reader->count : ahead;
    int processors = UsableProcessors();
    workers = workers < processors ? workers : processors;
    workers = workers < MaxPhotoWorkers ? workers : MaxPhotoWorkers;
    reader->threadCount = StartWorkers(reader->threads, workers, PhotoWorker, reader);
    return reader->threadCount > 0;
}

HGLOBAL TakePhoto(PhotoReader *reader, int index, int *state, const char **why)
{
    *state = PhotoUnreadable;
    *why = "unsupported";
    if (index < 0 || index >= reader->count || !reader->reads[index].done)
        return NULL;
    PhotoRead *read = &reader->reads[index];
    WaitForSingleObject(read->done, INFINITE);
    HGLOBAL image = read->image;
    read->image = NULL;
    *state = read->state;
    *why = read->why;
    // The photo leaves the readers' hands: room for the next.
    ReleaseSemaphore(reader->room, 1, NULL);
    return image;
}

void StopPhotoReader(PhotoReader *reader)
{
    InterlockedExchange(&reader->stopping, 1);
    // Wakes every worker waiting for room; each one gives it back as it ends.
    if (reader->threadCount)
        ReleaseSemaphore(reader->room, reader->threadCount, NULL);
    JoinWorkers(reader->threads, reader->threadCount);
    for (int i = 0; i < reader->count; i++) {
        if (reader->reads[i].image)
            GlobalFree(reader->reads[i].image);
        if (reader->reads[i].done)
            CloseHandle(reader->reads[i].done);
    }
    if (reader->room)
        CloseHandle(reader->room);
    DeleteCriticalSection(&reader->lock);
}
