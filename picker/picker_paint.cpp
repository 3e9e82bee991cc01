// The picker's pictures, painted row by row through the row surface: the
// hue-saturation wheel, the grey value ramp and the three channel ramps.
// They depend on the control sizes alone, not on PickerState.
#include "picker/colour_convert.h"
#include "picker/picker_ids.h"
#include "picker/picker_ops.h"
#include "picker/screen_row.h"
#include "memory/locked_block.h"
#include "raster/crt_math.h"
#include "raster/dib.h"

// Fills row j of a picture width x height with 3-byte pixels (blue, green,
// red); channel serves the channel ramps.
typedef void (*RowFiller)(BYTE *row, int j, int width, int height, int channel);


// The disc of radius Hc / 2 centred on (r, r): hue by the angle (cyan right
// of the centre, red left of it, 90 above, since y points down), saturation
// by the distance; the rest of the control is grey 180.
static void WheelRow(BYTE *row, int j, int width, int height, int channel)
{
    int r = height / 2;
    for (int i = 0; i < width; i++) {
        int dx = i - r, dy = j - r;
        int d2 = dx * dx + dy * dy;
        int red = 180, green = 180, blue = 180;
        if (d2 < r * r) {
            double degrees = AsDouble(AsDouble(atan2((double)dy, (double)dx)) * DegreesPerRadian);
            int hue = (int)AsDouble(degrees + 180.0);
            double distance = AsDouble(AsDouble(sqrt((double)d2)) / r);
            int saturation = (int)AsDouble(distance * 255.0);
            HsvToRgb(hue, saturation, 255, &red, &green, &blue);
        }
        SetBgr(row + 3 * i, red, green, blue);
    }
}

// White at the top row, black at the bottom.
static void ValueRow(BYTE *row, int j, int width, int height, int channel)
{
    int level = height > 1 ? 255 - 255 * j / (height - 1) : 255;
    for (int i = 0; i < width; i++)
        SetBgr(row + 3 * i, level, level, level);
}

// The channel's own colour rising from 0 at the left to 255 at the right,
// the other two at 0; every row alike.
static void ChannelRow(BYTE *row, int j, int width, int height, int channel)
{
    for (int i = 0; i < width; i++) {
        BYTE *pixel = row + 3 * i;
        pixel[0] = pixel[1] = pixel[2] = 0;
        pixel[2 - channel] = (BYTE)(width > 1 ? 255 * i / (width - 1) : 0);
    }
}

// Paints the client area of control id row by row, top first, through the
// row surface; with clip, drawing is held to the client rectangle.
static void PaintRows(HWND dialog, int id, int clip, RowFiller fill, int channel)
{
    HWND control = GetDlgItem(dialog, id);
    RECT client;
    GetClientRect(control, &client);
    int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    BYTE *row = (BYTE *)AllocLockedBlock(3 * (DWORD)width);   // 3-byte pixels
    if (!row)
        return;
    const RowSurface *surface = PickerRowSurface(dialog);
    HDC dc = GetDC(control);
    HRGN region = dc && clip ? CreateRectRgn(0, 0, width, height) : NULL;
    if (dc && (region || !clip)) {
        if (region)
            SelectClipRgn(dc, region);   // the DC keeps a copy
        for (int j = 0; j < height; j++) {
            fill(row, j, width, height, channel);
            PutScreenRow(surface, dc, j, 0, width - 1, row);
        }
    }
    if (dc)
        ReleaseDC(control, dc);
    if (region)
        DeleteObject(region);
    FreeLockedBlock(row);
}

void PaintColourWheel(HWND dialog)
{
    PaintRows(dialog, IDC_PICKER_WHEEL, 1, WheelRow, 0);
}

void PaintValueBar(HWND dialog)
{
    PaintRows(dialog, IDC_PICKER_VALUE_BAR, 0, ValueRow, 0);
}

void PaintChannelBar(HWND dialog, int channel)
{
    PaintRows(dialog, IDC_PICKER_RED_BAR + channel, 0, ChannelRow, channel);
}
