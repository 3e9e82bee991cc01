// kvbench: how fast FilterProc paints a page, beside what the machine can
// do at best with the same image (one memcpy, one memset).
//   kvbench [--sizes 1,4,12,24,48] [--runs N] [--csv FILE] [--photos DIR]
//           [--extras-csv FILE] [--personal-csv FILE] [--pages-only] [--personal-only]
//           [--mini-months] [--notes-bytes N] [--shapes-csv FILE]
// For every size and both layouts: a warm-up call, then N timed calls on a
// fresh copy of the photo each (median and minimum), and, over three calls
// of their own, the growth of the process's private memory during a call
// beyond the host image, sampled by a thread that runs all along. Run by
// run in turns with the calls: a memcpy and a memset of the image, the
// picture-on-top page's floor, and the steps of each layout timed one by
// one through the plug-in's own routines (medians). The floor is what a
// plain program takes for the work that page cannot do without (the
// picture's bytes written to a "pix" temporary file and read back with the
// same old-style calls, the file named and deleted as the backup is; one
// read pass over the pixels; one white fill) plus the page's own
// lettering. The steps: for the picture on top the backup write, the
// opening, closing and deletion of the file, the reduction into the page
// with the read-back going down the picture ahead of it and the white page
// around it (put in as the reduction leaves each row), the
// lines, the lettering and the release of the working blocks and the row
// buffer; for the semi-transparent page the lightening, the lines and the
// lettering; and the call's own costs outside both (the settings file,
// kv_calen.ini, the font list, the page's preparation, the wait cursor).
// Then where the lettering's time goes: building the text rasters (the
// text output), the shadow blur and the blend, and layout 0 against its
// floor with the target's verdict; the header and the end say the
// machine's processors and load. --pages-only stops there. Last, what kv_calen.ini with a 4,096-entry holiday list adds to a 1 MP
// page (--extras-csv FILE keeps the figures), what a note on every day, the
// holidays' names and the week numbers add to a 24 MP page (--personal-csv
// FILE; --personal-only runs that case alone, --mini-months makes it the
// neighbouring months instead), and AutoSize on pictures of
// extreme shapes (--shapes-csv FILE).
#include "bench/timing.h"
#include "bench/extras_case.h"
#include "bench/personal_case.h"
#include "bench/shapes_case.h"
#include "bench/photo.h"
#include "calendar/lettering.h"
#include "calendar/page_parts.h"
#include "calendar/stamp.h"
#include "calendar/page_extras.h"
#include "settings/calendar_ini.h"
#include "settings/settings.h"
#include "raster/backup_file.h"
#include "raster/blur.h"
#include "raster/soft_blur.h"
#include "raster/dib.h"
#include "raster/resize_passes.h"
#include "text/font_catalogue.h"
#include "text/letter_surface.h"
#include "text/text_raster.h"
#include "host/plugin/plugin.h"
#include <emmintrin.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>


static double Minimum(const double *values, int count)
{
    double least = values[0];
    for (int i = 1; i < count; i++)
        least = values[i] < least ? values[i] : least;
    return least;
}

static SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS *)&counters, sizeof counters);
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

// The sampler runs for the whole program, so that its own stack is in the
// baseline; while `sampling` is set it raises peakBytes to what it sees.
static volatile LONG sampling, samplerRunning = 1;
static volatile SIZE_T peakBytes;

static DWORD WINAPI SampleMemory(LPVOID)
{
    while (samplerRunning) {
        if (sampling) {
            SIZE_T now = PrivateBytes();
            if (now > peakBytes)
                peakBytes = now;
        }
        Sleep(1);
    }
    return 0;
}

struct Size {
    int megapixels, width, height;
};

static const Size allSizes[] = {
    {1, 1152, 864}, {4, 2304, 1728}, {12, 4000, 3000}, {24, 6000, 4000}, {48, 8000, 6000}};

static void WriteSettings(const char *folder, int layout)
{
    char path[MAX_PATH + 64];
    strcpy(path, folder);
    strcat(path, "kv_calen.dat");
    CalendarSettings record = {};
    SetDefaultSettings(&record);
    record.layout = layout;
    FILE *file = fopen(path, "wb");
    fwrite(&record, sizeof record, 1, file);
    fclose(file);
}

// The photo as a BMP file, so that the peers work on the very same pixels.
static void WritePhotoFile(const char *folder, int megapixels, const BYTE *photo, SIZE_T size)
{
    char path[MAX_PATH * 2];
    sprintf(path, "%s\\photo_%d.bmp", folder, megapixels);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfSize = (DWORD)(sizeof header + size);
    header.bfOffBits = sizeof header + sizeof(BITMAPINFOHEADER);
    FILE *file = fopen(path, "wb");
    if (!file)
        return;
    fwrite(&header, sizeof header, 1, file);
    fwrite(photo, size, 1, file);
    fclose(file);
}

// Steps of one page, each a median over the runs; then the floor's parts.
enum Step {
    StepWrite, StepReadBack, StepScale, StepLinesPaste, StepLetters0, StepRelease0,
    StepLighten, StepLines1, StepLetters1,
    OwnSettings, OwnIni, OwnFonts, OwnPrepare, OwnCursor,
    FloorWrite, FloorReadBack, FloorReadPass, FloorWhite, FreshCopy, StepCount
};
static const char *const stepNames[StepCount] = {
    "write", "open+delete", "back+reduce", "lines", "letters", "release",
    "lighten", "lines", "letters",
    "settings", "ini", "font list", "prepare", "cursor",
    "file write", "read+delete", "read pass", "white fill", "fresh copy"};
static const char *const stepColumns[StepCount] = {
    "write0", "readback0", "scale0", "linespaste0", "letters0", "release0",
    "lighten1", "lines1", "letters1",
    "own_settings", "own_ini", "own_fonts", "own_prepare", "own_cursor",
    "floor_write", "floor_readback", "floor_read", "floor_white", "fresh_copy"};
static const int FirstOwnStep = OwnSettings, FirstFloorStep = FloorWrite;
// Not part of the floor, shown beside it: the first writing of a fresh
// block as large as the reduced copy, whose pages the system hands out one
// fault at a time; what a page reduced into itself no longer pays.

struct StepTimes {
    double ms[StepCount][64];
};

// Layout 0 as RenderPictureOnTop runs it, with ReduceIntoImage's inner
// steps (the backup, the file's opening and closing and deletion, the
// reduction into the page with the read-back in pieces and the white
// around it) timed apart. The bench pictures all fit the reduction into the page.
static void TimePictureOnTop(HWND owner, BYTE *work, StepTimes *t, int run)
{
    const CalendarSettings *s = &calendarSettings;
    PageGeometry g;
    WorkOutGeometry(work, 2, s->margin, &g);
    BYTE *row = TakeRowBuffer(&g);
    int m = g.margin, w = (g.width - 2 * m) / 2, h = (g.height - 2 * m) / 2;
    char directory[200], backup[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    ResizeGeometry rg = {w, h, DibStride(24, w), g.width, g.height, g.stride};
    double start = NowMs();
    void *block = AllocLockedBlock(ResizeWorkBytes);
    BYTE *deferred = (BYTE *)AllocLockedBlock((DWORD)InImageDeferredRows(&rg, m) * 3 * (DWORD)w);
    GetTempFileNameA(directory, "pix", 0, backup);
    DWORD size = PackedDibSize(work);
    WriteBackup(backup, work, size);
    double wrote = NowMs();
    BackupReadBack back;
    ArrivingRows arriving = {ReadBackRows, &back};
    int opened = OpenBackupReadBack(backup, work, size, g.height, g.stride, &back);
    double open = NowMs();
    ResizeWork resizeWork;
    SplitResizeWork(block, &resizeWork);
    static const BYTE white = 255;
    memset(row, white, 3 * (size_t)g.width);
    ReduceWithinImage(work, &rg, g.width / 2, m, &resizeWork, deferred, &white,
                      opened ? &arriving : NULL);
    double reduced = NowMs();
    FinishBackupReadBack(&back);
    DeleteFileA(backup);
    double scaled = NowMs();
    DrawHorizontalLines(work, &g, s, m + 4, g.width - m - 5, row);
    DrawVerticalLines(work, &g, s, g.gridTop + 4, g.gridTop + 7 * g.cellHeight - 5);
    double lined = NowMs();
    DrawLettering(&fontCatalogue, owner, work, s, &g, m, m);
    double lettered = NowMs();
    FreeLockedBlock(deferred);
    FreeLockedBlock(block);
    FreeLockedBlock(row);
    double released = NowMs();
    t->ms[StepWrite][run] = wrote - start;
    t->ms[StepReadBack][run] = (open - wrote) + (scaled - reduced);
    t->ms[StepScale][run] = reduced - open;
    t->ms[StepLinesPaste][run] = lined - scaled;
    t->ms[StepLetters0][run] = lettered - lined;
    t->ms[StepRelease0][run] = released - lettered;
}

// The call's own costs, outside both layouts' steps, as FilterProc and the
// reduction pay them: the settings file, kv_calen.ini (none here), the font
// list, the page's preparation, and the wait cursor shown and taken back.
// Leaves the font list made for the steps that follow.
static void TimeCallOwn(HWND owner, BYTE *work, const char *folder, StepTimes *t, int run)
{
    FreeFontCatalogue();
    double start = NowMs();
    LoadSettings(folder);
    double settled = NowMs();
    CalendarExtras extras;
    LoadCalendarExtras(folder, &extras);
    CalendarSettings page = calendarSettings;
    double read = NowMs();
    EnumerateFonts(owner);
    double listed = NowMs();
    MonthTexts *texts = AllocMonthTexts(&page, &extras, folder);
    extras.monthTexts = texts;
    PreparePage(&fontCatalogue, &page, &extras, work, folder);
    FreeMonthTexts(texts);
    double prepared = NowMs();
    HCURSOR previous = SetCursor(LoadCursor(NULL, IDC_WAIT));
    ShowCursor(TRUE);
    ShowCursor(FALSE);
    SetCursor(previous);
    double cursor = NowMs();
    t->ms[OwnSettings][run] = settled - start;
    t->ms[OwnIni][run] = read - settled;
    t->ms[OwnFonts][run] = listed - read;
    t->ms[OwnPrepare][run] = prepared - listed;
    t->ms[OwnCursor][run] = cursor - prepared;
}

// The floor's parts as a plain program does them, on the same picture:
// the file round trip by the old-style calls in one piece each way, a read
// of every pixel byte at the speed of memory (SSE2 sums of 32 bytes at a
// time: a plain loop of words would be bound by its additions), a memset
// of the pixel block.
static volatile DWORD readPassSink;

__attribute__((target("sse2"), force_align_arg_pointer, noinline)) static DWORD
ReadEveryByte(const BYTE *bytes, DWORD count)
{
    __m128i zero = _mm_setzero_si128(), a = zero, b = zero;
    DWORD i = 0;
    for (; i + 32 <= count; i += 32) {
        a = _mm_add_epi64(a, _mm_sad_epu8(_mm_loadu_si128((const __m128i *)(bytes + i)), zero));
        b = _mm_add_epi64(b, _mm_sad_epu8(_mm_loadu_si128((const __m128i *)(bytes + i + 16)), zero));
    }
    DWORD sum = (DWORD)_mm_cvtsi128_si32(_mm_add_epi64(a, b));
    for (; i < count; i++)
        sum += bytes[i];
    return sum;
}

static void TimeFloor(BYTE *work, SIZE_T copyBytes, StepTimes *t, int run)
{
    char directory[200], name[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    DWORD size = PackedDibSize(work);
    double start = NowMs();
    GetTempFileNameA(directory, "pix", 0, name);
    HFILE file = _lopen(name, OF_WRITE);
    _lwrite(file, (LPCCH)work, size);
    _lclose(file);
    double wrote = NowMs();
    file = _lopen(name, OF_READ | OF_SHARE_DENY_WRITE);
    _lread(file, work, size);
    _lclose(file);
    DeleteFileA(name);
    double restored = NowMs();
    int width = 0, height = 0, bits = 0;
    GetDibInfo(work, &width, &height, &bits);
    DWORD pixelBytes = (DWORD)DibStride(24, width) * (DWORD)height;
    readPassSink = ReadEveryByte(DibPixels(work), pixelBytes);
    double read = NowMs();
    memset(DibPixels(work), 255, pixelBytes);
    double white = NowMs();
    t->ms[FloorWrite][run] = wrote - start;
    t->ms[FloorReadBack][run] = restored - wrote;
    t->ms[FloorReadPass][run] = read - restored;
    t->ms[FloorWhite][run] = white - read;
    BYTE *fresh = (BYTE *)AllocLockedBlock((DWORD)copyBytes);
    double allocated = NowMs();
    if (fresh)
        memset(fresh, 255, copyBytes);
    t->ms[FreshCopy][run] = NowMs() - allocated;
    FreeLockedBlock(fresh);
}

// The floor of the picture-on-top page: its parts and the page's lettering.
static double FloorOfPage(const double *steps)
{
    return steps[FloorWrite] + steps[FloorReadBack] + steps[FloorReadPass] + steps[FloorWhite] +
           steps[StepLetters0];
}

static void TimeSemiTransparent(HWND owner, BYTE *work, StepTimes *t, int run)
{
    const CalendarSettings *s = &calendarSettings;
    PageGeometry g;
    WorkOutGeometry(work, 8, s->margin, &g);
    BYTE *row = TakeRowBuffer(&g);
    int m = g.margin;
    double start = NowMs();
    LightenPage(work, &g);
    double lightened = NowMs();
    DrawHorizontalLines(work, &g, s, m, g.width - m - 1, row);
    DrawVerticalLines(work, &g, s, g.gridTop, g.gridTop + 7 * g.cellHeight - 1);
    double lined = NowMs();
    DrawLettering(&fontCatalogue, owner, work, s, &g, 0, 0);
    double lettered = NowMs();
    FreeLockedBlock(row);
    t->ms[StepLighten][run] = lightened - start;
    t->ms[StepLines1][run] = lined - lightened;
    t->ms[StepLetters1][run] = lettered - lined;
}

// The lettering's parts over the texts of a default page (July 2000: 31
// days, 7 names, the title, each with its shadow) as the page letters them:
// on one shared surface, each text's raster built once, its shadow a copy
// in the surface's soft block blurred in place; the builds, the shadows'
// copies and blur passes, and both blends, each summed over the page.
struct LetteringParts {
    double build, blur, blend;
};

static void TimeLetteringParts(HWND owner, BYTE *work, LetteringParts *parts)
{
    const CalendarSettings *s = &calendarSettings;
    static const char *const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "July"};
    parts->build = parts->blur = parts->blend = 0;
    LetterSurface surface;
    OpenLetterSurface(&fontCatalogue, owner, &surface);
    for (int i = 0; i < 39; i++) {
        char text[16];
        if (i < 31)
            sprintf(text, "%d", i + 1);
        else
            strcpy(text, names[i - 31]);
        double start = NowMs();
        PackedDib *raster = BuildTextRasterOn(&surface, s->fontSize, s->bold, s->italic, text,
                                              s->faceName, -1);
        double built = NowMs();
        parts->build += built - start;
        if (!raster)
            continue;
        int w = 0, h = 0, bits = 0;
        GetDibInfo(raster, &w, &h, &bits);
        PackedDib *soft = SurfaceRaster(&surface, SurfaceSoftBlock, w, h);
        if (soft) {
            memcpy(soft, raster, PackedDibSize(raster));
            for (int pass = 0; pass < s->shadowBlur; pass++)
                BlurRasterInPlace(soft, w, h);
        }
        double blurred = NowMs();
        if (soft)
            BlendRaster(work, soft, 40 + 3 * i + s->shadowOffset, 60 + s->shadowOffset, 0, 0, 0);
        BlendRaster(work, raster, 40 + 3 * i, 60, 0, 32, 96);
        double blended = NowMs();
        parts->blur += blurred - built;
        parts->blend += blended - blurred;
    }
    CloseLetterSurface(&surface);
}

// Calls watched by the memory sampler, apart from the timed ones.
enum { SampledCalls = 3 };

struct Row {
    double median, minimum;
    SIZE_T growth;
};

// Growth beyond the reduced copy, which only the picture-on-top layout may
// make: a growth smaller than the copy means the picture was reduced into
// the page without one, and all of it counts.
static SIZE_T BeyondCopy(SIZE_T growth, int layout, SIZE_T copyBytes)
{
    if (layout != 0 || growth < copyBytes)
        return growth;
    return growth - copyBytes;
}

// The growth of private memory during a call, the most over a few calls
// watched by the sampler. The timed calls run with the sampler idle: its
// queries go through the Wine server and would slow the call they watch.
static SIZE_T WatchGrowth(decltype(&FilterProc) filterProc, HWND owner, BYTE *work,
                          const BYTE *photo, SIZE_T size, const char *folder)
{
    SIZE_T growth = 0;
    for (int i = 0; i < SampledCalls; i++) {
        memcpy(work, photo, size);
        SIZE_T before = PrivateBytes();
        peakBytes = before;
        sampling = 1;
        filterProc(owner, work, 0, folder);
        sampling = 0;
        Sleep(2);   // let the sampler finish the sample it is taking
        if (peakBytes - before > growth)
            growth = peakBytes - before;
    }
    return growth;
}

struct SizeTimes {
    double calls[2][64], copy[64], set[64];
    StepTimes steps;
};

// Every measurement of one size, taking turns run by run: a memcpy of the
// photo (which is also the fresh copy for the next call), FilterProc in
// both layouts, a memset, the floor's parts and the steps of both layouts.
// A machine busier at one moment than another so weighs on all alike.
static void TimeOneSize(decltype(&FilterProc) filterProc, HWND owner, BYTE *work,
                        const BYTE *photo, SIZE_T size, SIZE_T copyBytes,
                        char folders[2][MAX_PATH + 32], int runs, SizeTimes *t)
{
    for (int layout = 0; layout < 2; layout++) {
        memcpy(work, photo, size);
        filterProc(owner, work, 0, folders[layout]);   // warm-up
    }
    EnumerateFonts(owner);
    for (int i = 0; i < runs; i++) {
        for (int layout = 0; layout < 2; layout++) {
            double start = NowMs();
            memcpy(work, photo, size);
            double copied = NowMs();
            filterProc(owner, work, 0, folders[layout]);
            t->calls[layout][i] = NowMs() - copied;
            if (layout == 0)
                t->copy[i] = copied - start;
        }
        double start = NowMs();
        memset(work, 0x80 + i, size);
        t->set[i] = NowMs() - start;
        memcpy(work, photo, size);
        TimeFloor(work, copyBytes, &t->steps, i);
        TimeCallOwn(owner, work, folders[0], &t->steps, i);
        memcpy(work, photo, size);
        TimePictureOnTop(owner, work, &t->steps, i);
        memcpy(work, photo, size);
        TimeSemiTransparent(owner, work, &t->steps, i);
    }
    FreeFontCatalogue();
}

// The machine as the run found it: its processors, those this process may
// run on, and the load averages where the system keeps them (a Linux
// machine's /proc/loadavg, which Wine shows through its Z: drive).
static void MachineLoad(char *text, size_t size)
{
    snprintf(text, size, "not known");
    FILE *file = fopen("Z:\\proc\\loadavg", "r");
    if (!file)
        return;
    float one = 0, five = 0, fifteen = 0;
    if (fscanf(file, "%f %f %f", &one, &five, &fifteen) == 3)
        snprintf(text, size, "%.2f %.2f %.2f", one, five, fifteen);
    fclose(file);
}

static void PrintMachine(const char *when)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    DWORD_PTR mine = 0, all = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &mine, &all);
    int usable = 0;
    for (; mine; mine &= mine - 1)
        usable++;
    char load[64];
    MachineLoad(load, sizeof load);
    printf("kvbench %s: %lu processors, %d of them this process's; load %s (1, 5, 15 min)\n",
           when, (unsigned long)info.dwNumberOfProcessors, usable, load);
}

// Layout 0 beside its floor at each size, and the verdict on the target.
static const double FloorTarget = 1.2;

static void PrintFloorVerdicts(const int *megapixels, const double *layout0, const double *floor,
                               int count)
{
    printf("\nLayout 0 against its floor, medians in ms (target: at most %.1f x the floor)\n",
           FloorTarget);
    printf("%-4s %9s %9s %8s  %s\n", "MP", "layout 0", "floor", "x floor", "verdict");
    for (int i = 0; i < count; i++) {
        double ratio = layout0[i] / floor[i];
        printf("%-4d %9.2f %9.2f %8.2f  %s\n", megapixels[i], layout0[i], floor[i], ratio,
               ratio <= FloorTarget ? "met" : "NOT met");
    }
}

// 24 MP, 6000 x 4000.
static void RunPersonalCase(ExtrasFilterProc filterProc, HWND owner, int runs, const char *base,
                            const char *csvPath)
{
    PersonalFigures figures;
    TimePersonalCase(filterProc, owner, 6000, 4000, 2 * runs + 1, base, &figures);
    FILE *csv = csvPath ? fopen(csvPath, "wb") : NULL;
    PrintPersonalFigures(&figures, csv);
    if (csv)
        fclose(csv);
}

int main(int argc, char **argv)
{
    int runs = 5, chosen[8], chosenCount = 0;
    const char *csvPath = NULL, *photoFolder = NULL, *extrasCsvPath = NULL, *personalCsvPath = NULL;
    const char *shapesCsvPath = NULL;
    int personalOnly = 0, pagesOnly = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--photos") == 0 && i + 1 < argc) {
            photoFolder = argv[++i];
        } else if (strcmp(argv[i], "--extras-csv") == 0 && i + 1 < argc) {
            extrasCsvPath = argv[++i];
        } else if (strcmp(argv[i], "--personal-csv") == 0 && i + 1 < argc) {
            personalCsvPath = argv[++i];
        } else if (strcmp(argv[i], "--mini-months") == 0) {
            SetPersonalMiniMonths(1);
        } else if (strcmp(argv[i], "--pages-only") == 0) {
            pagesOnly = 1;
        } else if (strcmp(argv[i], "--personal-only") == 0) {
            personalOnly = 1;
        } else if (strcmp(argv[i], "--notes-bytes") == 0 && i + 1 < argc) {
            SetPersonalNotesPadding((DWORD)atol(argv[++i]));
        } else if (strcmp(argv[i], "--shapes-csv") == 0 && i + 1 < argc) {
            shapesCsvPath = argv[++i];
        } else if (strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
            csvPath = argv[++i];
        } else if (strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
            for (char *part = strtok(argv[++i], ","); part && chosenCount < 8; part = strtok(NULL, ","))
                chosen[chosenCount++] = atoi(part);
        } else {
            fprintf(stderr, "usage: kvbench [--sizes 1,4,12,24,48] [--runs N] [--csv FILE] [--photos DIR] [--extras-csv FILE] [--personal-csv FILE] [--pages-only] [--personal-only] [--mini-months] [--notes-bytes N] [--shapes-csv FILE]\n");
            return 1;
        }
    }
    if (runs < 1 || runs > 64)
        runs = 5;
    Plugin dll;
    if (!LoadWholePlugin(&dll)) {
        wchar_t path[PluginPathSize];
        PluginPath(path);
        fprintf(stderr, "kvbench: cannot load the exports of %ls\n", path);
        return 2;
    }
    decltype(&FilterProc) filterProc = dll.proc;
    PrintMachine("at the start");
    HANDLE sampler = CreateThread(NULL, 0, SampleMemory, NULL, 0, NULL);
    HWND owner = CreateWindowExA(0, "STATIC", "kvbench", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    char base[MAX_PATH], folders[2][MAX_PATH + 32];
    GetTempPathA(MAX_PATH, base);
    if (personalOnly) {
        RunPersonalCase(filterProc, owner, runs, base, personalCsvPath);
        DestroyWindow(owner);
        samplerRunning = 0;
        WaitForSingleObject(sampler, INFINITE);
        CloseHandle(sampler);
        return 0;
    }
    for (int layout = 0; layout < 2; layout++) {
        sprintf(folders[layout], "%skvbench_layout%d\\", base, layout);
        CreateDirectoryA(folders[layout], NULL);
        WriteSettings(folders[layout], layout);
    }
    FILE *csv = csvPath ? fopen(csvPath, "wb") : NULL;   // "\n" line ends for the scripts
    if (csv) {
        fprintf(csv, "mp,width,height,layout,median_ms,min_ms,memcpy_ms,memset_ms,growth_kib,"
                     "beyond_copy_kib");
        for (int k = 0; k < StepCount; k++)
            fprintf(csv, ",%s_ms", stepColumns[k]);
        fprintf(csv, ",build_ms,blur_ms,blend_ms,floor_ms\n");
    }
    printf("%-4s %-10s %-2s %8s %8s %7s %8s %7s %7s %9s %9s\n", "MP", "size", "L", "median",
           "min", "MP/s", "xmemcpy", "memcpy", "memset", "growthKiB", "beyondKiB");
    struct Result {
        Size size;
        Row rows[2];
        double copyMs, setMs, steps[StepCount];
        LetteringParts parts;
        SIZE_T copyBytes;
    } results[8];
    int resultCount = 0;
    for (const Size &s : allSizes) {
        int wanted = chosenCount == 0;
        for (int i = 0; i < chosenCount; i++)
            wanted |= chosen[i] == s.megapixels;
        if (!wanted)
            continue;
        Result &r = results[resultCount++];
        r.size = s;
        SIZE_T size = BenchDibSize(s.width, s.height);
        BYTE *photo = MakeBenchPhoto(s.width, s.height);
        BYTE *work = (BYTE *)malloc(size);
        if (!photo || !work) {
            fprintf(stderr, "kvbench: no memory for %d MP\n", s.megapixels);
            return 2;
        }
        if (photoFolder)
            WritePhotoFile(photoFolder, s.megapixels, photo, size);
        memcpy(work, photo, size);   // fault the pages in before timing
        LoadSettings(folders[0]);
        int m = calendarSettings.margin;
        r.copyBytes = BenchDibSize((s.width - 2 * m) / 2, (s.height - 2 * m) / 2);
        SizeTimes *times = (SizeTimes *)malloc(sizeof(SizeTimes));
        TimeOneSize(filterProc, owner, work, photo, size, r.copyBytes, folders, runs, times);
        r.copyMs = MedianMs(times->copy, runs);
        r.setMs = MedianMs(times->set, runs);
        for (int k = 0; k < StepCount; k++)
            r.steps[k] = MedianMs(times->steps.ms[k], runs);
        for (int layout = 0; layout < 2; layout++) {
            Row &row = r.rows[layout];
            row.median = MedianMs(times->calls[layout], runs);
            row.minimum = Minimum(times->calls[layout], runs);
            row.growth = WatchGrowth(filterProc, owner, work, photo, size, folders[layout]);
            SIZE_T beyond = BeyondCopy(row.growth, layout, r.copyBytes);
            char dims[32];
            sprintf(dims, "%dx%d", s.width, s.height);
            double pixels = (double)s.width * s.height / 1e6;
            printf("%-4d %-10s %-2d %8.1f %8.1f %7.1f %8.2f %7.1f %7.1f %9lu %9lu\n", s.megapixels,
                   dims, layout, row.median, row.minimum, pixels / (row.median / 1000.0),
                   row.median / r.copyMs, r.copyMs, r.setMs, (unsigned long)(row.growth / 1024),
                   (unsigned long)(beyond / 1024));
        }
        free(times);
        EnumerateFonts(owner);
        TimeLetteringParts(owner, work, &r.parts);
        FreeFontCatalogue();
        if (csv) {
            for (int layout = 0; layout < 2; layout++) {
                const Row &row = r.rows[layout];
                SIZE_T beyond = BeyondCopy(row.growth, layout, r.copyBytes);
                fprintf(csv, "%d,%d,%d,%d,%.2f,%.2f,%.2f,%.2f,%lu,%lu", s.megapixels, s.width,
                        s.height, layout, row.median, row.minimum, r.copyMs, r.setMs,
                        (unsigned long)(row.growth / 1024), (unsigned long)(beyond / 1024));
                for (int k = 0; k < StepCount; k++)
                    fprintf(csv, ",%.2f", r.steps[k]);
                fprintf(csv, ",%.2f,%.2f,%.2f,%.2f\n", r.parts.build, r.parts.blur, r.parts.blend,
                        FloorOfPage(r.steps));
            }
        }
        free(work);
        free(photo);
    }
    printf("\nSteps, medians in ms (layout 0: %s ... %s; layout 1: %s ... %s)\n",
           stepNames[StepWrite], stepNames[StepRelease0], stepNames[StepLighten],
           stepNames[StepLetters1]);
    printf("%-4s", "MP");
    for (int k = 0; k < FirstOwnStep; k++)
        printf(" %11s", stepNames[k]);
    printf(" |  %s\n", "one surface: build   blur  blend");
    for (int i = 0; i < resultCount; i++) {
        const Result &r = results[i];
        printf("%-4d", r.size.megapixels);
        for (int k = 0; k < FirstOwnStep; k++)
            printf(" %11.1f", r.steps[k]);
        printf(" |  %18.1f %6.1f %6.1f\n", r.parts.build, r.parts.blur, r.parts.blend);
    }
    printf("\nThe call's own, outside the layouts' steps, medians in ms\n%-4s", "MP");
    for (int k = FirstOwnStep; k < FirstFloorStep; k++)
        printf(" %11s", stepNames[k]);
    printf("\n");
    for (int i = 0; i < resultCount; i++) {
        printf("%-4d", results[i].size.megapixels);
        for (int k = FirstOwnStep; k < FirstFloorStep; k++)
            printf(" %11.2f", results[i].steps[k]);
        printf("\n");
    }
    printf("\nThe picture-on-top page's floor, medians in ms (a plain program's file round "
           "trip, read pass and white fill, and the page's lettering); beside it, not part of "
           "it, the first writing of a fresh block the size of the reduced copy\n");
    printf("%-4s", "MP");
    for (int k = FirstFloorStep; k < FreshCopy; k++)
        printf(" %11s", stepNames[k]);
    printf(" %11s %11s %11s %9s %11s\n", "lettering", "floor", "layout 0", "x floor",
           stepNames[FreshCopy]);
    for (int i = 0; i < resultCount; i++) {
        const Result &r = results[i];
        double floor = FloorOfPage(r.steps);
        printf("%-4d", r.size.megapixels);
        for (int k = FirstFloorStep; k < FreshCopy; k++)
            printf(" %11.1f", r.steps[k]);
        printf(" %11.1f %11.1f %11.1f %9.2f %11.1f\n", r.steps[StepLetters0], floor,
               r.rows[0].median, r.rows[0].median / floor, r.steps[FreshCopy]);
    }
    if (csv)
        fclose(csv);
    int megapixels[8];
    double layout0[8], floors[8];
    for (int i = 0; i < resultCount; i++) {
        megapixels[i] = results[i].size.megapixels;
        layout0[i] = results[i].rows[0].median;
        floors[i] = FloorOfPage(results[i].steps);
    }
    PrintFloorVerdicts(megapixels, layout0, floors, resultCount);
    PrintMachine("at the end");
    if (pagesOnly) {
        DestroyWindow(owner);
        samplerRunning = 0;
        WaitForSingleObject(sampler, INFINITE);
        CloseHandle(sampler);
        return 0;
    }
    ExtrasFigures extras;
    TimeExtrasCase(filterProc, owner, 1152, 864, 4 * runs + 1, base, &extras);
    FILE *extrasCsv = extrasCsvPath ? fopen(extrasCsvPath, "wb") : NULL;
    PrintExtrasFigures(&extras, extrasCsv);
    if (extrasCsv)
        fclose(extrasCsv);
    RunPersonalCase(filterProc, owner, runs, base, personalCsvPath);
    FILE *shapesCsv = shapesCsvPath ? fopen(shapesCsvPath, "wb") : NULL;
    TimeShapesCase(filterProc, owner, runs < 3 ? runs : 3, base, shapesCsv);
    if (shapesCsv)
        fclose(shapesCsv);
    DestroyWindow(owner);
    samplerRunning = 0;
    WaitForSingleObject(sampler, INFINITE);
    CloseHandle(sampler);
    return 0;
}
