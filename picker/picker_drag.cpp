// The drag loops. After a press on a picture control the picker follows the
// pointer itself, polling the cursor and the left button without
// dispatching messages, until the button is released. A pass that leaves
// the setting as it was redraws nothing; a change moves the markers and
// rewrites the labels and the swatch, never the pictures.
#include "picker/colour_convert.h"
#include "picker/picker.h"
#include "picker/picker_ids.h"
#include "picker/picker_ops.h"
#include "raster/crt_math.h"

static int Clamp255(int v)
{
    return v <= 0 ? 0 : v >= 255 ? 255 : v;
}

static int LeftButtonDown()
{
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

static POINT CursorIn(HWND control)
{
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(control, &point);
    return point;
}

// The redraw after PickerState has changed; the markers were taken off
// before the change.
static void ShowChange(HWND dialog)
{
    ToggleMarkers(dialog);
    UpdateLabels(dialog);
    FillSwatch(dialog);
}

static void DeriveRgb()
{
    HsvToRgb(pickerState.hue, pickerState.saturation, pickerState.value, &pickerState.red,
             &pickerState.green, &pickerState.blue);
}

// Hue from the angle around the centre (1-360: 180 is added after
// truncating), saturation from the distance, truncated before scaling; the
// pointer is followed outside the disc and the control too. A black colour
// becomes full value so that the pick shows.
void DragWheel(HWND dialog)
{
    HWND control = GetDlgItem(dialog, IDC_PICKER_WHEEL);
    RECT client;
    ShowCursor(FALSE);
    GetClientRect(control, &client);
    int r = client.bottom / 2;
    POINT last = {-1, -1};
    while (LeftButtonDown()) {
        POINT at = CursorIn(control);
        if (at.x == last.x && at.y == last.y)
            continue;
        last = at;
        int dx = at.x - r, dy = at.y - r;
        double degrees = AsDouble(AsDouble(atan2((double)dy, (double)dx)) * DegreesPerRadian);
        int hue = (int)degrees + 180;
        int saturation = (int)AsDouble(sqrt((double)(dx * dx + dy * dy))) * 255 / r;
        ToggleMarkers(dialog);
        pickerState.hue = hue;
        pickerState.saturation = Clamp255(saturation);
        if (pickerState.value == 0)
            pickerState.value = 255;
        DeriveRgb();
        ShowChange(dialog);
    }
    ShowCursor(TRUE);
}

// Top row 255, bottom row 0.
void DragValueBar(HWND dialog)
{
    HWND control = GetDlgItem(dialog, IDC_PICKER_VALUE_BAR);
    RECT client;
    ShowCursor(FALSE);
    GetClientRect(control, &client);
    int height = client.bottom;
    while (LeftButtonDown()) {
        POINT at = CursorIn(control);
        int value = Clamp255((height - 1 - at.y) * 255 / (height - 1));
        if (value == pickerState.value)
            continue;
        ToggleMarkers(dialog);
        pickerState.value = value;
        DeriveRgb();
        ShowChange(dialog);
    }
    ShowCursor(TRUE);
}

// Left end 0, right end 255.
void DragChannelBar(HWND dialog, int channel)
{
    HWND control = GetDlgItem(dialog, IDC_PICKER_RED_BAR + channel);
    int *field[3] = {&pickerState.red, &pickerState.green, &pickerState.blue};
    RECT client;
    ShowCursor(FALSE);
    GetClientRect(control, &client);
    int width = client.right;
    while (LeftButtonDown()) {
        POINT at = CursorIn(control);
        int level = Clamp255(at.x * 255 / (width - 1));
        if (level == *field[channel])
            continue;
        ToggleMarkers(dialog);
        *field[channel] = level;
        RgbToHsv(pickerState.red, pickerState.green, pickerState.blue, &pickerState.hue,
                 &pickerState.saturation, &pickerState.value);
        ShowChange(dialog);
    }
    ShowCursor(TRUE);
}
