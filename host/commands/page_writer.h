// Pages written on worker threads: the painting thread hands over each page
// and goes on to the next while the encoders run side by side. Each page is
// written whole under a partial name of its own (through WritePartialOutput,
// so an interrupt's clean-up knows every file a worker makes), in whatever
// order the workers finish; the caller reports them in page order (a
// worker that finishes a page tells it through its hook, so that a page's
// line can come as soon as it and every earlier one are whole) and commits
// them (CommitOutputs) when all are whole.
#pragma once
#include "host/commit/output.h"
#include <windows.h>

enum { MaxQueuedPages = 12, MaxPageWorkers = 8 };

struct PageTask {
    HGLOBAL page;                       // the writer's from submission, freed when written
    OutputFile *output;                 // the caller's, until the task is done
    OutputFile *piece;                  // the page's pixels for the PDF there too, or null
    int format, quality;
    int width, height;                  // the page's pixels
    HGLOBAL sheet;                      // a contact sheet to place the page on, or null
    int sheetIndex;
    int ok;                             // written whole under its partial name
    const OutputFile *failed;           // the output that failed (the page or its piece)
    HANDLE done;                        // set when the task has finished either way
};

struct PageWriter {
    HANDLE threads[MaxPageWorkers];
    int threadCount;
    HANDLE queued;                      // counts tasks waiting for a worker
    HANDLE room;                        // counts pages that may be in hand at once
    CRITICAL_SECTION lock;
    PageTask tasks[MaxQueuedPages];
    int submitted, taken;
    // Called on the worker's thread after each page it finishes, when set
    // before the first page is submitted.
    void (*written)(void *context);
    void *context;
};

// Workers: one per processor this process may use, at most MaxPageWorkers.
int StartPageWriter(PageWriter *writer);
// The same for pages of pageBytes each: at most WriterBudgetBytes of them in
// the writers' hands at once (never less than one), so that a 32-bit process
// still holds the painter's page and the photos beside them.
enum { WriterBudgetBytes = 384 << 20 };
int StartPageWriterFor(PageWriter *writer, ULONGLONG pageBytes);
// Takes the page over (also on failure); waits while the workers have as
// many pages in hand as they can take. A piece, when given, is written from
// the page's pixels beside the page (WritePdfPiece). Returns the task's index or -1.
// Refused once the run is interrupted.
int SubmitPage(PageWriter *writer, HGLOBAL page, OutputFile *output, OutputFile *piece, int format,
               int quality, HGLOBAL sheet, int sheetIndex);
// 1 when the page is on disk under its partial name, 0 when it failed; with
// wait 0, -1 while it is still being written.
int PageResult(PageWriter *writer, int index, int wait);
// How many pages have been submitted so far (from any thread).
int PagesSubmitted(PageWriter *writer);
// The finished task at index (its size, and what failed).
const PageTask *PageDone(const PageWriter *writer, int index);
// Waits for every submitted page, then ends the workers.
void StopPageWriter(PageWriter *writer);
