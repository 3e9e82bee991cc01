// The picker dialog's row surface, kept in the dialog's user data: the
// painting finds it there without a module-wide surface.
#include "picker/picker_ops.h"

void KeepPickerRowSurface(HWND dialog, const RowSurface *surface)
{
    SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)surface);
}

const RowSurface *PickerRowSurface(HWND dialog)
{
    return (const RowSurface *)GetWindowLongPtrA(dialog, DWLP_USER);
}
