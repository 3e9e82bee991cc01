// The plan window's repaint of one page from a 24 MP photo: the first paint
// (the photo read and reduced once), then the repaints a drag or a zoom
// makes, each from the reduced copy, on A4 landscape at 300 dpi.
#include "bench/plan_repaint.h"
#include "bench/timing.h"
#include "host/commands/plan_window_parts.h"
#include "host/page/paper.h"
#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <vector>

int BenchPlanRepaint(const std::wstring &folder, int runs)
{
    static PlanView view;
    static HostArguments arguments;
    view = PlanView();
    arguments = HostArguments();
    ParsePaper(L"A4", &arguments.page.paperShort, &arguments.page.paperLong);
    char refusal[256];
    FinishPageChoices(&arguments.page, refusal, sizeof refusal);
    view.arguments = &arguments;
    swprintf(view.planPath, MAX_PATH * 2, L"%ls\\bench.plan", folder.c_str());
    view.plan.year = 2027;
    view.plan.firstMonth = 1;
    for (int place = 0; place < 12; place++) {
        wcscpy(view.plan.months[place].photo, L"photo24.jpg");
        view.plan.months[place].zoom = 1;
    }
    view.plan.given[0] = 1;
    char message[1024], directory[MAX_PATH * 2];
    snprintf(directory, sizeof directory, "%ls\\", folder.c_str());
    if (!LoadPlugin(&view.plugin) || !view.plugin.proc ||
        !MakePrivateSettings(directory, &arguments.page, &view.settings, message, sizeof message)) {
        fprintf(stderr, "kvhostbench: the plan window's page cannot be painted\n");
        return 1;
    }
    view.settingsMade = 1;
    view.baseRecord = view.settings.record;
    view.window = CreateOwnerWindow();
    double start = NowMs();
    HGLOBAL page = PaintPlanCell(&view, 1, LargePageSide);
    double first = NowMs() - start;
    std::vector<double> times;
    for (int r = 0; r < runs && page; r++) {
        GlobalFree(page);
        // A drag's step: the focus moves, the page is cut and painted anew.
        SetPageFocusPoint(&view.plan.months[0], 40 + r % 20, 50);
        start = NowMs();
        page = PaintPlanCell(&view, 1, LargePageSide);
        times.push_back(NowMs() - start);
    }
    int ok = page != NULL;
    if (page)
        GlobalFree(page);
    RemovePrivateSettings(&view.settings);
    ForgetReducedPhotos(&view);
    DestroyWindow(view.window);
    UnloadPlugin(&view.plugin);
    if (!ok) {
        fprintf(stderr, "kvhostbench: the plan window's page was not painted\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    printf("%-48s %10.0f\n", "plan window: first paint (read, reduce)", first);
    printf("%-48s %10.0f\n", "plan window: a page repainted (A4, 900 px)", times[times.size() / 2]);
    return 0;
}
