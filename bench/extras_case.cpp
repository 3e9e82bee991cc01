// The ini case of the benchmark. Pairs alternate which call goes first, so
// that a slow drift of the machine falls on both sides alike.
#include "bench/extras_case.h"
#include "bench/paired_calls.h"
#include "dates/holidays.h"
#include "settings/calendar_ini.h"
#include "calendar/page_extras.h"
#include "settings/settings.h"
#include <stdlib.h>
#include <string.h>
#include "bench/timing.h"

// The default record, and in `with` also the ini and its list: 4,096
// distinct dates over 1990-2101, "YYYY-MM-DD name" a line.
static void MakeFolders(const char *without, const char *with)
{
    CalendarSettings record = {};
    SetDefaultSettings(&record);
    WriteBenchFile(without, "kv_calen.dat", &record, sizeof record);
    WriteBenchFile(with, "kv_calen.dat", &record, sizeof record);
    static char list[4096 * 16 + 1];
    size_t length = 0;
    for (int i = 0; i < 4096; i++)
        length += sprintf(list + length, "%04d-%02d-%02d h\n", 1990 + i / 37, 1 + i % 12,
                          1 + (i * 7) % 28);
    WriteBenchFile(with, "list4096.txt", list, length);
    const char ini[] = "[Calendar]\r\nHolidays=jp,list4096.txt\r\nSaturdayColour=0,0,255\r\n"
                       "FirstDay=1\r\n";
    WriteBenchFile(with, "kv_calen.ini", ini, sizeof ini - 1);
}

void TimeExtrasCase(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                    const char *tempBase, ExtrasFigures *figures)
{
    char without[MAX_PATH + 32], with[MAX_PATH + 32];
    memset(figures, 0, sizeof *figures);
    PairedTimes times;
    if (!TimeFolderPair(filterProc, owner, width, height, pairs, tempBase, "kvbench_noini", "kvbench_ini",
                        MakeFolders, without, with, &times))
        return;
    figures->width = width;
    figures->height = height;
    figures->pairs = pairs;
    figures->withoutMs = times.withoutMs;
    figures->withMs = times.withMs;
    figures->extraMs = times.extraMs;

    // The reading alone, as FilterProc does it, many times over.
    enum { ReadRuns = 201 };
    static double reads[ReadRuns];
    for (int i = 0; i < ReadRuns; i++) {
        double start = NowMs();
        CalendarExtras extras;
        LoadCalendarExtras(with, &extras);
        LoadMonthHolidays(extras.holidaySources, with, 2027, 5);
        reads[i] = NowMs() - start;
    }
    figures->readMs = MedianMs(reads, ReadRuns);
}

void PrintExtrasFigures(const ExtrasFigures *f, FILE *csv)
{
    printf("\nWith kv_calen.ini (Holidays=jp and a 4,096-entry list, FirstDay, SaturdayColour), "
           "%dx%d, %d alternating pairs\n", f->width, f->height, f->pairs);
    printf("  without %.2f ms, with %.2f ms (medians); extra per page %.3f ms (median of the "
           "pairs' differences); reading the ini and the list alone %.3f ms\n",
           f->withoutMs, f->withMs, f->extraMs, f->readMs);
    if (csv) {
        fprintf(csv, "width,height,pairs,without_ms,with_ms,extra_ms,read_ms\n");
        fprintf(csv, "%d,%d,%d,%.3f,%.3f,%.3f,%.4f\n", f->width, f->height, f->pairs,
                f->withoutMs, f->withMs, f->extraMs, f->readMs);
    }
}
