// kvbench: how fast FilterProc paints a page, beside what the machine can
// do at best with the same image (one memcpy, one memset).
//   kvbench [--sizes 1,4,12,24,48] [--runs N] [--csv FILE] [--photos DIR]
// For every size and both layouts: a warm-up call, then N timed calls on a
// fresh copy of the photo each (median and minimum), the growth of the
// process's private memory during a call, and for layout 0 a breakdown of
// one call into the reduction (with its backup file), the lettering, and
// the rest (background, lines and paste).
#include "bench/photo.h"
#include "calendar/lettering.h"
#include "frame/settings.h"
#include "raster/dib.h"
#include "raster/reduce.h"
#include "text/font_catalogue.h"
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int(WINAPI *FilterProcFunction)(HWND, BYTE *, int, const char *);

static double Now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

static int CompareDoubles(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static double Median(double *values, int count)
{
    qsort(values, count, sizeof *values, CompareDoubles);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

static SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS *)&counters, sizeof counters);
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

// A thread that samples private memory while a call runs, keeping the peak.
static volatile LONG sampling;
static volatile SIZE_T peakBytes;

static DWORD WINAPI SampleMemory(LPVOID)
{
    while (sampling) {
        SIZE_T now = PrivateBytes();
        if (now > peakBytes)
            peakBytes = now;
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

// Median of `runs` memcpy (or memset) passes over the image buffer.
static double FloorMs(BYTE *work, const BYTE *photo, SIZE_T size, int runs, int set)
{
    double times[64];
    for (int i = 0; i < runs; i++) {
        double start = Now();
        if (set)
            memset(work, 0x80 + i, size);
        else
            memcpy(work, photo, size);
        times[i] = Now() - start;
    }
    return Median(times, runs);
}

// The photo as a BMP file, so that the peers work on the very same pixels.
static void WritePhotoFile(const char *folder, int megapixels, const BYTE *photo, SIZE_T size)
{
    char path[MAX_PATH * 2];
    sprintf(path, "%s\\photo_%d.bmp", folder, megapixels);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfSize = (DWORD)(sizeof header + size);
    header.bfOffBits = sizeof header + 40;
    FILE *file = fopen(path, "wb");
    if (!file)
        return;
    fwrite(&header, sizeof header, 1, file);
    fwrite(photo, size, 1, file);
    fclose(file);
}

struct Breakdown {
    double reduction, lettering;
};

// One page's phases through the plug-in's own routines, as the renderer
// runs them for layout 0.
static Breakdown BreakDown(HWND owner, BYTE *work, const BYTE *photo, SIZE_T size, const Size &s,
                           const char *folder)
{
    Breakdown b = {};
    memcpy(work, photo, size);
    LoadSettings(folder);
    EnumerateFonts(owner);
    int m = calendarSettings.margin;
    double start = Now();
    PackedDib *reduced = MakeReducedCopy(work, (s.width - 2 * m) / 2, (s.height - 2 * m) / 2);
    b.reduction = Now() - start;
    FreePackedDib(reduced);
    int gridTop = s.height / 2, cellWidth = (s.width - 2 * m) / 7;
    int cellHeight = (s.height - m - gridTop) / 7;
    start = Now();
    DrawDayNumbers(owner, work, cellWidth, cellHeight, gridTop);
    DrawWeekdayHeader(owner, work, cellWidth, cellHeight, gridTop);
    DrawMonthTitle(owner, work, m, m);
    b.lettering = Now() - start;
    FreeFontCatalogue();
    return b;
}

int main(int argc, char **argv)
{
    int runs = 5, chosen[8], chosenCount = 0;
    const char *csvPath = NULL, *photoFolder = NULL;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--photos") == 0 && i + 1 < argc) {
            photoFolder = argv[++i];
        } else if (strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
            csvPath = argv[++i];
        } else if (strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
            for (char *part = strtok(argv[++i], ","); part && chosenCount < 8; part = strtok(NULL, ","))
                chosen[chosenCount++] = atoi(part);
        } else {
            fprintf(stderr, "usage: kvbench [--sizes 1,4,12,24,48] [--runs N] [--csv FILE] [--photos DIR]\n");
            return 1;
        }
    }
    if (runs < 1 || runs > 64)
        runs = 5;
    char dll[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, dll, MAX_PATH);
    while (length && dll[length - 1] != '\\')
        length--;
    strcpy(dll + length, "KV_CALEN.dll");
    HMODULE module = LoadLibraryA(dll);
    FilterProcFunction filterProc =
        module ? (FilterProcFunction)(void *)GetProcAddress(module, "FilterProc") : NULL;
    if (!filterProc) {
        fprintf(stderr, "kvbench: cannot load FilterProc from %s\n", dll);
        return 2;
    }
    HWND owner = CreateWindowExA(0, "STATIC", "kvbench", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    char base[MAX_PATH], folders[2][MAX_PATH + 32];
    GetTempPathA(MAX_PATH, base);
    for (int layout = 0; layout < 2; layout++) {
        sprintf(folders[layout], "%skvbench_layout%d\\", base, layout);
        CreateDirectoryA(folders[layout], NULL);
        WriteSettings(folders[layout], layout);
    }
    FILE *csv = csvPath ? fopen(csvPath, "w") : NULL;
    if (csv)
        fprintf(csv, "mp,width,height,layout,median_ms,min_ms,memcpy_ms,memset_ms,growth_kib,"
                     "reduction_ms,lettering_ms\n");
    printf("%-4s %-11s %-6s %9s %9s %8s %8s %9s %9s %10s | %9s %9s %9s\n", "MP", "size", "layout",
           "median", "min", "MP/s", "xmemcpy", "memcpy", "memset", "growthKiB", "reduce",
           "letters", "rest");
    for (const Size &s : allSizes) {
        int wanted = chosenCount == 0;
        for (int i = 0; i < chosenCount; i++)
            wanted |= chosen[i] == s.megapixels;
        if (!wanted)
            continue;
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
        double copyMs = FloorMs(work, photo, size, runs, 0);
        double setMs = FloorMs(work, photo, size, runs, 1);
        Breakdown parts = BreakDown(owner, work, photo, size, s, folders[0]);
        for (int layout = 0; layout < 2; layout++) {
            double times[64];
            memcpy(work, photo, size);
            filterProc(owner, work, 0, folders[layout]);   // warm-up
            SIZE_T growth = 0;
            for (int i = 0; i < runs; i++) {
                memcpy(work, photo, size);
                SIZE_T before = PrivateBytes();
                peakBytes = before;
                sampling = 1;
                HANDLE sampler = CreateThread(NULL, 0, SampleMemory, NULL, 0, NULL);
                double start = Now();
                filterProc(owner, work, 0, folders[layout]);
                times[i] = Now() - start;
                sampling = 0;
                WaitForSingleObject(sampler, INFINITE);
                CloseHandle(sampler);
                if (peakBytes - before > growth)
                    growth = peakBytes - before;
            }
            double minimum = times[0];
            for (int i = 1; i < runs; i++)
                minimum = times[i] < minimum ? times[i] : minimum;
            double median = Median(times, runs);
            char dims[32];
            sprintf(dims, "%dx%d", s.width, s.height);
            double pixels = (double)s.width * s.height / 1e6;
            printf("%-4d %-11s %-6d %9.1f %9.1f %8.1f %8.2f %9.1f %9.1f %10lu", s.megapixels, dims,
                   layout, median, minimum, pixels / (median / 1000.0), median / copyMs, copyMs,
                   setMs, (unsigned long)(growth / 1024));
            if (layout == 0)
                printf(" | %9.1f %9.1f %9.1f\n", parts.reduction, parts.lettering,
                       median - parts.reduction - parts.lettering);
            else
                printf(" |\n");
            if (csv)
                fprintf(csv, "%d,%d,%d,%d,%.2f,%.2f,%.2f,%.2f,%lu,%.2f,%.2f\n", s.megapixels,
                        s.width, s.height, layout, median, minimum, copyMs, setMs,
                        (unsigned long)(growth / 1024), layout == 0 ? parts.reduction : 0.0,
                        parts.lettering);
        }
        free(work);
        free(photo);
    }
    if (csv)
        fclose(csv);
    DestroyWindow(owner);
    return 0;
}
