// `year --plan FILE`: the plan read and handed to year as the command line
// that says the same (YEAR or --from, the twelve photos, --cover,
// --cover-text, each page's focus and caption), with each page's zoom.
#pragma once
#include "host/cli/command_line.h"

// *planned is arguments with the plan's choices in; its texts stay in this
// room's own blocks until the next call. 0 after saying why (a line of the
// plan it cannot read, by its number, or a page without a photo): nothing
// is read but the plan.
int PlannedArguments(const HostArguments *arguments, HostArguments *planned);
