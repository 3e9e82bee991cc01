#include "host/commands/page_writer.h"
#include "host/pictures/sheet.h"
#include "host/commit/output.h"
#include "host/commit/cleanup.h"
#include "host/base/worker_pool.h"
#include "host/commands/page_pdf.h"
#include "raster/dib.h"
#include <objbase.h>

// Each page is left under its partial name, remembered for clean-up; the
// year commits them all once every one is whole.
static void WritePage(PageTask *task)
{
    BYTE *dib = (BYTE *)GlobalLock(task->page);
    int bitCount = 0;
    GetDibInfo(dib, &task->width, &task->height, &bitCount);
    task->ok = WritePartialOutput(task->output, dib, task->format, task->quality);
    task->failed = task->ok ? NULL : task->output;
    if (task->ok && task->piece && !(task->ok = WritePdfPiece(task->piece, dib)))
        task->failed = task->piece;
    if (task->ok && task->sheet)
        PlaceOnSheet(task->sheet, task->sheetIndex, dib);
    GlobalUnlock(task->page);
    GlobalFree(task->page);
    task->page = NULL;
}

static DWORD WINAPI PageWorker(void *parameter)
{
    PageWriter *writer = (PageWriter *)parameter;
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    for (;;) {
        WaitForSingleObject(writer->queued, INFINITE);
        EnterCriticalSection(&writer->lock);
        int index = writer->taken < writer->submitted ? writer->taken++ : -1;
        LeaveCriticalSection(&writer->lock);
        if (index < 0)
            break;   // released without a task: the writer stops
        WritePage(&writer->tasks[index]);
        SetEvent(writer->tasks[index].done);
        ReleaseSemaphore(writer->room, 1, NULL);
        if (writer->written)
            writer->written(writer->context);
    }
    CoUninitialize();
    return 0;
}

int StartPageWriter(PageWriter *writer) { return StartPageWriterFor(writer, 0); }

int StartPageWriterFor(PageWriter *writer, ULONGLONG pageBytes)
{
    int workers = UsableProcessors();
    workers = workers > MaxPageWorkers ? MaxPageWorkers : workers;
    // Large pages: fewer in hand (and as many workers), at least one.
    ULONGLONG fit = pageBytes ? WriterBudgetBytes / pageBytes : MaxPageWorkers + 1;
    int inHand = fit < 1 ? 1 : fit < (ULONGLONG)workers + 1 ? (int)fit : workers + 1;
    workers = workers < inHand ? workers : inHand;
    ZeroMemory(writer, sizeof *writer);
    InitializeCriticalSection(&writer->lock);
    // One page waiting beside each one being written: enough to keep the
    // workers busy while the next is painted, and bounded in memory.
    writer->queued = CreateSemaphoreW(NULL, 0, MaxQueuedPages + MaxPageWorkers, NULL);
    writer->room = CreateSemaphoreW(NULL, inHand, inHand, NULL);
    if (!writer->queued || !writer->room)
        return 0;
    writer->threadCount = StartWorkers(writer->threads, workers, PageWorker, writer);
    return writer->threadCount > 0;
}

int SubmitPage(PageWriter *writer, HGLOBAL page, OutputFile *output, OutputFile *piece, int format,
               int quality, HGLOBAL sheet, int sheetIndex)
{
    if (writer->submitted >= MaxQueuedPages || Interrupted()) {
        GlobalFree(page);
        return -1;
    }
    WaitForSingleObject(writer->room, INFINITE);
    PageTask *task = &writer->tasks[writer->submitted];
    task->page = page;
    task->output = output;
    task->piece = piece;
    task->failed = NULL;
    task->format = format;
    task->quality = quality;
    task->sheet = sheet;
    task->sheetIndex = sheetIndex;
    task->ok = 0;
    task->done = CreateEventW(NULL, TRUE, FALSE, NULL);
    if (!task->done) {
        GlobalFree(page);
        ReleaseSemaphore(writer->room, 1, NULL);
        return -1;
    }
    EnterCriticalSection(&writer->lock);
    int index = writer->submitted++;
    LeaveCriticalSection(&writer->lock);
    ReleaseSemaphore(writer->queued, 1, NULL);
    return index;
}

int PageResult(PageWriter *writer, int index, int wait)
{
    PageTask *task = &writer->tasks[index];
    if (WaitForSingleObject(task->done, wait ? INFINITE : 0) != WAIT_OBJECT_0)
        return -1;
    return task->ok;
}

int PagesSubmitted(PageWriter *writer)
{
    EnterCriticalSection(&writer->lock);
    int submitted = writer->submitted;
    LeaveCriticalSection(&writer->lock);
    return submitted;
}

const PageTask *PageDone(const PageWriter *writer, int index)
{
    return &writer->tasks[index];
}

void StopPageWriter(PageWriter *writer)
{
    if (writer->threadCount)
        ReleaseSemaphore(writer->queued, writer->threadCount, NULL);
    JoinWorkers(writer->threads, writer->threadCount);
    for (int i = 0; i < writer->submitted; i++)
        CloseHandle(writer->tasks[i].done);
    if (writer->queued) CloseHandle(writer->queued);
    if (writer->room) CloseHandle(writer->room);
    DeleteCriticalSection(&writer->lock);
}
