// kvhost view: a small window in which to try the plug-in the way an editor
// uses it: a picture scaled to fit, and a menu to open a picture, apply the
// calendar, change the options and save the page.
#include "host/pictures/image_io.h"
#include "host/base/console_text.h"
#include "host/commands/command_table.h"
#include "host/base/paths.h"
#include "host/commands/settings_folder.h"
#include "host/commands/settings_stamp.h"
#include "host/pictures/sample.h"
#include "host/pictures/scale.h"
#include "host/commit/output.h"
#include "host/pictures/photo_details.h"
#include "host/commit/cleanup.h"
#include "raster/dib.h"
#include <commdlg.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum {
    IdOpen = 101, IdSaveAs, IdExit, IdApply = 201, IdOptions,
};

// The window's state: the picture as opened, the page shown (the picture
// itself until the calendar is applied), and where settings live.
struct ViewState {
    Plugin *plugin;
    HGLOBAL original;
    HGLOBAL shown;
    int pageShown;
    char directory[MAX_PATH * 2];
    wchar_t name[MAX_PATH];
    PhotoDetails details;   // the photo's, kept by a page saved from it
};

static ViewState view;

// The shown picture scaled down for the window at its size, kept between
// paints and forgotten whenever another picture is shown.
struct ScaledView {
    int width, height;
    HGLOBAL scaled;
};

static ScaledView scaledView;

static void ForgetScaledView()
{
    if (scaledView.scaled)
        GlobalFree(scaledView.scaled);
    scaledView = ScaledView();
}

static void SetTitle(HWND window)
{
    wchar_t title[MAX_PATH + 64];
    swprintf(title, MAX_PATH + 64, L"kvhost - %ls%ls", view.name,
             view.pageShown ? L" (calendar)" : L"");
    SetWindowTextW(window, title);
}

// path: the picture's file, or null for the sample.
static void ShowPicture(HWND window, HGLOBAL picture, const wchar_t *name, const wchar_t *path)
{
    FreePhotoDetails(&view.details);
    if (path)
        ReadPhotoDetails(path, &view.details);   // without memory: a page without them
    if (view.original)
        GlobalFree(view.original);
    if (view.shown)
        GlobalFree(view.shown);
    ForgetScaledView();
    view.original = picture;
    view.shown = CopyGlobal(picture);
    view.pageShown = 0;
    const wchar_t *base = wcsrchr(name, L'\\');
    wcsncpy(view.name, base ? base + 1 : name, MAX_PATH - 1);
    SetTitle(window);
    InvalidateRect(window, NULL, TRUE);
}

// The page is always painted from the picture as opened, so applying twice
// or after new options gives the page of the current settings.
static void ApplyCalendar(HWND window)
{
    if (!view.plugin->proc || !view.original)
        return;
    HGLOBAL page = CopyGlobal(view.original);
    if (!page)
        return;
    view.plugin->proc(window, (BYTE *)GlobalLock(page), 0, view.directory);
    GlobalUnlock(page);
    GlobalFree(view.shown);
    ForgetScaledView();
    view.shown = page;
    view.pageShown = 1;
    SetTitle(window);
    InvalidateRect(window, NULL, TRUE);
}

// The options export always answers 1; OK is told by the settings file
// having been written.
static void ChangeOptions(HWND window)
{
    if (!view.plugin->option)
        return;
    SettingsStamp before;
    int had = TakeSettingsStamp(view.directory, &before);
    view.plugin->option(window, view.directory);
    if (SettingsSaved(view.directory, had ? &before : NULL) && view.pageShown)
        ApplyCalendar(window);
}

static void OpenPicture(HWND window)
{
    wchar_t path[MAX_PATH] = L"", filter[512];
    OpenDialogFilter(filter, 512);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog))
        return;
    HGLOBAL picture = ReadImageFile(path);
    if (!picture) {
        MessageBoxW(window, L"This picture cannot be read.", L"kvhost", MB_ICONWARNING);
        return;
    }
    ShowPicture(window, picture, path, path);
}

static void SavePicture(HWND window)
{
    wchar_t path[MAX_PATH], filter[512];
    const wchar_t *extension = NULL;
    SaveDialogFilter(filter, 512, &extension);
    swprintf(path, MAX_PATH, L"calendar.%ls", extension);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = filter;
    dialog.lpstrDefExt = extension;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!view.shown || !GetSaveFileNameW(&dialog))
        return;
    // As every output: whole under the name, or the earlier file as it was.
    OutputFile output;
    char message[1024];
    int format = ImageFormatOf(path);
    int opened = OpenOutput(&output, path);
    output.details = &view.details;
    int written = opened && format &&
                  WriteOutputFile(&output, (BYTE *)GlobalLock(view.shown), format, DefaultQuality, 0);
    GlobalUnlock(view.shown);
    if (written) {
        ForgetRemembered();
    } else {
        CleanUpRemembered();
        SystemReason(format ? output.error : ERROR_INVALID_NAME, message, sizeof message);
        wchar_t text[1200];
        wcscpy(text, L"The picture cannot be saved there.\n\n");
        int used = (int)wcslen(text);
        MultiByteToWideChar(CP_UTF8, 0, message, -1, text + used, 1200 - used);
        MessageBoxW(window, text, L"kvhost", MB_ICONWARNING);
    }
    CloseOutput(&output);
}

// Lines a pixel wide survive the reduction only by area averaging: GDI's
// stretching under Wine drops rows and columns.
static const BYTE *ScaledForView(const BYTE *dib, int drawW, int drawH)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    if (drawW >= width || drawH >= height)
        return dib;
    if (scaledView.scaled && (scaledView.width != drawW || scaledView.height != drawH))
        ForgetScaledView();
    if (!scaledView.scaled) {
        scaledView.scaled = ScaleDibDown(dib, drawW, drawH);
        scaledView.width = drawW;
        scaledView.height = drawH;
    }
    return scaledView.scaled ? (const BYTE *)GlobalLock(scaledView.scaled) : dib;
}

// The picture scaled to fit the client area, keeping its proportions.
static void PaintView(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, (HBRUSH)GetStockObject(GRAY_BRUSH));
    if (view.shown) {
        BYTE *dib = (BYTE *)GlobalLock(view.shown);
        int width = 0, height = 0, bitCount = 0, fromWidth = 0, fromHeight = 0;
        GetDibInfo(dib, &width, &height, &bitCount);
        int areaW = client.right, areaH = client.bottom;
        int drawW = areaW, drawH = (int)((long long)height * areaW / width);
        if (drawH > areaH) {
            drawH = areaH;
            drawW = (int)((long long)width * areaH / height);
        }
        const BYTE *source = drawW > 0 && drawH > 0 ? ScaledForView(dib, drawW, drawH) : dib;
        GetDibInfo(source, &fromWidth, &fromHeight, &bitCount);
        SetStretchBltMode(dc, HALFTONE);
        StretchDIBits(dc, (areaW - drawW) / 2, (areaH - drawH) / 2, drawW, drawH, 0, 0,
                      fromWidth, fromHeight, DibPixels(source), (const BITMAPINFO *)source,
                      DIB_RGB_COLORS, SRCCOPY);
        if (source != dib)
            GlobalUnlock(scaledView.scaled);
        GlobalUnlock(view.shown);
    }
    EndPaint(window, &paint);
}

static LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IdOpen: OpenPicture(window); break;
        case IdSaveAs: SavePicture(window); break;
        case IdExit: DestroyWindow(window); break;
        case IdApply: ApplyCalendar(window); break;
        case IdOptions: ChangeOptions(window); break;
        }
        return 0;
    case WM_PAINT:
        PaintView(window);
        return 0;
    case WM_SIZE:
        InvalidateRect(window, NULL, TRUE);
        return 0;
    case WM_DESTROY:
        ForgetScaledView();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static HMENU CreateViewMenu()
{
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, IdOpen, L"&Open...\tCtrl+O");
    AppendMenuW(file, MF_STRING, IdSaveAs, L"Save &As...\tCtrl+S");
    AppendMenuW(file, MF_SEPARATOR, 0, NULL);
    AppendMenuW(file, MF_STRING, IdExit, L"E&xit");
    HMENU calendar = CreatePopupMenu();
    AppendMenuW(calendar, MF_STRING, IdApply, L"&Apply calendar\tF5");
    AppendMenuW(calendar, MF_STRING, IdOptions, L"&Options...");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, L"&File");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)calendar, L"&Calendar");
    return bar;
}

static int RunView(Plugin *plugin, const wchar_t *in, const char *directory)
{
    view.plugin = plugin;
    strcpy(view.directory, directory);
    HINSTANCE instance = GetModuleHandleW(NULL);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ViewProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.lpszClassName = L"KvHostView";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"KvHostView", L"kvhost", WS_OVERLAPPEDWINDOW, 40, 40, 800,
                                  640, NULL, CreateViewMenu(), instance, NULL);
    HGLOBAL picture = in ? ReadImageFile(in) : MakeSamplePicture(SampleWidth, SampleHeight);
    if (!window || !picture) {
        Say(stderr, "kvhost view: cannot read %ls\n", in ? in : L"the sample");
        if (window)
            DestroyWindow(window);
        return 2;
    }
    ShowPicture(window, picture, in ? in : L"sample", in);
    ShowWindow(window, SW_SHOW);
    ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'O', IdOpen},
                    {FCONTROL | FVIRTKEY, 'S', IdSaveAs},
                    {FVIRTKEY, VK_F5, IdApply}};
    HACCEL accelerators = CreateAcceleratorTableW(keys, 3);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        if (!TranslateAcceleratorW(window, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DestroyAcceleratorTable(accelerators);
    GlobalFree(view.original);
    GlobalFree(view.shown);
    FreePhotoDetails(&view.details);
    return 0;
}

int CommandView(Plugin *plugin, const HostArguments *arguments)
{
    char directory[HostPathSize];
    const char *why = NULL;
    if (!SettingsDirectory(arguments->dir, directory, sizeof directory, &why)) {
        Say(stderr, "kvhost view: %s: %ls\n", why, arguments->dir ? arguments->dir : L"");
        return 2;
    }
    return RunView(plugin, arguments->count ? arguments->positional[0] : NULL, directory);
}
