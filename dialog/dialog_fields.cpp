// The numeric fields' controls; see dialog_fields.h.
#include "dialog/dialog_fields.h"
#include "dialog/dialog_ids.h"
#include "settings/settings_record.h"

const DialogField dialogFields[] = {
    {offsetof(CalendarSettings, year), IDC_YEAR, 0},
    {offsetof(CalendarSettings, month), IDC_MONTH, 0},
    {offsetof(CalendarSettings, fontSize), IDC_FONT_SIZE, IDC_FONT_SIZE_SPIN},
    {offsetof(CalendarSettings, shadowOffset), IDC_SHADOW_OFFSET, IDC_SHADOW_OFFSET_SPIN},
    {offsetof(CalendarSettings, shadowBlur), IDC_SHADOW_BLUR, IDC_SHADOW_BLUR_SPIN},
    {offsetof(CalendarSettings, margin), IDC_MARGIN, IDC_MARGIN_SPIN},
};
const int dialogFieldCount = sizeof dialogFields / sizeof dialogFields[0];

const DialogField *FindDialogFieldByEdit(int editId)
{
    for (int i = 0; i < dialogFieldCount; i++)
        if (dialogFields[i].editId == editId)
            return &dialogFields[i];
    return 0;
}

const DialogField *FindDialogFieldBySpin(int spinId)
{
    for (int i = 0; spinId && i < dialogFieldCount; i++)
        if (dialogFields[i].spinId == spinId)
            return &dialogFields[i];
    return 0;
}
