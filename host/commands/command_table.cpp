// The command table. The options each command takes are named in the
// option table (host/cli/option_table.cpp) by the command's bit.
#include "host/commands/command_table.h"

const HostCommand hostCommands[] = {
    {L"apply", ForApply, 1, 2, 1, CommandApply,
     "kvhost apply IN OUT [--dir DIR] [PAGE OPTIONS] [--format F] [--quality N] [--pdf FILE]\n"
     "       kvhost apply --sample OUT [...]",
     "paints the calendar onto the picture IN and writes the page to OUT (never IN)"},
    {L"year", ForYear, 1, 13, 1, CommandYear,
     "kvhost year YEAR PHOTO... --out FOLDER [--dir DIR] [PAGE OPTIONS] [--format F] "
     "[--quality N] [--sheet FILE] [--cover PHOTO] [--pdf FILE] [--overwrite]\n"
     "       kvhost year --from YYYY-MM PHOTO... --out FOLDER [...]",
     "twelve pages, YEAR-01 to YEAR-12 (or twelve months from --from), from one photo or "
     "twelve (one a month)"},
    {L"options", ForOptions, 0, 0, 1, CommandOptions, "kvhost options [--dir DIR]",
     "opens the settings dialog; OK saves kv_calen.dat in the settings folder"},
    {L"settings", ForSettings, 0, 0, 0, CommandSettings,
     "kvhost settings [--dir DIR] [PAGE OPTIONS]",
     "prints the stored settings, one field a line; with page options, as apply would use them"},
    {L"view", ForView, 0, 1, 1, CommandView, "kvhost view [IN] [--dir DIR]",
     "a window to open a picture, apply the calendar, change the options and save"},
    {L"sample", ForSample, 1, 1, 0, CommandSample, "kvhost sample OUT",
     "writes the built-in sample picture (640 x 480)"},
    {L"title", ForTitle, 0, 0, 1, CommandTitle, "kvhost title", "prints the plug-in's title"},
    {L"help", ForHelp, 0, 0, 0, CommandHelp, "kvhost help", "prints this help"},
};
const int hostCommandCount = sizeof hostCommands / sizeof hostCommands[0];

int CommandHelp(Plugin *plugin, const HostArguments *arguments)
{
    PrintHelp(hostCommands, hostCommandCount);
    return 0;
}
