// kvhost year: twelve calendar pages, January to December, from one photo
// (used for every month) or twelve (one per month). Each page goes through
// FilterProc with the user's own settings, the command line's choices and
// the month, through a private copy of the settings in a temporary folder,
// so the user's files are never written. Every input and output is checked
// before the first page is painted, and every page is written under a
// temporary name and renamed when complete; a failure or an interrupt
// takes back the pages of the run, so nothing half-made is left behind.
#include "settings/settings_fields.h"
#include "host/host.h"
#include "host/image_io.h"
#include "host/output.h"
#include "host/page_writer.h"
#include "host/paths.h"
#include "host/private_settings.h"
#include "host/shared.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

struct YearJob {
    int year;
    const wchar_t *photos[12];
    int photoCount;
    int format, quality, sheetFormat;
    const wchar_t *extension;     // of the pages' names
    wchar_t out[MAX_PATH];
    const PageChoices *page;
    PrivateSettings settings;
    HGLOBAL sheet;                // contact sheet, when asked for
    HGLOBAL photo;                // the one photo of every month, decoded once
};

static int Fail(const char *message, const wchar_t *what)
{
    return CommandFail("year", message, what);
}

static int ParseYear(const wchar_t *text, int *year)
{
    const SettingsField *field = FindSettingsField(offsetof(CalendarSettings, year));
    wchar_t *end = NULL;
    long value = wcstol(text, &end, 10);
    if (!*text || *end || value < field->minimum || value > field->maximum)
        return 0;
    *year = (int)value;
    return 1;
}

static void PagePath(const YearJob *job, int month, wchar_t *path)
{
    swprintf(path, HostPathSize, L"%ls\\%04d-%02d.%ls", job->out, job->year, month, job->extension);
}

// The output folder exists (or is made, and then taken back on failure) and
// takes a file.
static int CheckOutputFolder(YearJob *job)
{
    if (!IsFolder(job->out) && (!Remember(job->out, CleanupFolder) || !CreateDirectoryW(job->out, NULL)))
        return 0;
    wchar_t probe[HostPathSize];
    if (!GetTempFileNameW(job->out, L"kvh", 0, probe))
        return 0;
    DeleteFileW(probe);
    return 1;
}

// No page may land on a photo or on the sheet.
static int CheckPageNames(const YearJob *job, const wchar_t *sheet)
{
    for (int month = 1; month <= 12; month++) {
        wchar_t page[HostPathSize];
        PagePath(job, month, page);
        for (int i = 0; i < job->photoCount; i++)
            if (SamePath(page, job->photos[i]))
                return Fail("a page would overwrite the photo; name another --out", job->photos[i]);
        if (sheet && SamePath(page, sheet))
            return Fail("the sheet would be overwritten by a page", sheet);
    }
    return 0;
}

static HGLOBAL ReadPhoto(const YearJob *job, const wchar_t *photo)
{
    const char *why = "cannot open";
    HGLOBAL image = ReadImageFileWhy(photo, &why);
    if (!image) {
        fprintf(stderr, "kvhost year: cannot read the photo %ls: %s\n", photo, why);
        return NULL;
    }
    HGLOBAL scaled = FitImage(image, job->page->fitWidth, job->page->fitHeight);
    if (!scaled)
        Fail("no memory to scale the photo", photo);
    return scaled;
}

// Paints the month on a fresh copy of its photo and hands the page to the
// writers, which write it through its partial name while the next month is
// painted.
static int PaintPage(Plugin *plugin, YearJob *job, HWND owner, int month, PageWriter *writer)
{
    const wchar_t *photo = job->photos[job->photoCount == 1 ? 0 : month - 1];
    HGLOBAL image = job->photo ? CopyGlobal(job->photo) : ReadPhoto(job, photo);
    if (!image)
        return job->photo ? (Fail("no memory for the page", NULL), 0) : 0;
    // Held while the settings copy is written and read: an interrupt waits
    // for it instead of racing its files.
    if (!HoldCleanup()) {
        GlobalFree(image);
        return 0;
    }
    job->settings.record.year = job->year;
    job->settings.record.month = month;
    if (job->settings.recordSize < 8)
        job->settings.recordSize = 8;
    if (!WritePrivateRecord(&job->settings)) {
        ReleaseCleanup();
        GlobalFree(image);
        return Fail("cannot write the private settings copy", NULL), 0;
    }
    BYTE *dib = (BYTE *)GlobalLock(image);
    plugin->proc(owner, dib, 0, job->settings.directory);
    GlobalUnlock(image);
    ReleaseCleanup();
    wchar_t final[HostPathSize];
    PagePath(job, month, final);
    if (SubmitPage(writer, image, final, job->format, job->quality, job->sheet, month - 1) < 0)
        return Interrupted() ? 0 : (Fail("cannot write the page", final), 0);
    return 1;
}

// Reports the pages written so far in page order, from *reported on; with
// wait, waits for each up to `upTo`. 0 when a page failed.
static int ReportPages(PageWriter *writer, YearJob *job, int *reported, int upTo, int wait)
{
    while (*reported < upTo) {
        int result = PageResult(writer, *reported, wait);
        if (result < 0)
            return 1;
        wchar_t final[HostPathSize];
        PagePath(job, *reported + 1, final);
        // An interrupt stops the writing; its handler reports it.
        if (!result)
            return Interrupted() ? 0 : (Fail("cannot write the page", final), 0);
        PrintLine("page %2d/12: %ls", *reported + 1, final);
        ++*reported;
    }
    return 1;
}

// All twelve pages: painted here in order, written by the workers beside.
static int PaintYear(Plugin *plugin, YearJob *job)
{
    PageWriter writer;
    if (!StartPageWriter(&writer)) {
        StopPageWriter(&writer);
        return Fail("cannot start the page writers", NULL);
    }
    HWND owner = CreateOwnerWindow();
    int month = 1, reported = 0, ok = 1;
    while (ok && month <= 12 && PaintPage(plugin, job, owner, month, &writer)) {
        month++;
        ok = ReportPages(&writer, job, &reported, month - 1, 0);
    }
    if (ok && month > 12)
        ok = ReportPages(&writer, job, &reported, 12, 1);
    StopPageWriter(&writer);
    if (owner)
        DestroyWindow(owner);
    return ok && month > 12 ? 0 : 2;
}

// The twelve whole pages take their names. Only a whole year (and its
// sheet) replaces the pages of an earlier run: a failure before this point
// leaves the folder's pages as they were.
static int NamePages(YearJob *job)
{
    for (int page = 1; page <= 12; page++) {
        wchar_t final[HostPathSize];
        PagePath(job, page, final);
        if (!CommitPartialFile(final))
            return Interrupted() ? 2 : Fail("cannot write the page", final);
    }
    return 0;
}

// Everything that can be checked before the first page.
static int PrepareYear(const HostArguments *arguments, YearJob *job)
{
    int photoCount = arguments->count - 1;
    if (!ParseYear(arguments->positional[0], &job->year))
        return Fail("the year must be a number from 100 to 2500", arguments->positional[0]);
    if (photoCount != 1 && photoCount != 12)
        return Fail("give one photo for every month or twelve, one per month", NULL);
    if (!arguments->out || wcslen(arguments->out) > MAX_PATH - 32)
        return Fail("name the output folder with --out", NULL);
    job->format = arguments->format ? arguments->format : ImagePng;
    job->extension = job->format == ImageBmp ? L"bmp" : job->format == ImageJpeg ? L"jpg" : L"png";
    job->quality = arguments->quality ? arguments->quality : DefaultQuality;
    job->photoCount = photoCount;
    job->page = &arguments->page;
    for (int i = 0; i < photoCount; i++) {
        job->photos[i] = arguments->positional[1 + i];
        HGLOBAL probe = ReadPhoto(job, job->photos[i]);
        if (!probe)
            return 2;
        if (photoCount == 1)
            job->photo = probe;   // decoded (and fitted) once for all twelve pages
        else
            GlobalFree(probe);
    }
    wcscpy(job->out, arguments->out);
    size_t length = wcslen(job->out);
    while (length > 1 && (job->out[length - 1] == L'\\' || job->out[length - 1] == L'/'))
        job->out[--length] = 0;
    char message[512];
    if (arguments->sheet && !CheckOutputPath(arguments->sheet, 0, job->photos, photoCount,
                                             &job->sheetFormat, message, sizeof message))
        return Fail(message, NULL);
    if (CheckPageNames(job, arguments->sheet))
        return 2;
    char userDirectory[HostPathSize];
    const char *why = NULL;
    if (!SettingsDirectory(arguments->dir, userDirectory, sizeof userDirectory, &why))
        return Fail(why, arguments->dir);
    if (!CheckOutputFolder(job))
        return Fail("cannot write into the output folder", job->out);
    if (!MakePrivateSettings(userDirectory, job->page, &job->settings, message, sizeof message))
        return Fail(message, NULL);
    if (arguments->sheet && !(job->sheet = CreateContactSheet()))
        return Fail("no memory for the contact sheet", NULL);
    return 0;
}

int CommandYear(Plugin *plugin, const HostArguments *arguments)
{
    YearJob job = {};
    if (!plugin->proc)
        return Fail("the plug-in has no FilterProc export", NULL);
    int status = PrepareYear(arguments, &job);
    if (status == 0)
        status = PaintYear(plugin, &job);
    if (job.photo)
        GlobalFree(job.photo);
    RemovePrivateSettings(&job.settings);
    if (status == 0 && job.sheet) {
        int written = WriteOutputFile(arguments->sheet, (BYTE *)GlobalLock(job.sheet),
                                      job.sheetFormat, job.quality, 0);
        GlobalUnlock(job.sheet);
        if (!written)
            status = Fail("cannot write the contact sheet", arguments->sheet);
        else
            PrintLine("sheet: %ls", arguments->sheet);
    }
    if (job.sheet)
        GlobalFree(job.sheet);
    if (status == 0)
        status = NamePages(&job);
    if (status) {
        // Leave no partial year: take back the pages of this run.
        CleanUpRemembered();
        return status;
    }
    ForgetRemembered();
    return 0;
}
