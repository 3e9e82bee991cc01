// kvhost plan FILE: the plan window on a year's plan. A plan that is not
// there yet is made first, from --year or --from and the photos given (none,
// one for every month or twelve) and --cover, each photo named relative to
// the plan's folder when it lies under it.
#include "host/commands/command_table.h"
#include "host/commands/command_messages.h"
#include "host/base/console_text.h"
#include "host/base/paths.h"
#include "host/plan/plan_file.h"
#include "host/plan/plan_window.h"
#include "settings/settings_record.h"
#include <string.h>
#include <wchar.h>

static int Fail(const char *message, const wchar_t *what)
{
    return CommandFail("plan", message, what);
}

// The photo as the plan stores it: the rest of its full path after the
// plan's folder, with forward slashes, when it lies under that folder;
// else its full path. 0 when it does not fit.
static int StoredPhoto(const wchar_t *planPath, const wchar_t *photo, wchar_t *out, int size)
{
    static wchar_t plan[LongPathSize], full[LongPathSize];
    wchar_t *name = NULL;
    DWORD planLength = GetFullPathNameW(planPath, LongPathSize, plan, &name);
    DWORD length = GetFullPathNameW(photo, LongPathSize, full, NULL);
    if (!planLength || planLength >= LongPathSize || !name || !length || length >= LongPathSize)
        return 0;
    size_t folder = (size_t)(name - plan);
    const wchar_t *stored = full;
    if (folder && wcslen(full) > folder && _wcsnicmp(full, plan, folder) == 0) {
        stored = full + folder;
        for (wchar_t *c = full + folder; *c; c++)
            if (*c == L'\\')
                *c = L'/';
    }
    if (wcslen(stored) + 1 > (size_t)size)
        return 0;
    wcscpy(out, stored);
    return 1;
}

// The plan from the command line, written to its file.
static int MakePlan(const HostArguments *arguments, const wchar_t *path)
{
    static YearPlan plan;
    memset(&plan, 0, sizeof plan);
    plan.firstMonth = 1;
    plan.cover.zoom = 1;
    for (PlanPage &page : plan.months)
        page.zoom = 1;
    for (int i = 0; i < arguments->page.changeCount; i++)
        if (arguments->page.changes[i].offset == offsetof(CalendarSettings, year))
            plan.year = arguments->page.changes[i].value;
    if (arguments->from) {
        wchar_t *end = NULL;
        long year = wcstol(arguments->from, &end, 10);
        long month = end && *end == L'-' ? wcstol(end + 1, &end, 10) : 0;
        if (wcslen(arguments->from) != 7 || *end || year < 100 || year + (month > 1) > 2500 ||
            month < 1 || month > 12)
            return Fail("--from takes YYYY-MM, a year from 100 to 2500 and a month 01 to 12",
                        arguments->from);
        plan.year = (int)year;
        plan.firstMonth = (int)month;
    }
    if (!plan.year)
        return Fail("the plan is not there yet: name its year with --year Y or --from YYYY-MM",
                    path);
    const int photoSize = sizeof plan.months[0].photo / sizeof plan.months[0].photo[0];
    for (int i = 1; i < arguments->count; i++) {
        if (!StoredPhoto(path, arguments->positional[i], plan.months[i - 1].photo, photoSize))
            return Fail("the photo's name is too long for a plan", arguments->positional[i]);
        plan.given[i - 1] = 1;
    }
    if (arguments->cover) {
        plan.hasCover = 1;
        if (!StoredPhoto(path, arguments->cover, plan.cover.photo, photoSize))
            return Fail("the cover's name is too long for a plan", arguments->cover);
    }
    char message[2048];
    if (!WritePlanFile(path, &plan, message, sizeof message)) {
        Say(stderr, "kvhost plan: %s\n", message);
        return 2;
    }
    PrintLine("plan: %ls", path);
    return 0;
}

int CommandPlan(Plugin *plugin, const HostArguments *arguments)
{
    const wchar_t *path = arguments->positional[0];
    wchar_t *file = AllocFilePath(path);
    int there = file && IsFile(file), folder = file && IsFolder(file);
    FreePath(file);
    if (folder)
        return Fail("a folder is in the way of the plan", path);
    int given = arguments->count > 1 || arguments->from || arguments->cover;
    for (int i = 0; i < arguments->page.changeCount; i++)
        given |= arguments->page.changes[i].offset == offsetof(CalendarSettings, year);
    if (there && given)
        return Fail("the plan is there already: its year and photos are chosen in it (leave out "
                    "--year, --from, --cover and the photos)", path);
    if (!there && MakePlan(arguments, path))
        return 2;
    return RunPlanWindow(path, arguments);
}
