#include "host/commands/temp_room.h"
#include "host/cleanup/output.h"
#include "host/base/console_text.h"
#include "host/base/paths.h"

// Beside the backup: the settings copy, its lists and the file system's
// own blocks.
static const ULONGLONG BackupMargin = 1024 * 1024;

int CheckBackupRoom(ULONGLONG pictureBytes, int layout, char *message, int size)
{
    if (layout != 0)
        return 1;
    wchar_t folder[HostPathSize];
    DWORD length = GetTempPathW(HostPathSize, folder);
    if (length == 0 || length >= HostPathSize) {
        FormatText(message, size, "the plug-in has no temporary folder for its backup of the "
                   "picture (TMP and TEMP name none it can use)");
        return 0;
    }
    if (length > 1 && folder[length - 1] == L'\\')
        folder[length - 1] = 0;
    return CheckFreeSpace(folder, pictureBytes + BackupMargin,
                          "the plug-in's backup of the picture (it paints the page without the "
                          "photo when the backup cannot be written)", message, size);
}
