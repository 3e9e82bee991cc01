#include "host/console_text.h"
#include "host/output.h"
#include "host/image_io.h"
#include "host/paths.h"
#include "host/shared.h"
#include <stdio.h>
#include <wchar.h>

int CheckOutputPath(const wchar_t *path, int format, const wchar_t *const *inputs, int inputCount,
                    int *chosen, char *message, int size)
{
    if (IsFolder(path))
        return FormatText(message, size, "%ls is a folder", path), 0;
    int byName = ImageFormatOf(path);
    *chosen = format ? format : byName;
    if (!*chosen)
        return FormatText(message, size, "%ls: name the format by the extension (%s)", path,
                        acceptedImageFormats), 0;
    if (format && byName && byName != format)
        return FormatText(message, size, "%ls: the extension names another format than --format",
                        path), 0;
    if (wcslen(path) > MAX_PATH - 16)
        return FormatText(message, size, "%ls: the name is too long", path), 0;
    if (!ParentIsFolder(path))
        return FormatText(message, size, "%ls: no such folder", path), 0;
    for (int i = 0; i < inputCount; i++)
        if (inputs[i] && SamePath(path, inputs[i]))
            return FormatText(message, size, "%ls is an input (%ls); name another output", path,
                            inputs[i]), 0;
    return 1;
}

void PartialPath(const wchar_t *path, wchar_t *partial)
{
    const wchar_t *dot = wcsrchr(path, L'.');
    const wchar_t *slash = wcspbrk(dot ? dot : path, L"\\/");
    size_t stem = dot && !slash ? (size_t)(dot - path) : wcslen(path);
    swprintf(partial, HostPathSize, L"%.*ls.partial%ls", (int)stem, path, path + stem);
}

int WritePartialFile(const wchar_t *path, const BYTE *dib, int format, int quality)
{
    wchar_t partial[HostPathSize];
    PartialPath(path, partial);
    if (!HoldCleanup())
        return 0;
    int written = Remember(partial, CleanupFile) && WriteImageFileAs(partial, dib, format, quality);
    if (!written)
        RemoveRemembered(partial);
    ReleaseCleanup();
    return written;
}

int CommitPartialFile(const wchar_t *path)
{
    wchar_t partial[HostPathSize];
    PartialPath(path, partial);
    if (!HoldCleanup())
        return 0;
    int moved = MoveFileExW(partial, path, MOVEFILE_REPLACE_EXISTING) && Remember(path, CleanupFile);
    RemoveRemembered(partial);
    ReleaseCleanup();
    return moved;
}

int WriteOutputFile(const wchar_t *path, const BYTE *dib, int format, int quality,
                    int keepRemembered)
{
    if (!HoldCleanup())
        return 0;
    int moved = WritePartialFile(path, dib, format, quality) && CommitPartialFile(path);
    if (moved && !keepRemembered)
        Forget(path);
    ReleaseCleanup();
    return moved;
}
