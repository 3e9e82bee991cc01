// The settings dialog's procedure: a thin switch over the messages it
// handles, each case handing over to a named routine. Every control writes
// the module-wide record at once; whether the record is kept is decided by
// the dialog's result (1 OK, 0 otherwise).
#include "dialog/settings_dialog.h"
#include "dialog/dialog_fields.h"
#include "dialog/dialog_ids.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include "picker/picker.h"

static void CheckRadioPair(HWND dialog, int firstId, int value)
{
    CheckRadioButton(dialog, firstId, firstId + 1, firstId + value);
}

static void SetCheckBox(HWND dialog, int id, int value)
{
    CheckDlgButton(dialog, id, value ? BST_CHECKED : BST_UNCHECKED);
}

// Filling the edits makes them send change notifications, which run their
// read actions: a stored number out of range is clamped here already. The
// values shown are taken first, since a notification from an edit that is
// still empty (a focus change, say) would store that field's minimum. The
// number edits are the field table's, filled in its order.
static void InitSettingsDialog(HWND dialog, const FontCatalogue *fonts)
{
    CalendarSettings shown = calendarSettings;
    const CalendarSettings *s = &shown;
    CentreWindow(dialog);
    for (int i = 0; i < dialogFieldCount; i++)
        SetEditInt(GetDlgItem(dialog, dialogFields[i].editId),
                   SettingsFieldGet(s, FindSettingsField(dialogFields[i].offset)));
    CheckRadioPair(dialog, IDC_PICTURE_ON_TOP, s->layout);
    CheckRadioPair(dialog, IDC_CENTRED, s->numberPosition);
    CheckRadioPair(dialog, IDC_ENGLISH, s->language);
    SetCheckBox(dialog, IDC_HORIZONTAL_LINES, s->horizontalLines);
    SetCheckBox(dialog, IDC_VERTICAL_LINES, s->verticalLines);
    SetCheckBox(dialog, IDC_ITALIC, s->italic);
    SetCheckBox(dialog, IDC_BOLD, s->bold);
    FillFaceCombo(dialog, fonts);
}

// The record flips on every command from the box, without reading its
// mark; the automatic box flips its mark itself, so both stay in step.
static void Toggle(int *field)
{
    *field = *field == 0 ? 1 : 0;
}

// Hands the colour to the picker and takes it back only on OK. The picker's
// template is in the module that holds the settings dialog's own.
static void ChooseColour(HWND dialog, int buttonId, int *red, int *green, int *blue)
{
    pickerState.red = *red;
    pickerState.green = *green;
    pickerState.blue = *blue;
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(dialog, GWLP_HINSTANCE);
    if (PickColour(instance, dialog) != 1)
        return;
    *red = pickerState.red;
    *green = pickerState.green;
    *blue = pickerState.blue;
    RepaintControl(GetDlgItem(dialog, buttonId));
}

// Every notification of a control runs its action, the edits' change
// notifications included. A number edit stores into its field of the table,
// clamped into the field's range.
static void OnSettingsCommand(HWND dialog, int id)
{
    CalendarSettings *s = &calendarSettings;
    const DialogField *control = FindDialogFieldByEdit(id);
    if (control) {
        const SettingsField *number = FindSettingsField(control->offset);
        ReadEditInt(dialog, id, SettingsFieldValue(s, number), number->maximum, number->minimum);
        return;
    }
    switch (id) {
    case IDOK: EndDialog(dialog, 1); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    case IDC_FACE: StoreChosenFace(dialog); break;
    case IDC_HORIZONTAL_LINES: Toggle(&s->horizontalLines); break;
    case IDC_VERTICAL_LINES: Toggle(&s->verticalLines); break;
    case IDC_CENTRED:
    case IDC_TOP_LEFT: s->numberPosition = id - IDC_CENTRED; break;
    case IDC_PICTURE_ON_TOP:
    case IDC_SEMI_TRANSPARENT: s->layout = id - IDC_PICTURE_ON_TOP; break;
    case IDC_SHADOW_COLOUR:
        ChooseColour(dialog, id, &s->shadowRed, &s->shadowGreen, &s->shadowBlue);
        break;
    case IDC_LINE_COLOUR:
        ChooseColour(dialog, id, &s->lineRed, &s->lineGreen, &s->lineBlue);
        break;
    case IDC_ITALIC: Toggle(&s->italic); break;
    case IDC_BOLD: Toggle(&s->bold); break;
    case IDC_ENGLISH:
    case IDC_KANJI: s->language = id - IDC_ENGLISH; break;
    }
}

// The scroll bars keep no range or position: they are only the up and
// down arrows of the edit beside them, found with it in the controls' table.
static void OnSettingsScroll(HWND dialog, HWND scrollBar, int code)
{
    const DialogField *control =
        FindDialogFieldBySpin(scrollBar ? GetWindowLongA(scrollBar, GWL_ID) : 0);
    if (!control)
        return;
    const SettingsField *number = FindSettingsField(control->offset);
    StepEditInt(dialog, control->editId, SettingsFieldValue(&calendarSettings, number),
                number->maximum, number->minimum, code);
}

// Answers 0 to everything, WM_INITDIALOG included, so no control is given
// the keyboard focus; SC_CLOSE goes on to default processing after ending
// the dialog.
INT_PTR CALLBACK CalendarDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: InitSettingsDialog(dialog, (const FontCatalogue *)lParam); break;
    case WM_COMMAND: OnSettingsCommand(dialog, LOWORD(wParam)); break;
    case WM_VSCROLL: OnSettingsScroll(dialog, (HWND)lParam, LOWORD(wParam)); break;
    case WM_DRAWITEM: DrawColourButton(dialog, (const DRAWITEMSTRUCT *)lParam); break;
    case WM_SYSCOMMAND:
        if (LOWORD(wParam) == SC_CLOSE)
            EndDialog(dialog, 0);
        break;
    }
    return 0;
}
