// kvhost --help: the commands' rows, then the option table's lines, the
// general options first and the page options after them.
#include "host/cli/command_line.h"
#include "host/base/console_text.h"
#include "host/cli/option_table.h"
#include "host/pictures/picture_formats.h"
#include "host/page/paper.h"
#include <wchar.h>

void PrintHelp(const HostCommand *commands, int commandCount)
{
    Say(stdout, "kvhost: the calendar plug-in KV_CALEN.dll, outside an image editor.\n\nCommands:\n");
    for (int i = 0; i < commandCount; i++)
        Say(stdout, "  %s\n      %s\n", commands[i].usage, commands[i].help);
    Say(stdout, "\nOptions:\n");
    PrintOptionHelp(0);
    // Where the default is on this system (under Wine, a folder of its prefix).
    wchar_t appData[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH - 16);
    if (length > 0 && length < MAX_PATH - 16) {
        wcscat(appData, L"\\kvhost\\");
        Say(stdout, "  (the settings folder without --dir: %ls)\n", appData);
    }
    Say(stdout, "\nPage options of apply and year (written into a private copy of the settings,\n"
           "never into your own files):\n");
    PrintOptionHelp(1);
    char read[128], written[128];
    ReadFormatNames(read, sizeof read);
    AcceptedImageFormats(written, sizeof written);
    char applyLimit[128], yearLimit[128];
    PageLimitText(MaxApplyPagePixels, applyLimit, sizeof applyLimit);
    PageLimitText(MaxYearPagePixels, yearLimit, sizeof yearLimit);
    Say(stdout, "\nThe largest pages, no side longer than %d pixels:\n  apply %s\n  year  %s\n",
        (int)MaxPageSide, applyLimit, yearLimit);
    Say(stdout, "\nPictures in: %s; out: %s.\n"
           "Names of any length: long paths and \\\\?\\ forms are taken as they are.\n"
           "Exit: 0 done, 1 the page drew nothing, 2 a mistake in the command or a file that\n"
           "cannot be read or written, 3 the plug-in lacks an export, 130 interrupted.\n\n"
           "Examples:\n"
           "  kvhost apply photo.jpg page.png --month 2 --layout 1\n"
           "  kvhost year 2027 photo.jpg --out pages --format jpg --long-side 3000 --sheet sheet.png\n"
           "  kvhost year --from 2027-09 photo.jpg --out pages --format jpg --paper A4 --photo-area "
           "top-half --cover cover.jpg\n"
           "  kvhost settings\n",
           read, written);
}
