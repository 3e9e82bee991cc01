// The holidays as the plug-in sees them, written to a file for the scripts
// that check them on Linux (tests/holidays_compare.py, holidays_list.py).
// usage: holidays_dump jp OUTPUT
//   every Japanese holiday 1948-2099, one a line: "YYYY-MM-DD table" for a
//   day of the holiday table, "YYYY-MM-DD rule" for a day that the
//   substitute or citizens' rule adds;
// usage: holidays_dump list LISTFILE YEAR OUTPUT
//   the list file read by the plug-in's reader: "entries N", then every
//   holiday of YEAR that the list gives, "YYYY-MM-DD".
#include "dates/holidays.h"
#include "dates/calendar_math.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static HolidayList list;

static void WriteJapanese(FILE *out)
{
    for (int year = 1948; year <= 2099; year++) {
        for (int month = 1; month <= 12; month++) {
            DWORD all = JapaneseHolidayMask(year, month), table = JapaneseTableMask(year, month);
            for (int day = 1; day <= MonthLength(year, month); day++) {
                DWORD bit = 1u << (day - 1);
                if (all & bit)
                    fprintf(out, "%04d-%02d-%02d %s\n", year, month, day, (table & bit) ? "table" : "rule");
            }
        }
    }
}

static int WriteList(FILE *out, const char *path, int year)
{
    ClearHolidayList(&list);
    if (!ReadHolidayListFile(&list, path)) {
        fprintf(stderr, "holidays_dump: cannot read %s\n", path);
        return 0;
    }
    fprintf(out, "entries %d\n", list.count);
    for (int month = 1; month <= 12; month++) {
        DWORD mask = MonthHolidayMask(&list, year, month);
        for (int day = 1; day <= 31; day++) {
            if (mask & (1u << (day - 1)))
                fprintf(out, "%04d-%02d-%02d\n", year, month, day);
        }
    }
    return 1;
}

int main(int argc, char **argv)
{
    int japanese = argc == 3 && strcmp(argv[1], "jp") == 0;
    int listed = argc == 5 && strcmp(argv[1], "list") == 0;
    if (!japanese && !listed) {
        fprintf(stderr, "usage: holidays_dump jp OUTPUT | holidays_dump list LISTFILE YEAR OUTPUT\n");
        return 2;
    }
    const char *output = argv[argc - 1];
    FILE *out = fopen(output, "wb");
    if (!out) {
        fprintf(stderr, "holidays_dump: cannot write %s\n", output);
        return 1;
    }
    int ok = 1;
    if (japanese)
        WriteJapanese(out);
    else
        ok = WriteList(out, argv[2], atoi(argv[3]));
    return fclose(out) == 0 && ok ? 0 : 1;
}
