// The shapes of the AutoSize case. Each call gets a fresh copy of the same
// photo, so that no call paints over an earlier page.
#include "bench/shapes_case.h"
#include "bench/photo.h"
#include "bench/timing.h"
#include "settings/settings.h"
#include <stdlib.h>
#include <string.h>

struct Shape {
    const char *label;
    int width, height;
};

static const Shape shapes[] = {
    {"24 MP photo", 6000, 4000},
    {"200 x 65,535", 200, 65535},
    {"20 x 200,000", 20, 200000},
};

static void WriteFolder(const char *folder, int layout)
{
    CreateDirectoryA(folder, NULL);
    CalendarSettings record = {};
    SetDefaultSettings(&record);
    record.layout = layout;
    char path[2 * MAX_PATH];
    snprintf(path, sizeof path, "%skv_calen.dat", folder);
    FILE *file = fopen(path, "wb");
    if (file) {
        fwrite(&record, 1, sizeof record, file);
        fclose(file);
    }
    snprintf(path, sizeof path, "%skv_calen.ini", folder);
    file = fopen(path, "wb");
    if (file) {
        fputs("[Calendar]\r\nAutoSize=1\r\n", file);
        fclose(file);
    }
}

void TimeShapesCase(ShapesFilterProc filterProc, HWND owner, int runs, const char *tempBase,
                    FILE *csv)
{
    char folders[2][MAX_PATH + 32];
    for (int layout = 0; layout < 2; layout++) {
        sprintf(folders[layout], "%skvbench_autosize%d\\", tempBase, layout);
        WriteFolder(folders[layout], layout);
    }
    printf("\nAutoSize by the picture's shape, medians of %d calls in ms\n", runs);
    printf("%-14s %12s %10s %10s\n", "shape", "size", "layout 0", "layout 1");
    if (csv)
        fprintf(csv, "width,height,layout,median_ms\n");
    double *times = (double *)malloc(runs * sizeof(double));
    for (const Shape &shape : shapes) {
        SIZE_T size = BenchDibSize(shape.width, shape.height);
        BYTE *photo = MakeBenchPhoto(shape.width, shape.height);
        BYTE *work = (BYTE *)malloc(size);
        if (!photo || !work || !times) {
            printf("%-14s no memory\n", shape.label);
            free(photo);
            free(work);
            continue;
        }
        double median[2];
        for (int layout = 0; layout < 2; layout++) {
            for (int run = 0; run < runs; run++) {
                memcpy(work, photo, size);
                double start = NowMs();
                filterProc(owner, work, 0, folders[layout]);
                times[run] = NowMs() - start;
            }
            median[layout] = MedianMs(times, runs);
            if (csv)
                fprintf(csv, "%d,%d,%d,%.3f\n", shape.width, shape.height, layout, median[layout]);
        }
        char dims[32];
        sprintf(dims, "%dx%d", shape.width, shape.height);
        printf("%-14s %12s %10.1f %10.1f\n", shape.label, dims, median[0], median[1]);
        free(photo);
        free(work);
    }
    free(times);
}
