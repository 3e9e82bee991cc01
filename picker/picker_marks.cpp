// Position markers: dotted lines that invert the pixels under them, so that
// drawing the same marker again removes it. Moving a marker costs two such
// drawings and never a repaint of a picture.
#include "picker/picker.h"
#include "picker/picker_ids.h"
#include "picker/picker_ops.h"
#include "raster/crt_math.h"

// The end point itself is not drawn. The DC gets back its own pen and mix
// mode; without a pen nothing is drawn.
void XorDottedLine(HDC dc, int x1, int y1, int x2, int y2)
{
    HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    if (!pen)
        return;
    HGDIOBJ previousPen = SelectObject(dc, pen);
    if (!previousPen) {
        DeleteObject(pen);
        return;
    }
    int previousMix = SetROP2(dc, R2_NOT);
    MoveToEx(dc, x1, y1, NULL);
    LineTo(dc, x2, y2);
    if (previousMix)
        SetROP2(dc, previousMix);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

// One coordinate of the wheel marker's centre from the cosine or sine of
// its angle, every step rounded to double.
static int WheelMarkerAxis(double trig, int saturation, int r)
{
    double v = AsDouble(AsDouble(trig) * saturation);
    v = AsDouble(v * r);
    v = AsDouble(v * OneOver255);
    return (int)AsDouble(v + r);
}

// One routine per coordinate: with cos and sin of one angle in one routine
// the compiler would call mingw's sincos in place of msvcrt's two functions.
static __attribute__((noinline)) int WheelMarkerX(double theta, int saturation, int r)
{
    return WheelMarkerAxis(cos(theta), saturation, r);
}

static __attribute__((noinline)) int WheelMarkerY(double theta, int saturation, int r)
{
    return WheelMarkerAxis(sin(theta), saturation, r);
}

// A cross of 8 pixels each way at the colour's place on the wheel, cut at
// the control's edge.
static void ToggleWheelMarker(HWND dialog)
{
    HWND control = GetDlgItem(dialog, IDC_PICKER_WHEEL);
    RECT client;
    GetClientRect(control, &client);
    int r = client.bottom / 2;
    double theta = AsDouble((pickerState.hue - 180) * RadiansPerDegree);
    int x = WheelMarkerX(theta, pickerState.saturation, r);
    int y = WheelMarkerY(theta, pickerState.saturation, r);
    HDC dc = GetDC(control);
    if (!dc)
        return;
    HRGN clip = CreateRectRgn(0, 0, client.right, client.bottom);
    if (clip) {
        SelectClipRgn(dc, clip);   // the DC keeps a copy
        XorDottedLine(dc, x - 8, y, x + 8, y);
        XorDottedLine(dc, x, y - 8, x, y + 8);
    }
    ReleaseDC(control, dc);
    if (clip)
        DeleteObject(clip);
}

// Value 255 marks row 0, value 0 the row just below the bar.
static void ToggleValueMarker(HWND dialog)
{
    HWND control = GetDlgItem(dialog, IDC_PICKER_VALUE_BAR);
    RECT client;
    GetClientRect(control, &client);
    int y = client.bottom - pickerState.value * client.bottom / 255;
    HDC dc = GetDC(control);
    if (!dc)
        return;
    XorDottedLine(dc, 0, y, client.right, y);
    ReleaseDC(control, dc);
}

// 255 marks the last column, 0 the first.
static void ToggleChannelMarker(HWND dialog, int channel)
{
    const int level[3] = {pickerState.red, pickerState.green, pickerState.blue};
    HWND control = GetDlgItem(dialog, IDC_PICKER_RED_BAR + channel);
    RECT client;
    GetClientRect(control, &client);
    int x = level[channel] * (client.right - 1) / 255;
    HDC dc = GetDC(control);
    if (!dc)
        return;
    XorDottedLine(dc, x, 0, x, client.bottom);
    ReleaseDC(control, dc);
}

void ToggleMarkers(HWND dialog)
{
    ToggleWheelMarker(dialog);
    ToggleValueMarker(dialog);
    for (int channel = 0; channel < 3; channel++)
        ToggleChannelMarker(dialog, channel);
}
