// kvhost --help: the commands' rows, then the option table's lines, the
// general options first and the page options after them, then each
// command's examples. `kvhost help COMMAND` is the same for one command:
// its usage, the options its bit takes and all its examples.
#include "host/cli/command_line.h"
#include "host/base/console_text.h"
#include "host/cli/option_table.h"
#include "host/pictures/picture_formats.h"
#include "host/page/paper.h"
#include <wchar.h>

// Where the default is on this system (under Wine, a folder of its prefix).
static void PrintDefaultFolder()
{
    wchar_t appData[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH - 16);
    if (length > 0 && length < MAX_PATH - 16) {
        wcscat(appData, L"\\kvhost\\");
        Say(stdout, "  (the settings folder without --dir: %ls)\n", appData);
    }
}

// Each line of examples, indented.
static void PrintExamples(const char *examples)
{
    for (const char *line = examples; line && *line;) {
        const char *end = line;
        while (*end && *end != '\n')
            end++;
        Say(stdout, "  %.*s\n", (int)(end - line), line);
        line = *end ? end + 1 : end;
    }
}

void PrintHelp(const HostCommand *commands, int commandCount)
{
    Say(stdout, "kvhost: the calendar plug-in KV_CALEN.dll, outside an image editor.\n\nCommands:\n");
    for (int i = 0; i < commandCount; i++)
        Say(stdout, "  %s\n      %s\n", commands[i].usage, commands[i].help);
    Say(stdout, "\nOptions:\n");
    PrintOptionHelp(0, ~0u);
    PrintDefaultFolder();
    Say(stdout, "\nPage options of apply and year (written into a private copy of the settings,\n"
           "never into your own files):\n");
    PrintOptionHelp(1, ~0u);
    char read[128], written[128];
    ReadFormatNames(read, sizeof read);
    AcceptedImageFormats(written, sizeof written);
    char applyLimit[128], yearLimit[128];
    PageLimitText(MaxApplyPagePixels, applyLimit, sizeof applyLimit);
    PageLimitText(MaxYearPagePixels, yearLimit, sizeof yearLimit);
    Say(stdout, "\nThe largest pages, no side longer than %d pixels:\n  apply %s\n  year  %s\n",
        (int)MaxPageSide, applyLimit, yearLimit);
    Say(stdout, "\nPictures in: %s (WebP, HEIC and AVIF through scripts/kvhost on Linux); out: %s.\n"
           "Names of any length: long paths and \\\\?\\ forms are taken as they are.\n"
           "Exit: 0 done, 1 the page drew nothing, 2 a mistake in the command or a file that\n"
           "cannot be read or written, 3 the plug-in lacks an export, 130 interrupted.\n\n"
           "Examples:\n",
           read, written);
    for (int i = 0; i < commandCount; i++)
        PrintExamples(commands[i].examples);
}

// Whether the command takes any option of the general or the page ones.
static int HasOptions(unsigned bit, int page)
{
    for (int i = 0; i < hostOptionCount; i++)
        if (hostOptions[i].page == page && (hostOptions[i].commands & ~hostOptions[i].refusedBy & bit))
            return 1;
    return 0;
}

void PrintCommandHelp(const HostCommand *command)
{
    Say(stdout, "usage: %s\n\n%s\n", command->usage, command->help);
    int negated = 0;
    const HostOption *dir = FindOption(L"--dir", &negated);
    if (HasOptions(command->bit, 0)) {
        Say(stdout, "\nOptions:\n");
        PrintOptionHelp(0, command->bit);
        if (dir && (dir->commands & command->bit))
            PrintDefaultFolder();
    }
    if (HasOptions(command->bit, 1)) {
        Say(stdout, "\nPage options (written into a private copy of the settings, never into "
                    "your own files):\n");
        PrintOptionHelp(1, command->bit);
    }
    if (command->examples || command->moreExamples) {
        Say(stdout, "\nExamples:\n");
        PrintExamples(command->examples);
        PrintExamples(command->moreExamples);
    }
}
