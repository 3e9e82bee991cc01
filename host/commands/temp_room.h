// Room in the temporary folder for the plug-in's backup of the picture.
// On the picture-on-top layout the plug-in writes the whole picture to a
// file in its temporary folder before it reduces it, and without that
// file it paints the page without the photo; kvhost refuses such a page
// before painting rather than let it pass for a finished one, and looks
// again at the page afterwards.
#pragma once
#include <windows.h>

// The temporary folder (as the plug-in will find it now: after the private
// copy has pointed TMP at its folder) has room for a backup of
// pictureBytes and a margin for the settings copy, when the layout makes
// one, and a path short enough for the plug-in's buffer. 0 with the
// folder, the sizes and the reason in message.
int CheckBackupRoom(ULONGLONG pictureBytes, int layout, char *message, int size);

// Whether the picture (a 24-bit DIB) has a pixel that is not white in its
// middle, which every photo area of the page keeps.
int PhotoHasInk(const BYTE *dib);
// After FilterProc on a picture that had ink (PhotoHasInk): the page's
// photo area (the upper right quarter, or the upper half for the wall
// page) is not all white. 0 with the reason in message when the photo was
// left out: the plug-in could not write its backup.
int CheckPhotoPainted(const BYTE *page, int hadInk, int layout, const char *directory,
                      char *message, int size);
