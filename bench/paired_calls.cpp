#include "bench/paired_calls.h"
#include "bench/photo.h"
#include "bench/timing.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void WriteBenchFile(const char *folder, const char *name, const void *bytes, size_t size)
{
    char path[MAX_PATH + 64];
    strcpy(path, folder);
    strcat(path, name);
    FILE *file = fopen(path, "wb");
    if (!file)
        return;
    fwrite(bytes, 1, size, file);
    fclose(file);
}

static double TimedCall(ExtrasFilterProc filterProc, HWND owner, BYTE *work, const BYTE *photo,
                        SIZE_T size, const char *folder)
{
    memcpy(work, photo, size);
    double start = NowMs();
    filterProc(owner, work, 0, folder);
    return NowMs() - start;
}

int TimePairedCalls(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                    const char *without, const char *with, PairedTimes *times)
{
    memset(times, 0, sizeof *times);
    SIZE_T size = BenchDibSize(width, height);
    BYTE *photo = MakeBenchPhoto(width, height);
    BYTE *work = (BYTE *)malloc(size);
    double *a = (double *)malloc(3 * pairs * sizeof(double)), *b = a + pairs, *d = b + pairs;
    int ok = photo && work && a;
    if (ok) {
        TimedCall(filterProc, owner, work, photo, size, without);  // warm-up, both
        TimedCall(filterProc, owner, work, photo, size, with);
        for (int i = 0; i < pairs; i++) {
            if (i % 2) {
                b[i] = TimedCall(filterProc, owner, work, photo, size, with);
                a[i] = TimedCall(filterProc, owner, work, photo, size, without);
            } else {
                a[i] = TimedCall(filterProc, owner, work, photo, size, without);
                b[i] = TimedCall(filterProc, owner, work, photo, size, with);
            }
            d[i] = b[i] - a[i];
        }
        times->withoutMs = MedianMs(a, pairs);
        times->withMs = MedianMs(b, pairs);
        times->extraMs = MedianMs(d, pairs);
    }
    free(a);
    free(work);
    free(photo);
    return ok;
}

int TimeFolderPair(ExtrasFilterProc filterProc, HWND owner, int width, int height, int pairs,
                   const char *tempBase, const char *withoutName, const char *withName,
                   FillBenchFolders fill, char *without, char *with, PairedTimes *times)
{
    sprintf(without, "%s%s\\", tempBase, withoutName);
    sprintf(with, "%s%s\\", tempBase, withName);
    CreateDirectoryA(without, NULL);
    CreateDirectoryA(with, NULL);
    fill(without, with);
    return TimePairedCalls(filterProc, owner, width, height, pairs, without, with, times);
}
