// Room in the temporary folder for the plug-in's backup of the picture.
// On the picture-on-top layout the plug-in writes the whole picture to a
// file in its temporary folder before it reduces it, and without that
// file it paints the page without the photo; kvhost refuses such a page
// before painting rather than let it pass for a finished one.
#pragma once
#include <windows.h>

// The temporary folder (as the plug-in will find it now: after the private
// copy has pointed TMP at its folder) has room for a backup of
// pictureBytes and a margin for the settings copy, when the layout makes
// one. 0 with the folder, the sizes and the reason in message.
int CheckBackupRoom(ULONGLONG pictureBytes, int layout, char *message, int size);
