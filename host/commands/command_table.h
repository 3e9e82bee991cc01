// kvhost's commands: each one's row (its name, its arguments, whether it
// needs the plug-in, its handler, usage and help) and the handlers.
#pragma once
#include "host/cli/command_line.h"

extern const HostCommand hostCommands[];
extern const int hostCommandCount;

int CommandApply(Plugin *plugin, const HostArguments *arguments);
int CommandYear(Plugin *plugin, const HostArguments *arguments);
int CommandPlan(Plugin *plugin, const HostArguments *arguments);
int CommandOptions(Plugin *plugin, const HostArguments *arguments);
int CommandSettings(Plugin *plugin, const HostArguments *arguments);
int CommandView(Plugin *plugin, const HostArguments *arguments);
int CommandSample(Plugin *plugin, const HostArguments *arguments);
int CommandTitle(Plugin *plugin, const HostArguments *arguments);
int CommandHelp(Plugin *plugin, const HostArguments *arguments);
int CommandVersion(Plugin *plugin, const HostArguments *arguments);
