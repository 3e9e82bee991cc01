// Stands in for the plan window until it is built.
#include "host/plan/plan_window.h"
#include "host/base/console_text.h"

int RunPlanWindow(const wchar_t *planPath, const HostArguments *arguments)
{
    Say(stdout, "the plan window is not built\n");
    return 0;
}
