// The dialog's number edits. A value is stored clamped into its range the
// moment it is read; the edit keeps showing what the user typed until a
// spinner step rewrites it. Text that does not start with a number never
// yields a made-up value: a read stores the minimum, a step starts from the
// field as it stands.
#include "dialog/settings_dialog.h"
#include "settings/settings_fields.h"
#include <stdio.h>

int SetEditInt(HWND edit, int value)
{
    char text[256];
    sprintf(text, "%d", value);
    return SetWindowTextA(edit, text) ? 1 : 0;
}

// Empty text, or text that does not start with a number, stores minimum.
void ReadEditInt(HWND dialog, int editId, int *field, int maximum, int minimum)
{
    char text[30];
    int value;
    if (GetDlgItemTextA(dialog, editId, text, sizeof text) == 0 ||
        sscanf(text, "%d", &value) != 1)
        value = minimum;
    *field = ClampInt(value, minimum, maximum);
}

// One arrow click: SB_LINEUP adds 1, SB_LINEDOWN subtracts 1, any other code
// (SB_ENDSCROLL follows every click) only clamps and rewrites the edit.
void StepEditInt(HWND dialog, int editId, int *field, int maximum, int minimum, int scrollCode)
{
    char text[30];
    int value;
    if (GetDlgItemTextA(dialog, editId, text, sizeof text) == 0 ||
        sscanf(text, "%d", &value) != 1)
        value = *field;
    // Limiting to one beyond either bound first changes no result of the
    // step and the clamp below, and keeps the step from overflowing.
    value = ClampInt(value, minimum - 1, maximum + 1);
    if (scrollCode == SB_LINEUP)
        value++;
    else if (scrollCode == SB_LINEDOWN)
        value--;
    value = ClampInt(value, minimum, maximum);
    SetEditInt(GetDlgItem(dialog, editId), value);
    *field = value;
}
