// The personal days' case of the benchmark. Both folders hold the same
// record and name Japan's holidays with AutoSize, so that the pair differs
// only by the notes, the names and the week numbers.
#include "bench/personal_case.h"
#include "bench/paired_calls.h"
#include "bench/photo.h"
#include "bench/timing.h"
#include "calendar/auto_size.h"
#include "calendar/cell_notes.h"
#include "calendar/page_parts.h"
#include "calendar/page_extras.h"
#include "settings/calendar_ini.h"
#include "settings/settings.h"
#include "text/font_catalogue.h"
#include <stdlib.h>
#include <string.h>

static DWORD notesPadding;
static int miniMonthsOnly;

void SetPersonalMiniMonths(int on)
{
    miniMonthsOnly = on;
}

void SetPersonalNotesPadding(DWORD bytes)
{
    notesPadding = bytes;
}

// July 2027 (Marine Day on the 19th): a note every day, every third one a
// birthday, with texts long enough to be cut on some days; with padding,
// after that many bytes of other months' notes, so that the reading of a
// long list in date order shows.
static void MakeFolders(const char *without, const char *with)
{
    CalendarSettings record = {};
    SetDefaultSettings(&record);
    record.year = 2027;
    record.month = 7;
    WriteBenchFile(without, "kv_calen.dat", &record, sizeof record);
    WriteBenchFile(with, "kv_calen.dat", &record, sizeof record);
    static char *notes = NULL;
    free(notes);
    notes = (char *)malloc(notesPadding + 31 * 64 + 64);
    if (!notes)
        return;
    size_t length = 0;
    for (int i = 0; length < notesPadding; i++)
        length += sprintf(notes + length, "%04d-%02d-%02d Another month's note %d\n", 2020 + i / 300 % 7,
                          1 + i / 28 % 6, 1 + i % 28, i);
    for (int day = 1; day <= 31; day++)
        length += sprintf(notes + length, day % 3 ? "07-%02d Meeting number %d\n"
                                                  : "07-%02d *1950 Grandma Tanaka %d\n",
                          day, day);
    WriteBenchFile(with, "notes.txt", notes, length);
    const char plain[] = "[Calendar]\r\nHolidays=jp\r\nAutoSize=1\r\n";
    const char own[] = "[Calendar]\r\nHolidays=jp\r\nAutoSize=1\r\nNotes=notes.txt\r\n"
                       "HolidayNames=1\r\nWeekNumbers=1\r\n";
    const char mini[] = "[Calendar]\r\nHolidays=jp\r\nAutoSize=1\r\nMiniMonths=1\r\n";
    WriteBenchFile(without, "kv_calen.ini", plain, sizeof plain - 1);
    if (miniMonthsOnly)
        WriteBenchFile(with, "kv_calen.ini", mini, sizeof mini - 1);
    else
        WriteBenchFile(with, "kv_calen.ini", own, sizeof own - 1);
}

// The extras' own work as FilterProc does it for the folder's page: the
// month's texts read, and the cells' texts lettered on a copy of the photo
// (the record AutoSized as the call sizes it), each a median of runs.
static void TimeExtrasAlone(HWND owner, int width, int height, int runs, const char *folder,
                            PersonalFigures *figures)
{
    SIZE_T size = BenchDibSize(width, height);
    BYTE *photo = MakeBenchPhoto(width, height);
    BYTE *work = (BYTE *)malloc(size);
    double *reads = (double *)malloc(2 * runs * sizeof(double)), *letters = reads + runs;
    if (photo && work && reads) {
        LoadSettings(folder);
        CalendarSettings page = calendarSettings;
        CalendarExtras extras;
        LoadCalendarExtras(folder, &extras);
        EnumerateFonts(owner);
        // The texts' room is part of the fit, as in FilterProc.
        MonthTexts *sized = AllocMonthTexts(&page, &extras, folder);
        extras.monthTexts = sized;
        PreparePage(&fontCatalogue, &page, &extras, photo, folder);
        extras.monthTexts = NULL;
        FreeMonthTexts(sized);
        PageGeometry g;
        WorkOutPageGeometry(width, height, PageKindOf(&page, &extras), page.margin, &g);
        for (int i = 0; i < runs; i++) {
            double start = NowMs();
            MonthTexts *texts = AllocMonthTexts(&page, &extras, folder);
            reads[i] = NowMs() - start;
            extras.monthTexts = texts;
            memcpy(work, photo, size);
            start = NowMs();
            DrawCellTexts(&fontCatalogue, owner, work, &page, &g, &extras);
            letters[i] = NowMs() - start;
            extras.monthTexts = NULL;
            FreeMonthTexts(texts);
        }
        FreeFontCatalogue();
        figures->readMs = MedianMs(reads, runs);
        figures->letterMs = MedianMs(letters, runs);
    }
    free(reads);
    free(work);
    free(photo);
}

void TimePersonalCase(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                      const char *tempBase, PersonalFigures *figures)
{
    char without[MAX_PATH + 32], with[MAX_PATH + 32];
    memset(figures, 0, sizeof *figures);
    PairedTimes times;
    if (!TimeFolderPair(filterProc, owner, width, height, pairs, tempBase, "kvbench_plain", "kvbench_own",
                        MakeFolders, without, with, &times))
        return;
    figures->width = width;
    figures->height = height;
    figures->pairs = pairs;
    figures->withoutMs = times.withoutMs;
    figures->withMs = times.withMs;
    figures->extraMs = times.extraMs;
    TimeExtrasAlone(owner, width, height, pairs, with, figures);
}

void PrintPersonalFigures(const PersonalFigures *f, FILE *csv)
{
    if (miniMonthsOnly)
        printf("\nWith the neighbouring months (MiniMonths=1; Holidays=jp, AutoSize), %dx%d, "
               "%d alternating pairs\n", f->width, f->height, f->pairs);
    else
        printf("\nWith notes on every day, holiday names and week numbers (Holidays=jp, "
               "AutoSize), %dx%d, %d alternating pairs\n", f->width, f->height, f->pairs);
    printf("  without %.2f ms, with %.2f ms (medians); extra per page %.3f ms (median of the "
           "pairs' differences)\n", f->withoutMs, f->withMs, f->extraMs);
    printf("  alone: reading the notes and names %.3f ms, lettering the cells' texts %.3f ms "
           "(medians)\n", f->readMs, f->letterMs);
    if (csv) {
        fprintf(csv, "width,height,pairs,without_ms,with_ms,extra_ms,read_ms,letter_ms\n");
        fprintf(csv, "%d,%d,%d,%.3f,%.3f,%.3f,%.3f,%.3f\n", f->width, f->height, f->pairs,
                f->withoutMs, f->withMs, f->extraMs, f->readMs, f->letterMs);
    }
}
