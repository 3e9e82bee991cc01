// The plan window: the cover and the year's pages as small pages to
// arrange by eye, each change written to the plan file at once.
#pragma once
#include "host/cli/command_line.h"

// Opens the window on the plan at planPath (which exists) and runs it until
// it is closed; kvhost's exit status.
int RunPlanWindow(const wchar_t *planPath, const HostArguments *arguments);
