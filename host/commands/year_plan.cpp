// The plan as year's own choices, so that a planned year goes through every
// rule and step of one given by its flags.
#include "host/commands/year_plan.h"
#include "host/commands/command_messages.h"
#include "host/base/console_text.h"
#include "host/plan/plan_file.h"
#include <string.h>
#include <wchar.h>

enum { LongPlanPath = 4096 };

int PlannedArguments(const HostArguments *arguments, HostArguments *planned)
{
    static YearPlan plan;
    static wchar_t photos[13][LongPlanPath];
    static wchar_t yearText[16];
    char message[2048];
    if (!ReadPlanFile(arguments->plan, &plan, message, sizeof message)) {
        Say(stderr, "kvhost year: %s\n", message);
        return 0;
    }
    *planned = *arguments;
    planned->plan = NULL;
    planned->count = 0;
    if (plan.firstMonth > 1) {
        swprintf(yearText, 16, L"%04d-%02d", plan.year, plan.firstMonth);
        planned->from = yearText;
    } else {
        swprintf(yearText, 16, L"%d", plan.year);
        planned->positional[planned->count++] = yearText;
    }
    PageChoices *page = &planned->page;
    for (int place = 0; place < 12; place++) {
        if (!PlanPhotoPath(arguments->plan, &plan, place, photos[place], LongPlanPath)) {
            FormatText(message, sizeof message, "page %02d has no photo: give the plan a line "
                       "\"%02d PHOTO\" (or one before it)", place + 1, place + 1);
            return CommandFail("year", message, arguments->plan), 0;
        }
        planned->positional[planned->count++] = photos[place];
        const PlanPage *month = &plan.months[place];
        if (month->focus[0])
            strcpy(page->focus[place + 1], month->focus);
        page->zoom[place + 1] = month->zoom;
        if (month->caption[0])
            page->captions[place + 1] = month->caption;
    }
    if (plan.hasCover) {
        if (!PlanPhotoPath(arguments->plan, &plan, -1, photos[12], LongPlanPath))
            return CommandFail("year", "the cover's photo cannot be named", arguments->plan), 0;
        planned->cover = photos[12];
        planned->coverText = plan.cover.caption[0] ? plan.cover.caption : NULL;
        if (plan.cover.focus[0])
            strcpy(page->focus[CoverPlace], plan.cover.focus);
        page->zoom[CoverPlace] = plan.cover.zoom;
    }
    return 1;
}
