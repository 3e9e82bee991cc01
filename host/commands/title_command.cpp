// kvhost title: the plug-in's title as FilterGetTitle gives it, its bytes
// and as text.
#include "host/commands/command_table.h"
#include "host/base/console_text.h"
#include <stdio.h>

int CommandTitle(Plugin *plugin, const HostArguments *arguments)
{
    char title[256] = {};
    int first = -1, second = -1;
    int result = plugin->getTitle(0, title, &first, &second);
    Say(stdout, "title:");
    for (const char *p = title; *p; p++)
        Say(stdout, " %02X", (unsigned char)*p);
    char text[sizeof title * 3];
    AnsiToText(title, text, sizeof text, AnsiWords);
    Say(stdout, "\ntext: %s\nfirst: %d\nsecond: %d\nresult: %d\n", text, first, second, result);
    return 0;
}
