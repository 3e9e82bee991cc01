#include "host/commands/command_messages.h"
#include "host/base/console_text.h"
#include "host/commit/cleanup.h"
#include <stdarg.h>
#include <stdio.h>

int CommandFail(const char *command, const char *message, const wchar_t *what)
{
    AwaitInterrupt();   // the failure is the interrupt's: it reports and ends the run
    if (what)
        Say(stderr, "kvhost %s: %s: %ls\n", command, message, what);
    else
        Say(stderr, "kvhost %s: %s\n", command, message);
    return 2;
}

void PrintLine(const char *format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    FormatTextV(line, sizeof line, format, arguments);
    va_end(arguments);
    Say(stdout, "%s\n", line);
}
