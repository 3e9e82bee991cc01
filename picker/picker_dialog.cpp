// The colour picker dialog: PickColour runs it modally between creating and
// releasing its row surface, which the dialog keeps for its painting; the
// procedure paints, ends the dialog, and on a
// left-button press over a picture control hands over to its drag loop.
#include "picker/colour_convert.h"
#include "picker/picker.h"
#include "picker/picker_ids.h"
#include "picker/picker_ops.h"
#include "picker/screen_row.h"

PickerState pickerState;

// 1 only for OK: a dialog that could not be made (-1) is no acceptance.
int PickColour(HINSTANCE instance, HWND owner)
{
    RowSurface surface;
    CreateRowSurface(&surface, owner);   // without it the pictures stay blank
    RgbToHsv(pickerState.red, pickerState.green, pickerState.blue, &pickerState.hue,
             &pickerState.saturation, &pickerState.value);
    INT_PTR result = DialogBoxParamA(instance, "colorseldlg", owner, ColourPickerProc,
                                     (LPARAM)&surface);
    ReleaseRowSurface(&surface);
    return result == 1 ? 1 : 0;
}


// The dialog's own paint cycle draws nothing; each control paints its face
// first and the picker draws over it.
static void PaintPicker(HWND dialog)
{
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
    RepaintControl(GetDlgItem(dialog, IDC_PICKER_WHEEL));
    PaintColourWheel(dialog);
    RepaintControl(GetDlgItem(dialog, IDC_PICKER_VALUE_BAR));
    PaintValueBar(dialog);
    for (int channel = 0; channel < 3; channel++) {
        RepaintControl(GetDlgItem(dialog, IDC_PICKER_RED_BAR + channel));
        PaintChannelBar(dialog, channel);
    }
    ToggleMarkers(dialog);
    RepaintControl(GetDlgItem(dialog, IDC_PICKER_SWATCH));
    FillSwatch(dialog);
}

// The message's own coordinates are not used: the cursor position is read
// in screen coordinates and tested against each picture control's window
// rectangle (right and bottom edges excluded).
static void PressPicker(HWND dialog)
{
    static const int controls[5] = {IDC_PICKER_WHEEL, IDC_PICKER_VALUE_BAR, IDC_PICKER_RED_BAR,
                                    IDC_PICKER_GREEN_BAR, IDC_PICKER_BLUE_BAR};
    POINT point;
    GetCursorPos(&point);
    for (int i = 0; i < 5; i++) {
        RECT rect;
        GetWindowRect(GetDlgItem(dialog, controls[i]), &rect);
        if (!PtInRect(&rect, point))
            continue;
        if (i == 0)
            DragWheel(dialog);
        else if (i == 1)
            DragValueBar(dialog);
        else
            DragChannelBar(dialog, i - 2);
    }
}

// Answers 0 to every message, WM_INITDIALOG included, so that the dialog
// manager sets no initial keyboard focus.
INT_PTR CALLBACK ColourPickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KeepPickerRowSurface(dialog, (const RowSurface *)lParam);
        CentreWindow(dialog);
        UpdateLabels(dialog);
        break;
    case WM_PAINT:
        PaintPicker(dialog);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, 1);
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        break;
    case WM_SYSCOMMAND:
        if (LOWORD(wParam) == SC_CLOSE)
            EndDialog(dialog, 0);
        break;
    case WM_LBUTTONDOWN:
        PressPicker(dialog);
        break;
    }
    return 0;
}
