// The face combo box: lists the font catalogue it is handed (the box sorts
// it) and selects the stored face. A face the list does not hold leaves the box
// without a selection and the stored face as it was.
#include "dialog/settings_dialog.h"
#include "dialog/dialog_ids.h"
#include "settings/settings.h"
#include "text/font_catalogue.h"
#include <string.h>

// Fetches item index into text (256 bytes); 0 past the end of the list or
// for an item too long for the buffer.
static int FetchComboItem(HWND combo, int index, char text[256])
{
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length >= 256)
        return 0;
    return SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)text) != CB_ERR;
}

int FillFaceCombo(HWND dialog, const FontCatalogue *fonts)
{
    HWND combo = GetDlgItem(dialog, IDC_FACE);
    if (!combo)
        return 0;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (fonts && fonts->entries)
        for (int i = 0; i < fonts->count; i++)
            SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)fonts->entries[i].name);

    // Sorted, equal names sit together; the last of them is the one shown.
    int chosen = -1;
    int items = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int index = 0; index < items; index++) {
        char text[256];
        if (FetchComboItem(combo, index, text) &&
            strncmp(text, calendarSettings.faceName, sizeof calendarSettings.faceName) == 0)
            chosen = index;
    }
    SendMessageA(combo, CB_SETCURSEL, chosen, 0);
    return chosen >= 0;
}

int StoreChosenFace(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IDC_FACE);
    int index = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[256];
    if (index == CB_ERR || !FetchComboItem(combo, index, text))
        return 0;
    memcpy(calendarSettings.faceName, text, strlen(text) + 1);
    return 1;
}
