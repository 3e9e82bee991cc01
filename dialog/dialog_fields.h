// The settings dialog's controls for the numeric fields of the record: the
// edit and its arrows for each field of the settings field table, in that
// table's order (the dialog fills its edits in this order, and each filled
// edit runs its read action). Ranges and defaults stay in the field table.
#pragma once
#include <stddef.h>

struct DialogField {
    size_t offset;  // offsetof(CalendarSettings, member), the field table's key
    int editId;     // the edit control
    int spinId;     // its arrows; 0 where the edit has none
};

extern const DialogField dialogFields[];
extern const int dialogFieldCount;

// The row for an edit id or an arrow id; null if none.
const DialogField *FindDialogFieldByEdit(int editId);
const DialogField *FindDialogFieldBySpin(int spinId);
