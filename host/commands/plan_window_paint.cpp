// The plan window's picture: the grid of small pages, or the chosen page
// large, drawn through one memory bitmap so a repaint never flickers.
#include "host/commands/plan_window_parts.h"
#include "raster/dib.h"
#include <stdio.h>
#include <wchar.h>

static const wchar_t *const monthWords[12] = {
    L"January", L"February", L"March", L"April", L"May", L"June",
    L"July", L"August", L"September", L"October", L"November", L"December"};

// Cell 1 is the plan's first month, and the year rolls over after December. With firstMonth 4 and
// year 2025, cell 10 gives 3 + 10 - 1 = 12, so index 0 and one year on: January 2026.
void CellName(const PlanView *view, int cell, wchar_t *text, int size)
{
    if (cell == 0) {
        swprintf(text, size, L"Cover");
        return;
    }
    int months = view->plan.firstMonth - 1 + cell - 1;
    swprintf(text, size, L"%ls %d", monthWords[months % 12], view->plan.year + months / 12);
}

// The cell's box in the grid for a client area of width x height.
void CellBox(int cell, int width, int height, RECT *box)
{
    int column = cell % PlanColumns, row = cell / PlanColumns;
    // Whole-number division leaves spare pixels uncovered at the right and bottom: a width of 1003
    // gives cells of 200 and 3 pixels over. The 13 cells leave the last two of the 15 places
    // blank.
    int cellW = width / PlanColumns, cellH = height / PlanRows;
    SetRect(box, column * cellW, row * cellH, (column + 1) * cellW, (row + 1) * cellH);
}

// The page fitted into box, keeping its shape; where it lies in *shown.
static void DrawPage(HDC dc, HGLOBAL page, const RECT *box, RECT *shown)
{
    // Emptied before anything can return, because DrawGrid takes an empty rectangle to mean that
    // no page was drawn.
    SetRectEmpty(shown);
    if (!page)
        return;
    const BYTE *dib = (const BYTE *)GlobalLock(page);
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    int areaW = box->right - box->left, areaH = box->bottom - box->top;
    // The full width is tried first, then the full height if that is too tall. A 900 x 600 page in
    // a 200 x 100 box would be 133 high, so it becomes 150 x 100 with 25 pixels free on each side.
    // The long long keeps the product from overflowing.
    int drawW = areaW, drawH = (int)((long long)height * areaW / width);
    if (drawH > areaH) {
        drawH = areaH;
        drawW = (int)((long long)width * areaH / height);
    }
    int left = box->left + (areaW - drawW) / 2, top = box->top + (areaH - drawH) / 2;
    SetStretchBltMode(dc, HALFTONE);
    // GDI wants the brush origin set again after HALFTONE is chosen, or brushes can come out
    // misaligned.
    SetBrushOrgEx(dc, 0, 0, NULL);
    StretchDIBits(dc, left, top, drawW, drawH, 0, 0, width, height, DibPixels(dib),
                  (const BITMAPINFO *)dib, DIB_RGB_COLORS, SRCCOPY);
    GlobalUnlock(page);
    SetRect(shown, left, top, left + drawW, top + drawH);
}

static void DrawGrid(PlanView *view, HDC dc, int width, int height, int margin, int label)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int cell = 0; cell < PlanCells; cell++) {
        RECT box, page, shown;
        CellBox(cell, width, height, &box);
        SetRect(&page, box.left + margin, box.top + margin, box.right - margin,
                box.bottom - margin - label);
        DrawPage(dc, view->small[cell], &page, &shown);
        if (IsRectEmpty(&shown))
            FrameRect(dc, &page, GetSysColorBrush(COLOR_GRAYTEXT));
        wchar_t name[64];
        CellName(view, cell, name, 64);
        RECT text = {box.left, box.bottom - margin - label, box.right, box.bottom - margin / 2};
        DrawTextW(dc, name, -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        if (cell == view->chosen) {
            RECT ring = box;
            // The ring lies between the box's edge and the page, two pixels thick from two nested
            // frames: a margin of 12 insets them by 4 and 5.
            InflateRect(&ring, -margin / 3, -margin / 3);
            FrameRect(dc, &ring, GetSysColorBrush(COLOR_HIGHLIGHT));
            InflateRect(&ring, -1, -1);
            FrameRect(dc, &ring, GetSysColorBrush(COLOR_HIGHLIGHT));
            if (GetFocus() == view->window)
                DrawFocusRect(dc, &ring);
        }
    }
}

void PaintPlanWindow(PlanView *view, HDC target, const RECT *area, int margin, int label)
{
    // The right and bottom edges serve as the size, so area must start at 0,0.
    int width = area->right, height = area->bottom;
    HDC dc = CreateCompatibleDC(target);
    int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
    // Compatible with target, not dc: a new memory DC holds a monochrome bitmap, and one made to
    // match it would lose the colours.
    HBITMAP bitmap = dc ? CreateCompatibleBitmap(target, w, h) : NULL;
    if (!bitmap) {
        // No memory for the back buffer: the window keeps what it shows.
        if (dc)
            DeleteDC(dc);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, view->font ? (HGDIOBJ)view->font : GetStockObject(DEFAULT_GUI_FONT));
    FillRect(dc, area, GetSysColorBrush(COLOR_BTNFACE));
    if (view->opened) {
        RECT box = {margin, margin, width - margin, height - margin};
        DrawPage(dc, view->large, &box, &view->largeShown);
    } else {
        DrawGrid(view, dc, width, height, margin, label);
    }
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // The old objects go back first, since a bitmap still selected into a DC cannot be deleted.
    // The font belongs to the view and is kept.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
