// kvhost year: twelve calendar pages, January to December (or the twelve
// months from --from on), from one photo (used for every month) or twelve
// (one per month), and a cover when asked for. Each page goes through
// FilterProc with the user's own settings, the command line's choices and
// the month, through a private copy of the settings in a temporary folder,
// so the user's files are never written. Every input and output is checked
// before the first photo is decoded: the pages replace only files an
// earlier year wrote there (its list tells) unless --overwrite is given.
// Every page is written under a partial name of its own, and the pages, the
// sheet, the PDF and the list take their names in one commit at the end: a
// failure or an interrupt leaves every folder as it was.
#include "host/pictures/image_io.h"
#include "host/base/console_text.h"
#include "host/page/cover.h"
#include "host/commands/command_table.h"
#include "host/commit/output.h"
#include "host/pictures/picture_bytes.h"
#include "host/page/paper.h"
#include "host/page/year_shape.h"
#include "host/page/page_frame.h"
#include "calendar/page_photo_area.h"
#include "settings/calendar_ini.h"
#include "host/commands/page_writer.h"
#include "host/commands/page_pdf.h"
#include "raster/dib.h"
#include "host/page/photo_reader.h"
#include "host/base/paths.h"
#include "host/commands/private_settings.h"
#include "host/commands/temp_room.h"
#include "host/commands/list_limits.h"
#include "host/commands/list_years.h"
#include "host/commit/cleanup.h"
#include "host/commit/run_journal.h"
#include "host/commands/command_messages.h"
#include "host/commands/settings_folder.h"
#include "host/commands/year_list.h"
#include "host/cli/year_words.h"
#include "host/commands/year_plan.h"
#include "host/commands/apply_report.h"
#include "calendar/cell_text_room.h"
#include "host/pictures/sheet.h"
#include "host/pictures/photo_details.h"
#include "host/pictures/quality_note.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum { MaxYearOutputs = 16 };

// The pages' lines, told in page order by whichever thread finds the next
// page whole.
struct PageLines {
    CRITICAL_SECTION lock;
    PageWriter *writer;
    int told;                     // pages whose line (and PDF page) is out
    int failedAt;                 // the page whose write failed, or -1
    int pdfFailed;                // its PDF page failed, not its file
};

struct YearJob {
    int year, firstMonth;         // of the first page; firstMonth 1 for a calendar year
    const wchar_t *photos[12];
    int photoCount;
    int photoWidth[12], photoHeight[12];   // as their files state
    PhotoDetails details[12];     // each photo's, kept by its pages
    int format, quality, sheetFormat;
    const wchar_t *extension;     // of the pages' names
    wchar_t *shownOut;            // --out as given, without a trailing slash
    wchar_t *out;                 // the same for the file calls
    const PageChoices *page;
    PageChoices shaped;           // the page's choices with the year's one orientation
    PrivateSettings settings;
    HGLOBAL sheetImage;           // contact sheet, when asked for
    HGLOBAL photo;                // the one photo of every month, decoded once
    const wchar_t *coverPhoto;    // --cover, or null
    const wchar_t *coverText;     // --cover-text, or null for the span
    const wchar_t *inputs[13];    // the photos and the cover's: no output may be one
    int inputCount;
    int coverWidth, coverHeight;  // as its file states
    // The cover's photo, decoded by the readers before the months' ones and
    // taken before the first month is painted; why says why it could not be
    // read.
    HGLOBAL coverImage;
    int coverTaken;
    char coverWhy[ReasonBytes];
    // The pages, then the cover, the sheet and the PDF when asked for,
    // then the list: committed together.
    OutputFile outputs[MaxYearOutputs];
    int outputCount;
    OutputFile *cover, *sheet, *pdf, *list;
    PagePdf pagePdf;              // the PDF while its pages go in
    OutputFile pieces[13];        // each page's pixels for the PDF (not JPEG pages)
    int usesPieces;
    int textsWithoutRoom, pagesWithoutRoom;   // notes and holiday names with no room
    PageLines lines;              // the pages told so far
};

// Year and month of page index 0-11.
static void MonthOfPage(const YearJob *job, int index, int *year, int *month)
{
    int months = job->firstMonth - 1 + index;
    *year = job->year + months / 12;
    *month = months % 12 + 1;
}

static int Fail(const char *message, const wchar_t *what)
{
    return CommandFail("year", message, what);
}

static int OpenChildOutput(YearJob *job, const wchar_t *name)
{
    wchar_t *shown = AllocChildPath(job->shownOut, name);
    int ok = shown && OpenOutput(&job->outputs[job->outputCount++], shown);
    FreePath(shown);
    return ok;
}

// The names of the twelve pages, the cover, the sheet, the PDF and the
// list.
static int OpenOutputs(YearJob *job, const wchar_t *sheet, const wchar_t *pdf)
{
    for (int index = 0; index < 12; index++) {
        wchar_t name[32];
        int year = 0, month = 0;
        MonthOfPage(job, index, &year, &month);
        swprintf(name, 32, L"%04d-%02d.%ls", year, month, job->extension);
        if (!OpenChildOutput(job, name))
            return 0;
    }
    if (job->coverPhoto) {
        wchar_t name[32];
        swprintf(name, 32, L"cover.%ls", job->extension);
        job->cover = &job->outputs[job->outputCount];
        if (!OpenChildOutput(job, name))
            return 0;
    }
    job->sheet = sheet ? &job->outputs[job->outputCount] : NULL;
    if (sheet && !OpenOutput(&job->outputs[job->outputCount++], sheet))
        return 0;
    job->pdf = pdf ? &job->outputs[job->outputCount] : NULL;
    if (pdf && !OpenOutput(&job->outputs[job->outputCount++], pdf))
        return 0;
    job->usesPieces = pdf && PdfNeedsPiece(job->format);
    for (int i = 0; job->usesPieces && i < 13; i++)
        if (!OpenOutput(&job->pieces[i], pdf))
            return 0;
    wchar_t *list = AllocYearListPath(job->shownOut);
    job->list = &job->outputs[job->outputCount];
    int ok = list && OpenOutput(&job->outputs[job->outputCount++], list);
    FreePath(list);
    return ok;
}

// The output folder exists (or is made, and then taken back on failure) and
// takes a file.
static int CheckOutputFolder(YearJob *job)
{
    char message[1024];
    if (!IsFolder(job->out)) {
        if (!HoldCleanup())
            return 0;
        int noted = Remember(job->out, CleanupEmptyFolder);
        int made = noted && CreateDirectoryW(job->out, NULL);
        DWORD error = GetLastError();
        if (noted && !made)
            Forget(job->out);   // someone else's, perhaps, made meanwhile
        ReleaseCleanup();
        if (!made) {
            char reason[768];
            if (noted)
                SystemReason(error, reason, sizeof reason);
            else
                JournalFailure(reason, sizeof reason);
            FormatText(message, sizeof message, "cannot write into the output folder (%s)", reason);
            return Fail(message, job->shownOut), 0;
        }
    }
    if (!CheckFolderTakesFiles(job->out, message, sizeof message))
        return Fail(message, NULL), 0;
    return 1;
}

// Whether a file (or folder) is at path now: 0 only when the system says
// there is none.
static int IsThere(const wchar_t *path)
{
    wchar_t *file = AllocFilePath(path);
    DWORD attributes = GetFileAttributesW(file ? file : path);
    DWORD error = GetLastError();
    FreePath(file);
    return attributes != INVALID_FILE_ATTRIBUTES ||
           (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND);
}

// The PDF is none of the photos and no other output of the run.
static int CheckPdfName(const YearJob *job, const int *photoThere)
{
    const wchar_t *pdf = job->pdf->shown;
    int pdfThere = IsThere(pdf);
    for (int i = 0; i < job->photoCount; i++)
        if ((pdfThere || !photoThere[i]) && SamePath(pdf, job->photos[i]))
            return Fail("the PDF would overwrite the photo; name another --pdf", job->photos[i]);
    if (job->coverPhoto && SamePath(pdf, job->coverPhoto))
        return Fail("the PDF would overwrite the cover's photo; name another --pdf",
                    job->coverPhoto);
    for (int i = 0; i < job->outputCount; i++)
        if (&job->outputs[i] != job->pdf && SamePath(pdf, job->outputs[i].shown))
            return Fail(i < 12 ? "the PDF would overwrite a page; name another --pdf"
                               : "the PDF would overwrite another output; name another --pdf",
                        job->outputs[i].shown);
    return 0;
}

// No page (nor the cover) may land on a photo or on the sheet.
static int CheckPageNames(const YearJob *job, const wchar_t *sheet)
{
    // Telling two names of one file apart opens both: an output not there
    // yet cannot be a photo that is, so only the pairs that could be one
    // file are compared (all of them while some photo stands for another
    // name).
    int copies = GetEnvironmentVariableW(L"KVHOST_PHOTO_COPIES", NULL, 0) > 0;
    int photoThere[12] = {};
    for (int i = 0; !copies && i < job->photoCount; i++)
        photoThere[i] = IsThere(job->photos[i]);
    int pages = job->cover ? 13 : 12;
    for (int index = 0; index < pages; index++) {
        const wchar_t *page = job->outputs[index].shown;
        int pageThere = copies || IsThere(page);
        for (int i = 0; i < job->photoCount; i++)
            if ((pageThere || !photoThere[i]) && SamePath(page, job->photos[i]))
                return Fail("a page would overwrite the photo; name another --out", job->photos[i]);
        if (job->coverPhoto && SamePath(page, job->coverPhoto))
            return Fail("a page would overwrite the cover's photo; name another --out",
                        job->coverPhoto);
        if (sheet && SamePath(page, sheet))
            return Fail("the sheet would be overwritten by a page", sheet);
    }
    return job->pdf ? CheckPdfName(job, photoThere) : 0;
}

// Every output that is already there: a file of an earlier year (listed and
// unchanged), or, with --overwrite, any file; and replaceable.
static int CheckEarlierFiles(const YearJob *job, int overwrite)
{
    char message[1024];
    if (!IsYearList(job->list->path) && !overwrite)
        return Fail("the folder's year list is not kvhost's; move it or give --overwrite",
                    job->list->shown);
    for (int i = 0; i < job->outputCount; i++) {
        const OutputFile *output = &job->outputs[i];
        if (IsFolder(output->path))
            return Fail("a folder is in the way of an output", output->shown);
        if (!CheckOutputName(output->shown, message, sizeof message))
            return Fail(message, NULL);
        if (!IsFile(output->path))
            continue;
        if (output != job->list && !overwrite && !IsListedUnchanged(job->list->path, output->path))
            return Fail("a file that kvhost year did not write is in the way (move it, or give "
                        "--overwrite to replace it)", output->shown);
        if (!CheckReplaceable(output->shown, message, sizeof message))
            return Fail(message, NULL);
    }
    return 0;
}

// The pages' (and sheet's) bytes at least, against the room on their
// volumes.
static int CheckRoom(const YearJob *job, const wchar_t *sheet)
{
    ULONGLONG pages = 0;
    for (int month = 0; month < 12; month++) {
        int i = job->photoCount == 1 ? 0 : month;
        pages += PageBytes(job->page, job->photoWidth[i], job->photoHeight[i], job->format);
    }
    if (job->coverPhoto)
        pages += PageBytes(job->page, job->coverWidth, job->coverHeight, job->format);
    char message[1024];
    if (!CheckFreeSpace(job->out, pages, "the pages", message, sizeof message))
        return Fail(message, NULL);
    if (job->pdf) {
        // Beside the pages on their volume, the PDF needs room of its own too.
        wchar_t *pdfFolder = AllocParentFolder(job->pdf->shown);
        ULONGLONG pdf = PdfBytes(pages, job->coverPhoto ? 13 : 12);
        int room = !pdfFolder ||
                   CheckFreeSpace(pdfFolder, pdf + (SameVolume(pdfFolder, job->out) ? pages : 0),
                                  "the PDF", message, sizeof message);
        FreePath(pdfFolder);
        if (!room)
            return Fail(message, NULL);
    }
    wchar_t *folder = sheet ? AllocParentFolder(sheet) : NULL;
    int width = 0, height = 0;
    ContactSheetSize(&width, &height, job->coverPhoto ? 13 : 12);
    int room = !folder || CheckFreeSpace(folder, EstimatedBytes(width, height, 0, 0, job->sheetFormat),
                                         "the contact sheet", message, sizeof message);
    FreePath(folder);
    return room ? 0 : Fail(message, NULL);
}

// The decoded file, or null after saying why.
static HGLOBAL ReadPhotoFile(const wchar_t *photo, const char *what)
{
    char why[ReasonBytes];
    wchar_t *file = AllocFilePath(photo);   // a long name in the \\?\ form
    HGLOBAL image = ReadImageFileWhy(file ? file : photo, why, sizeof why);
    FreePath(file);
    if (!image)
        Say(stderr, "kvhost year: cannot read %s %ls: %s\n", what, photo, why);
    return image;
}

// A copy of the one photo of every month, to paint on.
static HGLOBAL CopyOfPhoto(const YearJob *job)
{
    HGLOBAL copy = CopyGlobal(job->photo);
    if (!copy)
        Fail("no memory for the page", NULL);
    return copy;
}

// The month's photo, fitted to its page, from the readers; the one photo
// of every month is taken once, for January, and copied. Null after saying
// why, as the month's own failure.
static HGLOBAL MonthPhoto(YearJob *job, PhotoReader *reader, int month)
{
    int index = job->photoCount == 1 ? 0 : month - 1;
    if (job->photo)
        return CopyOfPhoto(job);
    int state = 0;
    const char *why = NULL;
    HGLOBAL image = TakePhoto(reader, index, &state, &why);
    if (state == PhotoUnreadable)
        Say(stderr, "kvhost year: cannot read the photo %ls: %s\n", job->photos[index], why);
    else if (state == PhotoNoMemory)
        Fail("no memory to scale the photo", job->photos[index]);
    if (!image || job->photoCount > 1)
        return image;
    job->photo = image;
    return CopyOfPhoto(job);
}

// Paints the month on its photo and hands the page to the writers, which
// write it through its partial name while the next month is painted.
static int PaintPage(Plugin *plugin, YearJob *job, HWND owner, int month, PhotoReader *reader,
                     PageWriter *writer)
{
    HGLOBAL image = MonthPhoto(job, reader, month);
    if (!image)
        return 0;
    // Held while the settings copy is written and read: an interrupt waits
    // for it instead of racing its files.
    if (!HoldCleanup()) {
        GlobalFree(image);
        return 0;
    }
    MonthOfPage(job, month - 1, &job->settings.record.year, &job->settings.record.month);
    if (job->settings.recordSize < 8)
        job->settings.recordSize = 8;
    char message[1024];
    // Each page its own caption, when some page has one of its own.
    if (HasMonthCaptions(job->page) &&
        !WritePrivateCaption(&job->settings, PageCaption(job->page, month))) {
        ReleaseCleanup();
        GlobalFree(image);
        return Fail("cannot write the page's caption into the private settings", NULL), 0;
    }
    // A page with a focus of its own: the plug-in's cut reads it from the ini.
    int focused = !MonthsWithOwnFocus(job->page) ||
                  WritePrivateIniKey(&job->settings, "Focus", FocusOfPage(job->page, month),
                                     message, sizeof message);
    if (!focused || !WritePrivateRecord(&job->settings, message, sizeof message)) {
        ReleaseCleanup();
        GlobalFree(image);
        return Fail(message, NULL), 0;
    }
    BYTE *dib = (BYTE *)GlobalLock(image);
    int hadInk = PhotoHasInk(dib);
    // The semi-transparent page letters over its photo: the bleed is made
    // from the photo as it was.
    int lighten = job->settings.record.layout == 1;
    PageEdges edges = {};
    if (lighten && !TakePageEdges(dib, job->page, &edges) && PageHasFrame(job->page) &&
        job->page->bleedTenths) {
        GlobalUnlock(image);
        ReleaseCleanup();
        GlobalFree(image);
        return Fail("no memory for the page's bleed", NULL), 0;
    }
    plugin->proc(owner, dib, 0, job->settings.directory);
    if (!CheckPhotoPainted(dib, hadInk, job->settings.record.layout, job->settings.directory,
                           message, sizeof message)) {
        GlobalUnlock(image);
        ReleaseCleanup();
        GlobalFree(image);
        FreePageEdges(&edges);
        return Fail(message, NULL), 0;
    }
    int withoutRoom = CellTextsWithoutRoom(owner, dib, job->settings.directory);
    job->textsWithoutRoom += withoutRoom;
    job->pagesWithoutRoom += withoutRoom > 0;
    RECT photo;
    PagePhotoArea(dib, job->settings.directory, &photo);
    GlobalUnlock(image);
    ReleaseCleanup();
    image = FramePage(image, job->page, &photo, &edges, lighten);
    FreePageEdges(&edges);
    if (!image)
        return Fail("no memory for the page's bleed and binding", NULL), 0;
    OutputFile *output = &job->outputs[month - 1];
    OutputFile *piece = job->usesPieces ? &job->pieces[month - 1] : NULL;
    if (SubmitPage(writer, image, output, piece, job->format, job->quality, job->sheetImage,
                   month - 1 + (job->coverPhoto ? 1 : 0)) < 0)
        return Fail("cannot write the page", output->shown), 0;
    return 1;
}

// Tells the pages written so far in page order: each one's line, and its
// place in the PDF. Called by the writers as each page is done and by the
// painter, under the lines' lock; a page that failed stops the telling
// there, for the painter to fail the run with it.
static void TellWrittenPages(void *context)
{
    YearJob *job = (YearJob *)context;
    PageLines *lines = &job->lines;
    EnterCriticalSection(&lines->lock);
    while (lines->failedAt < 0 && lines->told < PagesSubmitted(lines->writer)) {
        int index = lines->told;
        int result = PageResult(lines->writer, index, 0);
        if (result < 0)
            break;
        if (!result) {
            lines->failedAt = index;
            break;
        }
        const OutputFile *output = &job->outputs[index];
        const PageTask *task = PageDone(lines->writer, index);
        PrintLine("page %2d/12: %ls", index + 1, output->shown);
        if (job->pdf && !AddPageToPdf(&job->pagePdf, index + (job->coverPhoto ? 1 : 0), output,
                                      job->usesPieces ? &job->pieces[index] : NULL, task->width,
                                      task->height)) {
            lines->failedAt = index;
            lines->pdfFailed = 1;
            break;
        }
        lines->told++;
    }
    LeaveCriticalSection(&lines->lock);
}

// The pages written so far told; with wait, waits for each up to `upTo`.
// 0, after saying why, when a page (or the PDF's copy of it) failed.
static int ReportPages(PageWriter *writer, YearJob *job, int upTo, int wait)
{
    PageLines *lines = &job->lines;
    for (;;) {
        TellWrittenPages(job);
        EnterCriticalSection(&lines->lock);
        int told = lines->told, failedAt = lines->failedAt, pdfFailed = lines->pdfFailed;
        LeaveCriticalSection(&lines->lock);
        if (failedAt >= 0) {
            const OutputFile *output = &job->outputs[failedAt];
            const PageTask *task = PageDone(writer, failedAt);
            char message[1024];
            if (pdfFailed)
                OutputFailure(job->pdf, "the PDF", message, sizeof message);
            else if (task->failed && task->failed != output)
                OutputFailure(task->failed, "the PDF", message, sizeof message);
            else
                OutputFailure(output, "the page", message, sizeof message);
            return Fail(message, NULL), 0;
        }
        if (!wait || told >= upTo)
            return 1;
        PageResult(writer, told, 1);
    }
}

static int WriteCover(YearJob *job);

// All twelve pages: the photos decoded by the readers ahead, the pages
// painted here in order and written by the writers beside.
static int PaintYear(Plugin *plugin, YearJob *job)
{
    PhotoReader reader;
    PageWriter writer;
    int ahead = MaxPhotosAhead;
    ULONGLONG pageBytes = 0, budget = ReaderBudget();
    for (int i = 0; i < job->photoCount; i++) {
        int fits = PhotosAheadFor(job->photoWidth[i], job->photoHeight[i], budget);
        ahead = fits < ahead ? fits : ahead;
        ULONGLONG bytes = 3 * PagePixelCount(job->page, job->photoWidth[i], job->photoHeight[i]);
        pageBytes = bytes > pageBytes ? bytes : pageBytes;
    }
    if (!StartPhotoReaderWithCover(&reader, job->photos, job->photoCount, job->page, ahead,
                                   job->coverPhoto)) {
        StopPhotoReader(&reader);
        return Fail("cannot start the photo readers", NULL);
    }
    if (!StartPageWriterFor(&writer, pageBytes)) {
        StopPageWriter(&writer);
        StopPhotoReader(&reader);
        return Fail("cannot start the page writers", NULL);
    }
    if (job->pdf && !StartPagePdf(&job->pagePdf, job->pdf, job->page)) {
        char message[1024];
        OutputFailure(job->pdf, "the PDF", message, sizeof message);
        StopPageWriter(&writer);
        StopPhotoReader(&reader);
        return Fail(message, NULL);
    }
    // Each page's line as soon as it and every earlier page are whole,
    // from whichever writer finishes it.
    InitializeCriticalSection(&job->lines.lock);
    job->lines.writer = &writer;
    job->lines.failedAt = -1;
    writer.written = TellWrittenPages;
    writer.context = job;
    HWND owner = CreateOwnerWindow();
    int month = 1, ok = 1;
    // The cover first, painted and written while the readers decode the
    // first months' photos.
    if (job->coverPhoto) {
        int state = 0;
        const char *why = NULL;
        job->coverImage = TakePhoto(&reader, job->photoCount, &state, &why);
        lstrcpynA(job->coverWhy, why, sizeof job->coverWhy);
        job->coverTaken = 1;
        ok = !WriteCover(job);
    }
    while (ok && month <= 12) {
        if (!PaintPage(plugin, job, owner, month, &reader, &writer))
            break;
        month++;
        ok = ReportPages(&writer, job, month - 1, 0);
    }
    StopPhotoReader(&reader);
    if (ok && month > 12)
        ok = ReportPages(&writer, job, 12, 1);
    StopPageWriter(&writer);
    DeleteCriticalSection(&job->lines.lock);
    if (owner)
        DestroyWindow(owner);
    return ok && month > 12 ? 0 : 2;
}

// The cover painted and written under its partial name; 0 when done.
static int WriteCover(YearJob *job)
{
    char message[1024];
    HGLOBAL photo = job->coverTaken ? job->coverImage
                                    : ReadPhotoFile(job->coverPhoto, "the cover's photo");
    job->coverImage = NULL;
    if (!photo && job->coverTaken)
        Say(stderr, "kvhost year: cannot read the cover's photo %ls: %s\n", job->coverPhoto,
            job->coverWhy);
    HGLOBAL cover = photo ? PaintCover(photo, job->page, &job->settings.record, job->year,
                                       job->firstMonth, job->coverText)
                          : NULL;
    if (!cover)
        return photo ? Fail("no memory for the cover", NULL) : 2;
    BYTE *page = (BYTE *)GlobalLock(cover);
    if (job->sheetImage)
        PlaceOnSheet(job->sheetImage, 0, page);
    int written = WritePartialOutput(job->cover, page, job->format, job->quality);
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(page, &width, &height, &bitCount);
    OutputFile *piece = job->usesPieces ? &job->pieces[12] : NULL;
    int pieced = !written || !piece || WritePdfPiece(piece, page);
    GlobalUnlock(cover);
    GlobalFree(cover);
    if (!written) {
        OutputFailure(job->cover, "the cover", message, sizeof message);
        return Fail(message, NULL);
    }
    PrintLine("cover: %ls", job->cover->shown);
    // The cover is the PDF's first page, whenever it comes.
    if (job->pdf && (!pieced || !AddPageToPdf(&job->pagePdf, 0, job->cover, piece, width, height))) {
        OutputFailure(pieced ? job->pdf : piece, "the PDF", message, sizeof message);
        return Fail(message, NULL);
    }
    return 0;
}

// The cover, when asked for, was written before the months. The sheet
// under its partial name, then the list of what the run wrote,
// then everything takes its name at once. Only a whole year (and its sheet)
// replaces the files of an earlier run.
static int CommitYear(YearJob *job)
{
    char message[1024];
    if (job->sheetImage) {
        OutputFile *sheet = job->sheet;
        int written = WritePartialOutput(sheet, (BYTE *)GlobalLock(job->sheetImage),
                                         job->sheetFormat, job->quality);
        GlobalUnlock(job->sheetImage);
        if (!written) {
            OutputFailure(sheet, "the contact sheet", message, sizeof message);
            return Fail(message, NULL);
        }
        PrintLine("sheet: %ls", sheet->shown);
    }
    if (job->pdf) {
        int pages = PdfPageCount(&job->pagePdf.pdf);
        if (!FinishPagePdf(&job->pagePdf, 1)) {
            OutputFailure(job->pdf, "the PDF", message, sizeof message);
            return Fail(message, NULL);
        }
        PrintLine("pdf: %ls (%d pages)", job->pdf->shown, pages);
    }
    DWORD bytes = 0;
    void *list = AllocYearList(job->list->path, job->outputs, job->outputCount - 1, &bytes);
    int written = list && WritePartialBytes(job->list, list, bytes);
    if (list)
        HeapFree(GetProcessHeap(), 0, list);
    if (!written) {
        OutputFailure(job->list, "the list of the pages", message, sizeof message);
        return Fail(message, NULL);
    }
    int failed = 0;
    if (CommitOutputs(job->outputs, job->outputCount, 1, &failed))
        return 0;
    if (failed < 0)
        return Fail("interrupted", NULL);
    const OutputFile *output = &job->outputs[failed];
    const char *what = failed < 12 ? "the page" : output == job->list ? "the list of the pages"
                     : output == job->cover ? "the cover" : output == job->pdf ? "the PDF"
                     : "the contact sheet";
    OutputFailure(&job->outputs[failed], what, message, sizeof message);
    return Fail(message, NULL);
}

// With a paper and neither orientation asked for, the year's pages (and the
// cover) take one, said on a line; the wall page is known from the
// settings the pages are painted with.
static void ChooseYearOrientation(YearJob *job)
{
    if (!job->page->paperShort || job->page->orientation != PaperAsPhoto)
        return;
    CalendarExtras extras;
    LoadCalendarExtras(job->settings.directory, &extras);
    int wall = job->settings.record.layout == 0 && extras.photoArea == PhotoTopHalf;
    int landscapes = 0;
    job->shaped = *job->page;
    job->shaped.orientation = YearOrientation(job->photoWidth, job->photoHeight, job->photoCount,
                                              wall, &landscapes);
    job->page = &job->shaped;
    char line[128];
    YearOrientationLine(job->shaped.orientation, landscapes, job->photoCount, wall, line,
                        sizeof line);
    PrintLine("%s", line);
}

// Everything that can be checked before the first photo is decoded.
static int PrepareYear(const HostArguments *arguments, YearJob *job)
{
    int first = arguments->from ? 0 : 1, photoCount = arguments->count - first;
    char message[1024], accepted[128];
    // The page's size is known from the options alone: a page too large to
    // paint is refused before any file is looked at.
    if (!PaperPageFits(&arguments->page, MaxYearPagePixels, message, sizeof message))
        return Fail(message, NULL);
    const wchar_t *refused = NULL;
    if (!ReadYearStart(arguments, &job->year, &job->firstMonth, message, sizeof message, &refused))
        return Fail(message, refused);
    job->coverPhoto = arguments->cover;
    job->coverText = arguments->coverText;
    if (photoCount != 1 && photoCount != 12)
        return Fail("give one photo for every month or twelve, one per month", NULL);
    if (!arguments->out || !*arguments->out)
        return Fail("name the output folder with --out", NULL);
    job->format = arguments->format ? arguments->format : DefaultPageFormat;
    job->extension = PageExtension(job->format);
    job->quality = arguments->quality ? arguments->quality : DefaultQuality;
    job->photoCount = photoCount;
    job->page = &arguments->page;
    for (int i = 0; i < photoCount; i++)
        job->inputs[job->inputCount++] = job->photos[i] = arguments->positional[first + i];
    if (job->coverPhoto)
        job->inputs[job->inputCount++] = job->coverPhoto;
    job->shownOut = AllocJoined(arguments->out, NULL);
    size_t length = job->shownOut ? wcslen(job->shownOut) : 0;
    while (length > 1 && (job->shownOut[length - 1] == L'\\' || job->shownOut[length - 1] == L'/') &&
           job->shownOut[length - 2] != L':')
        job->shownOut[--length] = 0;
    if (!job->shownOut || !(job->out = AllocFilePath(job->shownOut)))
        return Fail("the output folder's name is too long", arguments->out);
    if (!CheckOutputName(job->shownOut, message, sizeof message))
        return Fail(message, NULL);
    if (!OpenOutputs(job, arguments->sheet, arguments->pdf))
        return Fail("the names of the pages are too long", arguments->out);
    if (arguments->sheet && !CheckOutputName(arguments->sheet, message, sizeof message))
        return Fail(message, NULL);
    if (arguments->sheet && !ImageFormatOf(arguments->sheet)) {
        AcceptedImageFormats(accepted, sizeof accepted);
        FormatText(message, sizeof message, "%ls: name the format by the extension (%s)",
                   arguments->sheet, accepted);
        return Fail(message, NULL);
    }
    if (CheckPageNames(job, arguments->sheet))
        return 2;
    char userDirectory[HostPathSize];
    const char *why = NULL;
    if (!SettingsDirectory(arguments->dir, userDirectory, sizeof userDirectory, &why))
        return Fail(why, arguments->dir);
    // The sheet may go into the output folder, made just before.
    if (!CheckOutputFolder(job))
        return 2;
    if (arguments->sheet && !CheckOutputPath(arguments->sheet, 0, job->inputs, job->inputCount,
                                             &job->sheetFormat, message, sizeof message))
        return Fail(message, NULL);
    // The PDF may go into the output folder too; it is never an input.
    const wchar_t *inputs[13];
    for (int i = 0; i < photoCount; i++)
        inputs[i] = job->photos[i];
    inputs[photoCount] = job->coverPhoto;
    if (arguments->pdf && !CheckOutputPlace(arguments->pdf, inputs, photoCount + 1, message,
                                            sizeof message))
        return Fail(message, arguments->pdf);
    if (CheckEarlierFiles(job, arguments->overwrite))
        return 2;
    // The photos' sizes from their headers: each is decoded once, for its
    // page.
    for (int i = 0; i < photoCount; i++) {
        char reason[ReasonBytes];
        wchar_t *file = AllocFilePath(job->photos[i]);
        int probed = ProbeImageFile(file ? file : job->photos[i], &job->photoWidth[i],
                                    &job->photoHeight[i], reason, sizeof reason);
        int detailed = probed && ReadPhotoDetails(file ? file : job->photos[i], &job->details[i]);
        FreePath(file);
        if (!probed) {
            Say(stderr, "kvhost year: cannot read the photo %ls: %s\n", job->photos[i], reason);
            return 2;
        }
        if (!detailed)
            return Fail("no memory for the photo's colour profile and details", job->photos[i]);
        if (!PhotoPageFits(job->page, job->photoWidth[i], job->photoHeight[i],
                           MaxYearPagePixels, message, sizeof message)) {
            Say(stderr, "kvhost year: the photo %ls: %s\n", job->photos[i], message);
            return 2;
        }
    }
    for (int month = 0; month < 12; month++)
        job->outputs[month].details = &job->details[photoCount == 1 ? 0 : month];
    NoteQuality("year", arguments->quality, job->format);
    if (job->coverPhoto) {
        char reason[ReasonBytes];
        wchar_t *file = AllocFilePath(job->coverPhoto);
        int probed = ProbeImageFile(file ? file : job->coverPhoto, &job->coverWidth,
                                    &job->coverHeight, reason, sizeof reason);
        FreePath(file);
        if (!probed) {
            Say(stderr, "kvhost year: cannot read the cover's photo %ls: %s\n", job->coverPhoto,
                reason);
            return 2;
        }
        if (!PhotoPageFits(job->page, job->coverWidth, job->coverHeight, MaxYearPagePixels,
                           message, sizeof message)) {
            Say(stderr, "kvhost year: the cover's photo %ls: %s\n", job->coverPhoto, message);
            return 2;
        }
    }
    if (CheckRoom(job, arguments->sheet))
        return 2;
    if (!MakePrivateSettings(userDirectory, job->page, &job->settings, message, sizeof message))
        return Fail(message, NULL);
    // Each page's backup is gone before the next page is painted.
    ULONGLONG largest = 0;
    for (int i = 0; i < photoCount; i++) {
        ULONGLONG bytes = PageBytes(job->page, job->photoWidth[i], job->photoHeight[i], ImageBmp);
        largest = bytes > largest ? bytes : largest;
    }
    if (!CheckBackupRoom(largest, job->settings.record.layout, message, sizeof message))
        return Fail(message, NULL);
    ChooseYearOrientation(job);
    if (arguments->sheet && !(job->sheetImage = CreateContactSheet(job->coverPhoto ? 13 : 12)))
        return Fail("no memory for the contact sheet", NULL);
    return 0;
}

int CommandYear(Plugin *plugin, const HostArguments *arguments)
{
    YearJob job = {};
    if (!plugin->proc)
        return Fail("the plug-in has no FilterProc export", NULL);
    // A plan is read whole, and refused by its line, before any photo is.
    static HostArguments planned;
    if (arguments->plan && !PlannedArguments(arguments, &planned))
        return 2;
    if (arguments->plan)
        arguments = &planned;
    int status = PrepareYear(arguments, &job);
    static char cutLists[4096];
    cutLists[0] = 0;
    if (status == 0)
        status = PaintYear(plugin, &job);
    if (status == 0) {
        CutListHints(job.settings.directory, &job.settings, job.year, job.firstMonth, 12,
                     cutLists, sizeof cutLists);
        YearGapHints(job.settings.directory, &job.settings, job.year, job.firstMonth, 12,
                     cutLists, sizeof cutLists);
    }
    if (job.photo)
        GlobalFree(job.photo);
    RemovePrivateSettings(&job.settings);
    if (status == 0)
        status = CommitYear(&job);
    if (status == 0) {
        if (job.settings.autoHolidays.wanted)
            Say(stdout, "holidays: %s\n", job.settings.autoHolidays.line);
        HintTextsWithoutRoom(job.textsWithoutRoom, job.pagesWithoutRoom, arguments->dir,
                             &arguments->page);
        Say(stdout, "%s", cutLists);
    }
    if (job.pdf && job.pagePdf.file && job.pagePdf.file != INVALID_HANDLE_VALUE)
        FinishPagePdf(&job.pagePdf, 0);   // a run that failed: the partial goes
    if (job.sheetImage)
        GlobalFree(job.sheetImage);
    if (job.coverImage)
        GlobalFree(job.coverImage);   // a run that failed before its cover
    // A failed run takes back everything it made: partial pages, a folder
    // it made, earlier files moved aside go back.
    if (status)
        CleanUpRemembered();
    else
        ForgetRemembered();
    for (int i = 0; i < job.outputCount; i++)
        CloseOutput(&job.outputs[i]);
    for (OutputFile &piece : job.pieces)
        CloseOutput(&piece);
    for (PhotoDetails &details : job.details)
        FreePhotoDetails(&details);
    FreePath(job.shownOut);
    FreePath(job.out);
    return status;
}
