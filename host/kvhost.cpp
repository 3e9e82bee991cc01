// kvhost: a host for trying and testing the plug-in from the command line,
// and for making calendar pages without an image editor. The commands and
// options are tables (host/commands/command_table.cpp,
// host/cli/option_table.cpp); `kvhost --help` prints them. Every argument
// is checked before any file is read or written, and no command writes any
// file but the output it was given (a mistake gives the usage and exit 2).
#include "host/base/console_text.h"
#include "host/commit/cleanup.h"
#include "host/cli/command_line.h"
#include "host/cli/option_table.h"
#include "host/commands/auto_holidays.h"
#include "host/commands/command_table.h"
#include "host/pictures/phone_pictures.h"
#include "host/plugin/plugin.h"
#include <objbase.h>
#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t **argv)
{
    // For scripts/kvhost, which maps the paths among the values; not in --help.
    if (argc == 2 && wcscmp(argv[1], L"--list-options") == 0) {
        ListOptions();
        return 0;
    }
    // Likewise the phone pictures it turns into PNG first.
    if (argc == 2 && wcscmp(argv[1], L"--list-formats") == 0) {
        ListPhonePictures();
        return 0;
    }
    static CommandLine line;
    // For scripts/kvhost too: which holiday list the command line's auto
    // needs made; a line refused here is refused again by the run itself.
    if (argc >= 2 && wcscmp(argv[1], L"--holiday-plan") == 0) {
        if (ParseCommandLine(hostCommands, hostCommandCount, argc - 1, argv + 1, &line) == LineRuns)
            PrintHolidayPlan(&line.arguments, line.command->bit);
        return 0;
    }
    switch (ParseCommandLine(hostCommands, hostCommandCount, argc, argv, &line)) {
    case LineHelp:
        if (!line.command)
            return CommandHelp(NULL, &line.arguments);
        PrintCommandHelp(line.command);
        return 0;
    case LineRefused:
        Say(stderr, "%s", line.refusal);
        return UsageExit;
    }
    InstallInterruptHandler();
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    Plugin plugin = {};
    if (line.command->needsPlugin && (!LoadPlugin(&plugin) || !plugin.getTitle)) {
        Say(stderr, "kvhost: cannot load KV_CALEN.dll beside kvhost.exe\n");
        CoUninitialize();
        return 2;
    }
    int status = line.command->run(&plugin, &line.arguments);
    AwaitInterrupt();   // an interrupt under way ends the process with its own exit code
    UnloadPlugin(&plugin);
    CoUninitialize();
    return status;
}
