// kvhost plan's window: the cover and the twelve months as small pages,
// each painted by the plug-in as `year` paints it; a page chosen shows
// large, where its photo is dragged to move the crop, zoomed with the wheel
// or + and -, changed by Open... or a file dropped, and captioned. Every
// change repaints that page and is written to the plan at once.
#include "host/plan/plan_window.h"
#include "host/commands/plan_window_parts.h"
#include "host/commands/settings_folder.h"
#include "host/base/console_text.h"
#include "host/commit/cleanup.h"
#include "host/pictures/picture_formats.h"
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

// These ids come back in the low word of WM_COMMAND. IdOpen and IdMake are also the commands of
// the accelerator table in RunPlanLoop, so a button and its shortcut reach the same case in
// PlanProc.
enum { IdCaption = 301, IdOpen, IdMake, IdCancel, IdProgress, IdStatus, IdCaptionLabel };

// The single state behind the window procedure, the message loop and the console handler.
// RunPlanWindow clears it at the start and frees what it holds at the end, so one plan window can
// run at a time in a process.
static PlanView view;

// Turns a length meant for 96 dpi into the screen's own pixels, rounded to the nearest: 30 at 144
// dpi gives 45. view.dpi must be set first, which is why TakeSystemLook runs before
// OpenPlanWindow.
static int Scaled(int pixels)
{
    return MulDiv(pixels, view.dpi, 96);
}

static void SetStatus(const wchar_t *text)
{
    SetWindowTextW(view.status, text);
}

static void SetPlanTitle()
{
    wchar_t title[MAX_PATH * 2 + 96], name[64];
    const wchar_t *base = view.planPath;
    // Leaves base just after the last slash of either kind, or at the start of the path when it
    // has none.
    for (const wchar_t *c = view.planPath; *c; c++)
        if (*c == L'\\' || *c == L'/')
            base = c + 1;
    CellName(&view, view.chosen, name, 64);
    swprintf(title, MAX_PATH * 2 + 96, L"kvhost plan - %ls - %ls%ls", base, name,
             view.opened ? L" (large)" : L"");
    SetWindowTextW(view.window, title);
}

static void RepaintSmall(int cell)
{
    // The view owns the painted page as global memory, so the old one is freed before its handle
    // is overwritten. RunPlanWindow frees the last ones.
    if (view.small[cell])
        GlobalFree(view.small[cell]);
    view.small[cell] = PaintPlanCell(&view, cell, Scaled(SmallPageSide));
}

static void RepaintLarge()
{
    if (view.large)
        GlobalFree(view.large);
    // With no page opened the handle becomes NULL, so the memory just freed is not freed a second
    // time later.
    view.large = view.opened ? PaintPlanCell(&view, view.chosen, Scaled(LargePageSide)) : NULL;
}

static void WritePlan()
{
    char message[1024];
    // A successful write also clears whatever the status line said before. After a failure the
    // change stays in view.plan, and the next change tries to write the whole plan again.
    if (WritePlanFile(view.planPath, &view.plan, message, sizeof message)) {
        SetStatus(L"");
        return;
    }
    // The message is UTF-8, which never turns into more wide characters than it has bytes, so
    // equal sizes are enough.
    wchar_t text[1024];
    MultiByteToWideChar(CP_UTF8, 0, message, -1, text, 1024);
    SetStatus(text);
}

// After the chosen page changed: it is the plan's own line now, the months
// left out after it follow it, its pages repaint and the plan is written.
static void PageChanged(int smallToo)
{
    int cell = view.chosen;
    // Cell 0 is the cover and cells 1 to 12 are the months, kept at months[cell - 1]. The cover
    // passes nothing on to the months.
    if (cell > 0) {
        view.plan.given[cell - 1] = 1;
        // Each left-out month copies the one before it, so the change runs down the line until a
        // month with its own entry. With March chosen (cell 3) and June given, places 3 and 4,
        // April and May, take March's photo, focus and zoom, and place 5 stops the loop. Captions
        // are not copied. For December the loop does not run.
        for (int place = cell; place < 12 && !view.plan.given[place]; place++) {
            PlanPage *before = &view.plan.months[place - 1], *page = &view.plan.months[place];
            wcscpy(page->photo, before->photo);
            strcpy(page->focus, before->focus);
            page->zoom = before->zoom;
            if (smallToo)
                RepaintSmall(place + 1);
        }
    }
    // During a drag smallToo is 0: the large page follows the mouse and the plan is still written,
    // while the small pages wait for the button to be released.
    RepaintLarge();
    if (smallToo)
        RepaintSmall(cell);
    WritePlan();
    InvalidateRect(view.window, NULL, FALSE);
}

static void Choose(int cell, int opened)
{
    // Callers may pass a cell outside the grid, and it is held at the nearest end: Left on the
    // cover asks for -1 and stays at 0.
    cell = cell < 0 ? 0 : cell >= PlanCells ? PlanCells - 1 : cell;
    int changed = cell != view.chosen || opened != view.opened;
    view.chosen = cell;
    view.opened = opened;
    if (changed) {
        // A drag belongs to the page it began on; its starting point and focus mean nothing for
        // another page.
        view.dragging = 0;
        RepaintLarge();
        // Setting the text makes the edit control send EN_CHANGE, which runs CaptionTyped at once.
        // view.chosen must already name the new page, so that the text is compared with that
        // page's own caption and nothing is written.
        SetWindowTextW(view.caption, CellPage(&view, cell)->caption);
        SetPlanTitle();
    }
    SetWindowTextW(view.captionLabel, cell == 0 ? L"Cover &text:" : L"&Caption:");
    InvalidateRect(view.window, NULL, FALSE);
}

// A photo for the chosen page: relative to the plan's folder when it lies
// in it, so the plan moves with its photos.
static void TakePhoto(const wchar_t *path)
{
    if (!ImageFormatOf(path)) {
        SetStatus(L"That file is not a picture kvhost reads.");
        return;
    }
    wchar_t full[MAX_PATH * 2], folder[MAX_PATH * 2];
    if (!GetFullPathNameW(path, MAX_PATH * 2, full, NULL))
        return;
    GetFullPathNameW(view.planPath, MAX_PATH * 2, folder, NULL);
    wchar_t *slash = wcsrchr(folder, L'\\');
    size_t length = slash ? (size_t)(slash - folder) + 1 : 0;
    const wchar_t *stored = length && _wcsnicmp(full, folder, length) == 0 ? full + length : full;
    PlanPage *page = CellPage(&view, view.chosen);
    wcsncpy(page->photo, stored, MAX_PATH * 2 - 1);
    // Only a relative path gets forward slashes; a full path stays as Windows wrote it.
    for (wchar_t *c = page->photo; stored != full && *c; c++)
        if (*c == L'\\')
            *c = L'/';
    if (view.chosen == 0)
        view.plan.hasCover = 1;
    PageChanged(1);
}

static void OpenPhoto()
{
    // The dialog reads this buffer as the first file name to show and writes the choice back into
    // it, so it has to start empty.
    wchar_t path[MAX_PATH] = L"", filter[512];
    OpenDialogFilter(filter, 512);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = view.window;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = L"Open a photo for this page";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&dialog))
        TakePhoto(path);
}

static void DropPhoto(HDROP drop)
{
    wchar_t path[MAX_PATH * 2];
    // Index 0 takes the first file of the drop; further files are ignored. DragFinish runs in
    // either case, because it releases the memory of the drop.
    if (DragQueryFileW(drop, 0, path, MAX_PATH * 2))
        TakePhoto(path);
    DragFinish(drop);
}

static void Zoom(int steps)
{
    if (!view.opened || !steps)
        return;
    PlanPage *page = CellPage(&view, view.chosen);
    double before = page->zoom;
    StepZoom(page, steps);
    // StepZoom holds the zoom between 1 and 8, so a step past the end, such as 8 to 8.25 and back
    // to 8, changes nothing and causes no repaint or write.
    if (page->zoom != before)
        PageChanged(1);
}

// The focus moved to the point (x, y) in percent of the photo.
static void MoveFocus(int x, int y, int smallToo)
{
    PlanPage *page = CellPage(&view, view.chosen);
    char before[16];
    strcpy(before, page->focus);
    // Out-of-range points are clamped here, so the arrow keys and Drag need not check their sums.
    // A focus that was an edge is rewritten as a point: the top edge moved one percent down
    // becomes 50%,1%.
    SetPageFocusPoint(page, x, y);
    // The end of a drag passes smallToo and must go through even when the focus text is the same
    // as at the last mouse move, because the small pages have not been repainted since the drag
    // began.
    if (strcmp(before, page->focus) != 0 || smallToo)
        PageChanged(smallToo);
}

// Dragging the photo moves it under the page as a hand would: the crop's
// centre moves the other way by as many of the photo's pixels as the drag
// covers on the page shown.
static void Drag(int x, int y, int done)
{
    double cutW = 0, cutH = 0;
    int photoW = 0, photoH = 0;
    int shownW = view.largeShown.right - view.largeShown.left;
    int shownH = view.largeShown.bottom - view.largeShown.top;
    // Without a shown page the divisions below would be by zero, and without a cut there is no
    // scale to convert by.
    if (!shownW || !shownH || !CellCut(&view, view.chosen, &cutW, &cutH, &photoW, &photoH))
        return;
    // The distance is measured from where the drag began, not from the last move, so rounding to
    // whole percents does not add up. With a cut 2000 photo pixels wide shown 500 wide, 50 pixels
    // to the right are 200 photo pixels; in a photo 4000 wide that is 5 percent, and a focus of 50
    // becomes 45.
    double dx = (x - view.dragFrom.x) * cutW / shownW, dy = (y - view.dragFrom.y) * cutH / shownH;
    // The cast cuts toward zero, so the half takes the sign of the distance to round both
    // directions alike.
    int focusX = view.focusAtDrag[0] - (int)(dx * 100 / photoW + (dx < 0 ? -0.5 : 0.5));
    int focusY = view.focusAtDrag[1] - (int)(dy * 100 / photoH + (dy < 0 ? -0.5 : 0.5));
    MoveFocus(focusX, focusY, done);
}

static void MakeYear()
{
    // F5 still arrives while the button is disabled, so the running year is checked here as well.
    if (view.maker)
        return;
    // The pages go to --out, else to a folder beside the plan named after it.
    wchar_t out[MAX_PATH * 2];
    if (view.arguments->out) {
        wcsncpy(out, view.arguments->out, MAX_PATH * 2 - 1);
        out[MAX_PATH * 2 - 1] = 0;
    } else {
        wcscpy(out, view.planPath);
        wchar_t *dot = wcsrchr(out, L'.');
        wchar_t *slash = wcsrchr(out, L'\\');
        // A dot counts as an extension only after the last backslash; otherwise a dot in a
        // folder's name would cut the path there. C:\plans\2025.txt gives C:\plans\2025 pages.
        if (dot && (!slash || dot > slash))
            *dot = 0;
        wcscat(out, L" pages");
    }
    // One step for each month. The bar is reset before the start, and the PlanPageDone messages
    // then move it.
    SendMessageW(view.progress, PBM_SETRANGE32, 0, 12);
    SendMessageW(view.progress, PBM_SETPOS, 0, 0);
    if (!StartMakingYear(&view, out, view.arguments->pdf)) {
        SetStatus(L"The year cannot be started.");
        return;
    }
    static wchar_t status[MAX_PATH * 2 + 32];
    swprintf(status, MAX_PATH * 2 + 32, L"Making the year in %ls...", out);
    SetStatus(status);
    EnableWindow(view.make, FALSE);
    ShowWindow(view.progress, SW_SHOW);
    ShowWindow(view.cancel, SW_SHOW);
}

static void YearMade(int status)
{
    // This joins the watching thread, closes the handles and clears view.maker. It comes first
    // because MakeYear, WM_CLOSE and the console handler all take a set view.maker to mean that a
    // year is still running.
    EndMakingYear(&view);
    // The window was closed while the year ran, and WM_CLOSE put the closing off until this
    // moment.
    if (view.closeWanted) {
        DestroyWindow(view.window);
        return;
    }
    EnableWindow(view.make, TRUE);
    ShowWindow(view.cancel, SW_HIDE);
    if (status == 0)
        SendMessageW(view.progress, PBM_SETPOS, 12, 0);
    SetStatus(status == 0                 ? L"The year is made."
              : status == InterruptedExit ? L"The year was not made: cancelled, nothing was replaced."
                                          : L"The year was not made; nothing was replaced (the console says why).");
}

static void LayOut()
{
    RECT client;
    GetClientRect(view.window, &client);
    // The controls stand in one row from left to right in a bar 30 units high, and the status text
    // takes what is left; at 96 dpi it starts at 788. PictureArea and WM_ERASEBKGND use the same
    // 30, so the three must change together.
    int bar = Scaled(30), gap = Scaled(6), top = client.bottom - bar + Scaled(3);
    int high = Scaled(23), x = gap;
    MoveWindow(view.captionLabel, x, top + Scaled(4), Scaled(70), high, TRUE);
    x += Scaled(72);
    MoveWindow(view.caption, x, top, Scaled(260), high, TRUE);
    x += Scaled(260) + gap;
    MoveWindow(view.open, x, top, Scaled(80), high, TRUE);
    x += Scaled(80) + gap;
    MoveWindow(view.make, x, top, Scaled(150), high, TRUE);
    x += Scaled(150) + gap;
    MoveWindow(view.progress, x, top, Scaled(120), high, TRUE);
    x += Scaled(120) + gap;
    MoveWindow(view.cancel, x, top, Scaled(70), high, TRUE);
    x += Scaled(70) + gap;
    MoveWindow(view.status, x, top + Scaled(4), client.right - x - gap, high, TRUE);
    InvalidateRect(view.window, NULL, FALSE);
}

static void PictureArea(RECT *area)
{
    GetClientRect(view.window, area);
    area->bottom -= Scaled(30);
    // Keeps the area at least one pixel high when the window is lower than its bar.
    if (area->bottom < 1)
        area->bottom = 1;
}

static void Click(int x, int y)
{
    // Takes the keyboard from the caption or a button, so the arrow keys work on the pages after a
    // click.
    SetFocus(view.window);
    if (view.opened) {
        POINT at = {x, y};
        if (!PtInRect(&view.largeShown, at))
            return;
        // The focus at the start is kept because Drag works out each position from it. The capture
        // keeps mouse messages coming when the pointer leaves the window, including the release
        // that ends the drag.
        view.dragging = 1;
        view.dragFrom = at;
        PageFocusPoint(CellPage(&view, view.chosen), &view.focusAtDrag[0], &view.focusAtDrag[1]);
        SetCapture(view.window);
        return;
    }
    RECT area;
    PictureArea(&area);
    for (int cell = 0; cell < PlanCells; cell++) {
        RECT box;
        CellBox(cell, area.right, area.bottom, &box);
        POINT at = {x, y};
        if (PtInRect(&box, at))
            Choose(cell, 1);
    }
}

// Keys for the window and its buttons; 1 when the key was the window's.
static int PlanKey(WPARAM key)
{
    int control = GetKeyState(VK_CONTROL) < 0;
    // Ctrl+C means cancel only while a year is being made. In the caption it stays the usual copy,
    // since CaptionKey does not take it.
    if (control && key == 'C' && view.maker)
        return CancelMakingYear(&view), 1;
    if (control && key == 'O')
        return OpenPhoto(), 1;
    if (key == VK_TAB)
        return SetFocus(view.caption), SendMessageW(view.caption, EM_SETSEL, 0, -1), 1;
    if (view.opened) {
        int x = 0, y = 0;
        // Read before the switch because the arrow keys move the focus one percent from where it
        // is now. For a page without a readable focus that is the centre, 50 and 50.
        PageFocusPoint(CellPage(&view, view.chosen), &x, &y);
        switch (key) {
        case VK_ESCAPE: Choose(view.chosen, 0); return 1;
        case VK_ADD: case VK_OEM_PLUS: Zoom(1); return 1;
        case VK_SUBTRACT: case VK_OEM_MINUS: Zoom(-1); return 1;
        case VK_LEFT: MoveFocus(x - 1, y, 1); return 1;
        case VK_RIGHT: MoveFocus(x + 1, y, 1); return 1;
        case VK_UP: MoveFocus(x, y - 1, 1); return 1;
        case VK_DOWN: MoveFocus(x, y + 1, 1); return 1;
        case VK_PRIOR: Choose(view.chosen - 1, 1); return 1;
        case VK_NEXT: Choose(view.chosen + 1, 1); return 1;
        }
        return 0;
    }
    switch (key) {
    case VK_LEFT: Choose(view.chosen - 1, 0); return 1;
    case VK_RIGHT: Choose(view.chosen + 1, 0); return 1;
    case VK_UP: Choose(view.chosen - PlanColumns, 0); return 1;
    case VK_DOWN: Choose(view.chosen + PlanColumns, 0); return 1;
    case VK_HOME: Choose(0, 0); return 1;
    case VK_END: Choose(PlanCells - 1, 0); return 1;
    case VK_RETURN: Choose(view.chosen, 1); return 1;
    }
    return 0;
}

// Keys typed in the caption: Esc and Enter hand the keyboard back (Esc
// back to the grid too), Tab as well.
static int CaptionKey(WPARAM key)
{
    if (key == VK_ESCAPE) {
        SetFocus(view.window);
        Choose(view.chosen, 0);
        return 1;
    }
    // Reporting the key as taken keeps it from being translated into a character, so the one-line
    // edit control never sees the Enter or Tab.
    if (key == VK_RETURN || key == VK_TAB)
        return SetFocus(view.window), 1;
    return 0;
}

static void CaptionTyped()
{
    PlanPage *page = CellPage(&view, view.chosen);
    wchar_t text[PlanTextSize];
    GetWindowTextW(view.caption, text, PlanTextSize);
    // Choose also sets this text, and the resulting EN_CHANGE ends here. Without the test, merely
    // moving to a left-out month would turn it into a line of its own.
    if (wcscmp(text, page->caption) == 0)
        return;
    wcscpy(page->caption, text);
    // Typing a caption for a left-out month makes it the plan's own line, with the photo, focus
    // and zoom it had taken from the month before.
    PageChanged(1);
}

static LRESULT CALLBACK PlanProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IdCaption:
            if (HIWORD(wParam) == EN_CHANGE)
                CaptionTyped();
            break;
        case IdOpen: OpenPhoto(); break;
        case IdMake: MakeYear(); break;
        case IdCancel: CancelMakingYear(&view); break;
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        PictureArea(&area);
        PaintPlanWindow(&view, dc, &area, Scaled(8), Scaled(20));
        EndPaint(window, &paint);
        return 0;
    }
    // Only the control bar is filled; the area above belongs to WM_PAINT. The class has no brush,
    // and returning 1 reports the erasing as done.
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        client.top = client.bottom - Scaled(30);
        FillRect((HDC)wParam, &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_SIZE: LayOut(); return 0;
    case WM_KEYDOWN:
        if (!PlanKey(wParam))
            break;
        return 0;
    // The casts keep the sign: with the mouse captured, a point 5 pixels left of the window
    // arrives as 65531 in the low word and must be read as -5.
    case WM_LBUTTONDOWN: Click((short)LOWORD(lParam), (short)HIWORD(lParam)); return 0;
    case WM_MOUSEMOVE:
        if (view.dragging)
            Drag((short)LOWORD(lParam), (short)HIWORD(lParam), 0);
        return 0;
    case WM_LBUTTONUP:
        if (view.dragging) {
            // The flag is cleared before the last Drag, which passes done as 1 so that the small
            // pages catch up.
            view.dragging = 0;
            ReleaseCapture();
            Drag((short)LOWORD(lParam), (short)HIWORD(lParam), 1);
        }
        return 0;
    // One notch is 120 and gives one step. The division drops the remainder, so a delta of 40
    // gives 0 steps and Zoom returns.
    case WM_MOUSEWHEEL: Zoom(GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA); return 0;
    case WM_DROPFILES: DropPhoto((HDROP)wParam); return 0;
    case WM_SETFOCUS: case WM_KILLFOCUS: InvalidateRect(window, NULL, FALSE); return 0;
    case PlanPageDone:
        SendMessageW(view.progress, PBM_SETPOS, wParam, 0);
        // A cancel asked for before the year's console could be joined is tried again here, as
        // each page is reported.
        if (view.cancelWanted)
            CancelMakingYear(&view);
        return 0;
    case PlanYearMade: YearMade((int)wParam); return 0;
    case WM_CLOSE:
        if (view.maker) {
            // The year takes back its files before the window goes.
            view.closeWanted = 1;
            CancelMakingYear(&view);
            return 0;
        }
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static HWND Control(const wchar_t *kind, const wchar_t *text, DWORD style, int id)
{
    // The position and size are placeholders until LayOut sets them. For a child window the menu
    // argument carries its id.
    HWND control = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10,
                                   view.window, (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
    SendMessageW(control, WM_SETFONT, (WPARAM)view.font, 0);
    return control;
}

// The system's look: DPI aware as the viewer, the message font scaled.
static void TakeSystemLook()
{
    // Looked up at run time because user32.dll may lack the function. The call has to come before
    // the dpi is read and the window is made; a process that is not DPI aware is told 96 whatever
    // the screen's setting.
    typedef BOOL(WINAPI * DpiAware)();
    DpiAware aware = (DpiAware)(void *)GetProcAddress(GetModuleHandleW(L"user32.dll"),
                                                       "SetProcessDPIAware");
    if (aware)
        aware();
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    HDC screen = GetDC(NULL);
    view.dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        view.font = CreateFontIndirectW(&metrics.lfMessageFont);
}

static int OpenPlanWindow()
{
    HINSTANCE instance = GetModuleHandleW(NULL);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PlanProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hbrBackground = NULL;
    windowClass.lpszClassName = L"KvHostPlan";
    RegisterClassW(&windowClass);
    view.window = CreateWindowExW(WS_EX_ACCEPTFILES, L"KvHostPlan", L"kvhost plan",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, Scaled(1100),
                                  Scaled(760), NULL, NULL, instance, NULL);
    if (!view.window)
        return 0;
    view.captionLabel = Control(L"STATIC", L"&Caption:", 0, IdCaptionLabel);
    view.caption = Control(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, IdCaption);
    // Leaves room for the terminating zero in CaptionTyped's buffer.
    SendMessageW(view.caption, EM_LIMITTEXT, PlanTextSize - 1, 0);
    view.open = Control(L"BUTTON", L"&Open...", WS_TABSTOP | BS_PUSHBUTTON, IdOpen);
    view.make = Control(L"BUTTON", L"&Make the year... (F5)", WS_TABSTOP | BS_PUSHBUTTON, IdMake);
    view.progress = Control(PROGRESS_CLASSW, L"", 0, IdProgress);
    view.cancel = Control(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, IdCancel);
    view.status = Control(L"STATIC", L"", SS_LEFTNOWORDWRAP, IdStatus);
    ShowWindow(view.progress, SW_HIDE);
    ShowWindow(view.cancel, SW_HIDE);
    DragAcceptFiles(view.window, TRUE);
    LayOut();
    return 1;
}

// Ctrl+C at the console while a year is being made: the year is stopped
// first (it takes back its files), then kvhost's own handler ends this one.
static BOOL WINAPI OnPlanInterrupt(DWORD event)
{
    // Windows calls this on a thread of its own, so it posts WM_CLOSE and leaves the cancelling to
    // the window's thread, then waits until YearMade has cleared view.maker. The wait ends after
    // 30 seconds at most, and the unsigned subtraction stays right when the tick count wraps.
    if (view.maker && view.window) {
        PostMessageW(view.window, WM_CLOSE, 0, 0);
        for (DWORD start = GetTickCount(); view.maker && GetTickCount() - start < 30000;)
            Sleep(20);
    }
    return FALSE;
}

static int RunPlanLoop()
{
    for (int cell = 0; cell < PlanCells; cell++)
        RepaintSmall(cell);
    Choose(1, 0);
    SetPlanTitle();
    ShowWindow(view.window, SW_SHOW);
    SetFocus(view.window);
    ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'O', IdOpen}, {FVIRTKEY, VK_F5, IdMake}};
    HACCEL accelerators = CreateAcceleratorTableW(keys, 2);
    SetConsoleCtrlHandler(OnPlanInterrupt, TRUE);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        // The caption keeps its own keys but Esc, Enter and Tab; the
        // buttons hand theirs to the window, so the keyboard reaches all.
        if (message.message == WM_KEYDOWN) {
            // Space and Enter are left to a focused button, which is pressed by them. Keys for the
            // window itself take the 0 here and reach PlanKey through WM_KEYDOWN.
            int taken = message.hwnd == view.caption ? CaptionKey(message.wParam)
                        : message.hwnd != view.window && IsChild(view.window, message.hwnd) &&
                                  message.wParam != VK_SPACE && message.wParam != VK_RETURN
                            ? PlanKey(message.wParam)
                            : 0;
            if (taken)
                continue;
        }
        // The caption is left out, so F5 and Ctrl+O do nothing while text is being typed there.
        if (message.hwnd != view.caption && TranslateAcceleratorW(view.window, accelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    SetConsoleCtrlHandler(OnPlanInterrupt, FALSE);
    DestroyAcceleratorTable(accelerators);
    return 0;
}

int RunPlanWindow(const wchar_t *planPath, const HostArguments *arguments)
{
    view = PlanView();
    view.arguments = arguments;
    view.chosen = 1;
    char message[1024], userDirectory[HostPathSize];
    const char *why = NULL;
    // The path is made full once, so later writes and the year's command line do not depend on the
    // current folder, which the open dialog can change.
    if (!GetFullPathNameW(planPath, MAX_PATH * 2, view.planPath, NULL) ||
        !ReadPlanFile(view.planPath, &view.plan, message, sizeof message)) {
        Say(stderr, "kvhost plan: %s\n", why ? why : message);
        return 2;
    }
    if (!SettingsDirectory(arguments->dir, userDirectory, sizeof userDirectory, &why)) {
        Say(stderr, "kvhost plan: %s: %ls\n", why, arguments->dir ? arguments->dir : L"");
        return 2;
    }
    if (!LoadPlugin(&view.plugin) || !view.plugin.proc) {
        Say(stderr, "kvhost plan: the plug-in cannot be loaded\n");
        return 2;
    }
    // Stays 2 unless the message loop ran to its end, so a failure to make the settings or the
    // window is reported to the caller.
    int status = 2;
    if (!MakePrivateSettings(userDirectory, &arguments->page, &view.settings, message,
                             sizeof message)) {
        Say(stderr, "kvhost plan: %s\n", message);
    } else {
        view.settingsMade = 1;
        view.baseRecord = view.settings.record;
        TakeSystemLook();
        if (OpenPlanWindow())
            status = RunPlanLoop();
        else
            Say(stderr, "kvhost plan: the window cannot be opened\n");
        // Reached whether or not the window opened, so the private settings do not outlive the
        // run.
        RemovePrivateSettings(&view.settings);
        ForgetRemembered();
    }
    for (HGLOBAL &page : view.small)
        if (page)
            GlobalFree(page);
    if (view.large)
        GlobalFree(view.large);
    ForgetReducedPhotos(&view);
    if (view.font)
        DeleteObject(view.font);
    UnloadPlugin(&view.plugin);
    return status;
}
