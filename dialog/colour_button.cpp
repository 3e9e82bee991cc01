// The faces of the two owner-drawn colour buttons: the colour inside a
// raised frame (white top and left edges, black bottom and right) on a black
// ground. While the button is held down the colour and frame move 2 pixels
// right and down, so a black band shows along the top and left.
#include "dialog/settings_dialog.h"
#include "dialog/dialog_ids.h"
#include "settings/settings.h"

int FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return 0;
    RECT rect = {left, top, right, bottom};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    return 1;
}

// Each line includes its starting point and excludes its end, so the four
// edges meet without overlapping. Both pens are stock objects, not deleted.
int DrawRaisedFrame(HDC dc, int left, int top, int right, int bottom)
{
    HGDIOBJ previous = SelectObject(dc, GetStockObject(WHITE_PEN));
    if (!previous)
        return 0;
    MoveToEx(dc, right, top, NULL);
    LineTo(dc, left, top);
    LineTo(dc, left, bottom);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    LineTo(dc, right, bottom);
    LineTo(dc, right, top);
    SelectObject(dc, previous);
    return 1;
}

int FillRaisedRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (!FillSolidRect(dc, left, top, right, bottom, colour))
        return 0;
    return DrawRaisedFrame(dc, left, top, right, bottom);
}

static COLORREF SettingsColour(int red, int green, int blue)
{
    return RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}

// Any other owner-drawn control gets the black ground only.
int DrawColourButton(HWND dialog, const DRAWITEMSTRUCT *item)
{
    if (!item)
        return 0;
    const CalendarSettings *s = &calendarSettings;
    int w = item->rcItem.right - item->rcItem.left;
    int h = item->rcItem.bottom - item->rcItem.top;
    int d = (item->itemState & ODS_SELECTED) ? 2 : 0;
    FillSolidRect(item->hDC, 0, 0, w - 1, h - 1, RGB(0, 0, 0));
    COLORREF colour;
    if (item->CtlID == IDC_SHADOW_COLOUR)
        colour = SettingsColour(s->shadowRed, s->shadowGreen, s->shadowBlue);
    else if (item->CtlID == IDC_LINE_COLOUR)
        colour = SettingsColour(s->lineRed, s->lineGreen, s->lineBlue);
    else
        return 0;
    return FillRaisedRect(item->hDC, d, d, w + d - 1, h + d - 1, colour);
}
