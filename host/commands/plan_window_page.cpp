// The plan window's pages: each photo read once and reduced, each page
// cut from the reduced copy (its focus and zoom) to the page's shape and
// painted by the plug-in through the private settings, as `year` paints it.
#include "host/commands/plan_window_parts.h"
#include "host/page/paper.h"
#include "host/page/cover.h"
#include "host/pictures/image_io.h"
#include "host/pictures/scale.h"
#include "raster/dib.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

// The reduced copy's longest side: enough for the large page.
enum { ReducedSide = 1600 };

PlanPage *CellPage(PlanView *view, int cell)
{
    return cell == 0 ? &view->plan.cover : &view->plan.months[cell - 1];
}

void ForgetReducedPhotos(PlanView *view)
{
    for (ReducedPhoto &photo : view->photos) {
        if (photo.dib)
            GlobalFree(photo.dib);
        photo = ReducedPhoto();
    }
}

// The cell's photo, reduced; read only when its path changed.
static ReducedPhoto *CellPhoto(PlanView *view, int cell)
{
    wchar_t path[MAX_PATH * 2];
    if (cell == 0 && !view->plan.hasCover)
        return NULL;
    if (!PlanPhotoPath(view->planPath, &view->plan, cell - 1, path, MAX_PATH * 2))
        return NULL;
    ReducedPhoto *photo = &view->photos[cell];
    if (photo->dib && wcscmp(photo->path, path) == 0)
        return photo;
    // Months that share a photo share its one reduced copy.
    for (ReducedPhoto &other : view->photos)
        if (&other != photo && other.dib && wcscmp(other.path, path) == 0) {
            if (photo->dib)
                GlobalFree(photo->dib);
            *photo = other;
            photo->dib = CopyGlobal(other.dib);
            return photo->dib ? photo : NULL;
        }
    if (photo->dib)
        GlobalFree(photo->dib);
    *photo = ReducedPhoto();
    HGLOBAL image = ReadImageFile(path);
    if (!image)
        return NULL;
    int bitCount = 0;
    GetDibInfo((const BYTE *)GlobalLock(image), &photo->width, &photo->height, &bitCount);
    GlobalUnlock(image);
    HGLOBAL reduced = ScaleDibDown((const BYTE *)GlobalLock(image), ReducedSide, ReducedSide);
    GlobalUnlock(image);
    GlobalFree(image);
    if (!reduced)
        return NULL;
    photo->dib = reduced;
    wcscpy(photo->path, path);
    return photo;
}

int CellPhotoSize(PlanView *view, int cell, int *width, int *height)
{
    ReducedPhoto *photo = CellPhoto(view, cell);
    if (!photo)
        return 0;
    *width = photo->width;
    *height = photo->height;
    return 1;
}

// The page's shape in the photo's own pixels: the paper's when one is
// chosen, else the photo's.
static void PageShape(const PlanView *view, int photoWidth, int photoHeight, int *width,
                      int *height)
{
    PaperPagePixels(&view->arguments->page, photoWidth, photoHeight, width, height);
    if (*width <= 0 || *height <= 0) {
        *width = photoWidth;
        *height = photoHeight;
    }
}

// The part of the reduced photo the page keeps (its shape, 1/zoom of the
// photo, placed by the focus) at the page's preview size, by the paper
// cut `year` itself takes.
static HGLOBAL CutForPage(PlanView *view, const ReducedPhoto *photo, const PlanPage *page,
                          int place, int side)
{
    const BYTE *dib = (const BYTE *)GlobalLock(photo->dib);
    int width = 0, height = 0, bitCount = 0, pageW = 0, pageH = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    PageShape(view, width, height, &pageW, &pageH);
    const char *focus = page->focus[0] ? page->focus : FocusOfPage(&view->arguments->page, place);
    int outW = pageW >= pageH ? side : (int)((double)side * pageW / pageH + 0.5);
    int outH = pageW >= pageH ? (int)((double)side * pageH / pageW + 0.5) : side;
    HGLOBAL cut = ZoomedCoverDib(dib, outW > 0 ? outW : 1, outH > 0 ? outH : 1, focus,
                                 page->zoom >= 1 ? page->zoom : 1);
    GlobalUnlock(photo->dib);
    return cut;
}

// The longest side of the page `year` paints from the photo: the paper's,
// or the photo's own as fitted.
static int FullPageSide(const PlanView *view, const ReducedPhoto *photo)
{
    const PageChoices *choices = &view->arguments->page;
    int width = photo->width, height = photo->height;
    if (choices->paperShort)
        PaperPagePixels(choices, photo->width, photo->height, &width, &height);
    else if (choices->fitWidth)
        FittedSize(photo->width, photo->height, choices->fitWidth, choices->fitHeight, &width,
                   &height);
    return width > height ? width : height;
}

// The lettering's sizes in pixels shrunk with the page, so that the small
// page looks as the printed one does (AutoSize sizes them from the page).
static void ScaleLettering(PlanView *view, double factor)
{
    CalendarSettings *record = &view->settings.record;
    const CalendarSettings *base = &view->baseRecord;
    record->fontSize = (int)(base->fontSize * factor + 0.5);
    record->fontSize = record->fontSize < 2 ? 2 : record->fontSize;
    record->shadowOffset = (int)(base->shadowOffset * factor + 0.5);
    if (base->shadowOffset && !record->shadowOffset)
        record->shadowOffset = 1;
    record->margin = (int)(base->margin * factor + 0.5);
    DWORD through = (DWORD)(offsetof(CalendarSettings, margin) + sizeof record->margin);
    if (view->settings.recordSize < through)
        view->settings.recordSize = through;
}

// The month painted by the plug-in on its cut: the private record's month,
// the page's caption and focus written first, as `year` does.
static int PaintMonth(PlanView *view, int place, const PlanPage *page, HGLOBAL image)
{
    PrivateSettings *settings = &view->settings;
    int months = view->plan.firstMonth - 1 + place - 1;
    settings->record.year = view->plan.year + months / 12;
    settings->record.month = months % 12 + 1;
    if (settings->recordSize < 8)
        settings->recordSize = 8;
    const wchar_t *caption = page->caption[0] ? page->caption
                                              : PageCaption(&view->arguments->page, place);
    char message[512];
    if (!WritePrivateCaption(settings, caption) ||
        !WritePrivateIniKey(settings, "Focus", NULL, message, sizeof message) ||
        !WritePrivateRecord(settings, message, sizeof message))
        return 0;
    view->plugin.proc(view->window, (BYTE *)GlobalLock(image), 0, settings->directory);
    GlobalUnlock(image);
    return 1;
}

HGLOBAL PaintPlanCell(PlanView *view, int cell, int side)
{
    ReducedPhoto *photo = CellPhoto(view, cell);
    if (!photo || !view->settingsMade || !view->plugin.proc)
        return NULL;
    PlanPage *page = CellPage(view, cell);
    HGLOBAL image = CutForPage(view, photo, page, cell, side);
    if (!image)
        return NULL;
    if (cell == 0) {
        view->settings.record = view->baseRecord;
        // The cut is the page already: the cover only letters it.
        PageChoices plain = view->arguments->page;
        plain.paperShort = plain.paperLong = 0;
        plain.fitWidth = plain.fitHeight = 0;
        return PaintCover(image, &plain, &view->settings.record, view->plan.year,
                          view->plan.firstMonth, page->caption[0] ? page->caption : NULL);
    }
    const BYTE *dib = (const BYTE *)GlobalLock(image);
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    GlobalUnlock(image);
    ScaleLettering(view, (double)(width > height ? width : height) / FullPageSide(view, photo));
    if (!PaintMonth(view, cell, page, image)) {
        GlobalFree(image);
        return NULL;
    }
    return image;
}

int CellCut(PlanView *view, int cell, double *cutW, double *cutH, int *photoW, int *photoH)
{
    if (!CellPhotoSize(view, cell, photoW, photoH))
        return 0;
    int pageW = 0, pageH = 0;
    PageShape(view, *photoW, *photoH, &pageW, &pageH);
    const PlanPage *page = CellPage(view, cell);
    double zoom = page->zoom >= 1 ? page->zoom : 1;
    double fit = (double)*photoW / pageW < (double)*photoH / pageH ? (double)*photoW / pageW
                                                                   : (double)*photoH / pageH;
    *cutW = pageW * fit / zoom;
    *cutH = pageH * fit / zoom;
    return 1;
}
