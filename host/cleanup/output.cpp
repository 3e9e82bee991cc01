/*
 * Checks where outputs may go, writes each one under a unique partial name beside its target, and
 * swaps a group of them into place together. An OutputFile goes through OpenOutput, then one of
 * the partial writers or the open, write and close stream calls, then CommitOutputs, and last
 * CloseOutput. Files made or moved on the way are entered in the clean-up list in the same cleanup
 * step as the disk change, so an interrupt finds list and disk in agreement. Failures leave a
 * system code in the output's error field, which OutputFailure turns into a message.
 */
#include "host/base/console_text.h"
#include "host/cleanup/output.h"
#include "host/pictures/image_internal.h"
#include "host/base/paths.h"
#include "host/cleanup/cleanup.h"
#include "raster/dib.h"
#include <shlwapi.h>
#include <stdio.h>
#include <wchar.h>

// Shared by all threads and raised with InterlockedIncrement, so two names made at once still
// differ.
static volatile LONG uniqueCounter;

// path with ".TAG-PID-N" before its extension (after the name when it has
// none), N counting through the process: a name no other run makes.
static wchar_t *AllocTaggedName(const wchar_t *path, const wchar_t *tag)
{
    // Without an extension PathFindExtensionW points at the terminator, so stem is the whole
    // length. For out.png, tag partial, process 1234 and count 1, stem is 3 and the result is
    // out.partial-1234-1.png.
    size_t stem = (size_t)(PathFindExtensionW(path) - path);
    wchar_t middle[64];
    swprintf(middle, 64, L".%ls-%lu-%ld", tag, GetCurrentProcessId(),
             InterlockedIncrement(&uniqueCounter));
    wchar_t *head = AllocJoined(path, NULL);
    if (!head)
        return NULL;
    head[stem] = 0;
    wchar_t *named = AllocJoined(head, middle);
    FreePath(head);
    wchar_t *full = named ? AllocJoined(named, path + stem) : NULL;
    FreePath(named);
    return full;
}

// The name was taken. Callers try again only for this, since the next name has a new number; other
// errors would just come back.
static int Clash(DWORD error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

int CheckFolderTakesFiles(const wchar_t *folder, char *message, int size)
{
    wchar_t *base = AllocChildPath(folder, L".kvhost-probe");
    // Stands as the reason when base could not be allocated and the loop never runs.
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;
    for (int attempt = 0; base && attempt < 100; attempt++) {
        wchar_t *probe = AllocTaggedName(base, L"run");
        // CREATE_NEW leaves an existing file alone, and the probe disappears when its handle is
        // closed, so a successful check leaves nothing behind.
        HANDLE file = probe ? CreateFileW(probe, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL)
                            : INVALID_HANDLE_VALUE;
        // Read before FreePath and CloseHandle, which may change the last error.
        error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        FreePath(probe);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        if (!Clash(error))
            break;
    }
    FreePath(base);
    if (error == 0)
        return 1;
    char reason[256];
    SystemReason(error, reason, sizeof reason);
    FormatText(message, size, "%ls: cannot make a file in the folder: %s", folder, reason);
    return 0;
}

int CheckReplaceable(const wchar_t *path, char *message, int size)
{
    wchar_t *file = AllocFilePath(path);
    DWORD attributes = file ? GetFileAttributesW(file) : INVALID_FILE_ATTRIBUTES;
    // Stays 0 when there is no file at path: nothing has to be replaced, so the check passes.
    DWORD error = 0;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        error = ERROR_ACCESS_DENIED;
    } else if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Opening for deletion is refused while a program holds the file
        // without sharing that: the commit could not move it aside.
        HANDLE held = CreateFileW(file, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
        if (held == INVALID_HANDLE_VALUE)
            error = GetLastError();
        else
            CloseHandle(held);
    }
    FreePath(file);
    if (!error)
        return 1;
    char reason[256];
    SystemReason(error, reason, sizeof reason);
    // INVALID_FILE_ATTRIBUTES has the read-only bit set too, but error is then 0 and this line is
    // not reached.
    FormatText(message, size, "cannot replace %ls: %s%s", path, reason,
               attributes & FILE_ATTRIBUTE_READONLY ? " (the file is read-only)" : "");
    return 0;
}

int CheckOutputPlace(const wchar_t *path, const wchar_t *const *inputs, int inputCount,
                     char *message, int size)
{
    if (IsFolder(path))
        return FormatText(message, size, "%ls is a folder", path), 0;
    wchar_t *file = AllocFilePath(path);
    FreePath(file);
    if (!file)
        return FormatText(message, size, "%ls: the name is too long", path), 0;
    if (!ParentIsFolder(path))
        return FormatText(message, size, "%ls: no such folder", path), 0;
    // SamePath also catches other spellings, links to one file and photo copies, so a commit
    // cannot replace an input reached by another name. Null inputs are passed over.
    for (int i = 0; i < inputCount; i++)
        if (inputs[i] && SamePath(path, inputs[i]))
            return FormatText(message, size, "%ls is an input (%ls); name another output", path,
                            inputs[i]), 0;
    // The probe creates a file, so it waits until the checks that only look have passed.
    wchar_t *folder = AllocParentFolder(path);
    int ok = folder && CheckFolderTakesFiles(folder, message, size) &&
             CheckReplaceable(path, message, size);
    FreePath(folder);
    return ok;
}

int CheckOutputPath(const wchar_t *path, int format, const wchar_t *const *inputs, int inputCount,
                    int *chosen, char *message, int size)
{
    // CheckOutputPlace tests this as well, but a folder without a known extension would otherwise
    // be told to name a format.
    if (IsFolder(path))
        return FormatText(message, size, "%ls is a folder", path), 0;
    int byName = ImageFormatOf(path);
    *chosen = format ? format : byName;
    if (!*chosen) {
        char accepted[128];
        AcceptedImageFormats(accepted, sizeof accepted);
        return FormatText(message, size, "%ls: name the format by the extension (%s)", path,
                          accepted), 0;
    }
    // A clash needs both sides: with a format given, an extension that names none is accepted.
    if (format && byName && byName != format)
        return FormatText(message, size, "%ls: the extension names another format than --format",
                        path), 0;
    return CheckOutputPlace(path, inputs, inputCount, message, size);
}

static ULONGLONG EncodedBytes(int width, int height, int format)
{
    // The size of a 24-bit bitmap file: 100 by 100 pixels take 54 bytes of headers and 100 rows of
    // 300, 30,054 in all. The cast comes before the product so that large pictures do not overflow
    // an int.
    ULONGLONG raw = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) +
                    (ULONGLONG)DibStride(24, width) * height;
    const PictureFormat *row = PictureFormatOf(format);
    // leastFraction divides the bitmap size, so 10 would turn 30,054 into 3,005; an unknown format
    // or a 0 keeps the full size.
    return row && row->leastFraction ? raw / row->leastFraction : raw;
}

ULONGLONG EstimatedBytes(int width, int height, int fitWidth, int fitHeight, int format)
{
    ULONGLONG least = 0;
    // Tries the picture as it is and turned by a quarter, and keeps the smaller size. 4000 by 2000
    // fitted into 1000 by 500 gives 1000 by 500 upright but 250 by 500 when turned, so the second
    // counts.
    for (int turn = 0; turn < 2; turn++) {
        int w = turn ? height : width, h = turn ? width : height, fitW = w, fitH = h;
        // Pictures that already fit are not enlarged, and a fitWidth of 0 means no fitting at all.
        if (fitWidth && (w > fitWidth || h > fitHeight)) {
            double scale = (double)fitWidth / w < (double)fitHeight / h ? (double)fitWidth / w
                                                                         : (double)fitHeight / h;
            // A very thin picture may scale to less than one pixel, so each side is kept at 1 or
            // more.
            fitW = (int)(w * scale) > 0 ? (int)(w * scale) : 1;
            fitH = (int)(h * scale) > 0 ? (int)(h * scale) : 1;
        }
        ULONGLONG bytes = EncodedBytes(fitW, fitH, format);
        least = turn == 0 || bytes < least ? bytes : least;
    }
    return least;
}

static void SizeText(ULONGLONG bytes, char *text, int size)
{
    // Both units round up: 1,025 bytes read as 2 KB, and one byte over 10 MB reads as 11 MB.
    if (bytes < 10ull * 1024 * 1024)
        FormatText(text, size, "%lu KB", (unsigned long)((bytes + 1023) / 1024));
    else
        FormatText(text, size, "%lu MB", (unsigned long)((bytes + (1 << 20) - 1) >> 20));
}

int CheckFreeSpace(const wchar_t *folder, ULONGLONG needed, const char *what, char *message,
                   int size)
{
    ULARGE_INTEGER available = {}, total, free;
    // The empty name only adds the closing backslash, which GetDiskFreeSpaceExW requires for a
    // network share.
    wchar_t *file = AllocChildPath(folder, L"");
    int known = file && GetDiskFreeSpaceExW(file, &available, &total, &free);
    FreePath(file);
    // Space that cannot be found out does not stop the run. available is what this user may still
    // use, which a quota can make less than the disk's free space.
    if (!known || available.QuadPart >= needed)
        return 1;
    char want[32], have[32];
    SizeText(needed, want, sizeof want);
    SizeText(available.QuadPart, have, sizeof have);
    FormatText(message, size, "not enough free space for %s in %ls: about %s needed, %s free", what,
               folder, want, have);
    return 0;
}

int SameVolume(const wchar_t *a, const wchar_t *b)
{
    // One block holds both names; volumeB points into its second half, so only volumeA is freed.
    wchar_t *volumeA = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, 2 * LongPathSize * sizeof(wchar_t));
    if (!volumeA)
        return 1;
    wchar_t *volumeB = volumeA + LongPathSize;
    // Unknown counts as one volume: the room asked for is then the larger.
    int same = !GetVolumePathNameW(a, volumeA, LongPathSize) ||
               !GetVolumePathNameW(b, volumeB, LongPathSize) || _wcsicmp(volumeA, volumeB) == 0;
    HeapFree(GetProcessHeap(), 0, volumeA);
    return same;
}

int OpenOutput(OutputFile *output, const wchar_t *shown)
{
    // Whatever output held is overwritten, not freed, so an output in use must go through
    // CloseOutput first. After a failure here CloseOutput still frees the half that was allocated.
    ZeroMemory(output, sizeof *output);
    output->shown = AllocJoined(shown, NULL);
    output->path = AllocFilePath(shown);
    output->error = ERROR_NOT_ENOUGH_MEMORY;
    return output->shown && output->path;
}

void CloseOutput(OutputFile *output)
{
    // Only memory is released: files on disk and their entries in the clean-up list are left as
    // they are. The zeroed fields make a second call harmless.
    FreePath(output->shown);
    FreePath(output->path);
    FreePath(output->partial);
    FreePath(output->aside);
    ZeroMemory(output, sizeof *output);
}

// The partial name made (exclusively) and remembered in one step, so that
// an interrupt either sees it or it does not exist.
static HANDLE CreatePartial(OutputFile *output, DWORD share)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        wchar_t *partial = AllocTaggedName(output->path, L"partial");
        if (!partial) {
            output->error = ERROR_NOT_ENOUGH_MEMORY;
            return INVALID_HANDLE_VALUE;
        }
        if (!BeginCleanupStep()) {
            FreePath(partial);
            output->error = ERROR_OPERATION_ABORTED;
            return INVALID_HANDLE_VALUE;
        }
        // CREATE_NEW fails if the name exists, so a file of someone else's is never opened or cut
        // short; the loop then tries the next number.
        HANDLE file = CreateFileW(partial, GENERIC_WRITE, share, NULL, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
        output->error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        // A file missing from the list would outlive an interrupt, so it is deleted again before
        // the step ends.
        if (file != INVALID_HANDLE_VALUE && !Remember(partial, CleanupFile)) {
            CloseHandle(file);
            DeleteFileW(partial);
            file = INVALID_HANDLE_VALUE;
            output->error = ERROR_NOT_ENOUGH_MEMORY;
        }
        EndCleanupStep();
        if (file != INVALID_HANDLE_VALUE) {
            // The name now belongs to output, and a set partial means that a file of that name
            // exists to be committed or removed.
            output->partial = partial;
            return file;
        }
        FreePath(partial);
        if (!Clash(output->error))
            break;
    }
    return INVALID_HANDLE_VALUE;
}

// kind: an Image* format, or 0 for raw bytes.
static int WritePartial(OutputFile *output, const void *data, DWORD size, int format, int quality)
{
    // Writing again replaces the earlier attempt; otherwise its name would be lost while the file
    // stayed on disk.
    if (output->partial) {
        RemoveRemembered(output->partial);
        FreePath(output->partial);
        output->partial = NULL;
    }
    if (!HoldCleanup()) {
        output->error = ERROR_OPERATION_ABORTED;
        return 0;
    }
    int ok = 0;
    // Opened without sharing, so nobody can delete the file while it is being written; the hold
    // therefore lasts until the handle is closed.
    HANDLE file = CreatePartial(output, 0);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD put = 0;
        if (format)
            ok = WriteImageToHandle(file, (const BYTE *)data, format, quality, output->details,
                                    &output->error);
        else if (!(ok = WriteFile(file, data, size, &put, NULL) && put == size))
            output->error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;   // a short write
        // Closing can report a write that failed late, so it counts as a failure too, but an
        // earlier error is not overwritten.
        if (!CloseHandle(file) && ok) {
            ok = 0;
            output->error = GetLastError();
        }
        // A null partial is how CommitOutputs recognises an output that was not fully written.
        if (!ok) {
            RemoveRemembered(output->partial);
            FreePath(output->partial);
            output->partial = NULL;
        }
    }
    ReleaseCleanup();
    return ok;
}

int WritePartialOutput(OutputFile *output, const BYTE *dib, int format, int quality)
{
    // format must not be 0 here: that selects raw bytes, and with a size of 0 the file would be
    // empty.
    return WritePartial(output, dib, 0, format, quality);
}

int WritePartialBytes(OutputFile *output, const void *bytes, DWORD size)
{
    return WritePartial(output, bytes, size, 0, 0);
}

HANDLE OpenPartialStream(OutputFile *output)
{
    if (output->partial) {
        RemoveRemembered(output->partial);
        FreePath(output->partial);
        output->partial = NULL;
    }
    if (!HoldCleanup()) {
        output->error = ERROR_OPERATION_ABORTED;
        return INVALID_HANDLE_VALUE;
    }
    // Shared for deletion: an interrupt's clean-up takes the file while the
    // writer still holds it open.
    HANDLE file = CreatePartial(output, FILE_SHARE_READ | FILE_SHARE_DELETE);
    // The hold covers only the creation, unlike in WritePartial, so an interrupt need not wait for
    // a long stream to end. The caller must hand the handle to ClosePartialStream.
    ReleaseCleanup();
    return file;
}

int WritePartialStream(OutputFile *output, HANDLE file, const void *bytes, DWORD size)
{
    DWORD put = 0;
    if (WriteFile(file, bytes, size, &put, NULL) && put == size)
        return 1;
    // The partial stays after a failed write; the caller drops it by closing with whole set to 0.
    output->error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;   // a short write
    return 0;
}

int ClosePartialStream(OutputFile *output, HANDLE file, int whole)
{
    // The handle is closed before the file is removed, and a failed close turns a whole output
    // into a failed one.
    if (!CloseHandle(file) && whole) {
        whole = 0;
        output->error = GetLastError();
    }
    if (!whole && output->partial) {
        RemoveRemembered(output->partial);
        FreePath(output->partial);
        output->partial = NULL;
    }
    return whole;
}

// The earlier file under a unique name beside it, remembered to be put
// back, in one step. 1 also when there is none.
static int MoveAside(OutputFile *output)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        // Looked up anew on each attempt, since the earlier file may vanish in between. Other
        // lookup errors go on to the move, which reports its own.
        DWORD attributes = GetFileAttributesW(output->path);
        if (attributes == INVALID_FILE_ATTRIBUTES && (GetLastError() == ERROR_FILE_NOT_FOUND ||
                                                      GetLastError() == ERROR_PATH_NOT_FOUND))
            return 1;
        // A folder in the way is never moved: it is no earlier output.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return output->error = ERROR_ALREADY_EXISTS, 0;
        wchar_t *aside = AllocTaggedName(output->path, L"earlier");
        if (!aside)
            return output->error = ERROR_NOT_ENOUGH_MEMORY, 0;
        if (!BeginCleanupStep()) {
            FreePath(aside);
            return output->error = ERROR_OPERATION_ABORTED, 0;
        }
        // Without flags the move never overwrites: a taken name comes back as a clash and gets the
        // next number.
        int moved = MoveFileExW(output->path, aside, 0);
        output->error = moved ? 0 : GetLastError();
        // If it cannot be recorded, the file goes straight back, as nothing else would know to
        // restore it.
        if (moved && !RememberAside(aside, output->path)) {
            MoveFileExW(aside, output->path, 0);
            moved = 0;
            output->error = ERROR_NOT_ENOUGH_MEMORY;
        }
        EndCleanupStep();
        if (moved) {
            output->aside = aside;
            return 1;
        }
        FreePath(aside);
        if (!Clash(output->error))
            return 0;
    }
    return 0;
}

// The partial takes the name (now free), remembered as placed.
static int Place(OutputFile *output)
{
    if (!BeginCleanupStep())
        return output->error = ERROR_OPERATION_ABORTED, 0;
    // No replace flag: if another program has created a file under this name since MoveAside, the
    // placing fails instead of destroying it.
    int moved = MoveFileExW(output->partial, output->path, 0);
    output->error = moved ? 0 : GetLastError();
    if (moved) {
        // The list follows the rename: the partial name is gone, and the file under the final name
        // must be removable until the commit is complete.
        Forget(output->partial);
        Remember(output->path, CleanupPlaced);
        FreePath(output->partial);
        output->partial = NULL;
    }
    EndCleanupStep();
    return moved;
}

// Back as before the commit: the placed outputs go (their partials are
// gone with them), the earlier files take their names again.
static void UndoCommit(OutputFile *outputs, int count)
{
    // All placed outputs go before any earlier file returns, because an earlier file needs its
    // name free. CommitOutputs starts only when each output has a partial, so a null one here
    // means placed.
    for (int i = count - 1; i >= 0; i--)
        if (!outputs[i].partial)
            RemoveRemembered(outputs[i].path);   // placed: its partial became it
    for (int i = count - 1; i >= 0; i--)
        if (outputs[i].aside) {
            RemoveRemembered(outputs[i].aside);
            FreePath(outputs[i].aside);
            outputs[i].aside = NULL;
        }
}

int CommitOutputs(OutputFile *outputs, int count, int finishesRun, int *failed)
{
    *failed = -1;
    // Checked for the whole group before the first file is moved, so a missing partial leaves the
    // disk as it was.
    for (int i = 0; i < count; i++)
        if (!outputs[i].partial)
            return *failed = i, outputs[i].error = ERROR_INVALID_PARAMETER, 0;
    int ok = 1;
    // All earlier files are moved aside before the first output is placed. failed receives the
    // index of the output that stopped the commit, and stays -1 when no single one is to blame.
    for (int i = 0; ok && i < count; i++)
        if (!MoveAside(&outputs[i]))
            ok = 0, *failed = i;
    for (int i = 0; ok && i < count; i++)
        if (!Place(&outputs[i]))
            ok = 0, *failed = i;
    // In one step the outputs stay and the earlier files become the run's
    // to delete: an interrupt from here on keeps the new ones.
    if (ok && BeginCleanupStep()) {
        for (int i = 0; i < count; i++) {
            Forget(outputs[i].path);
            if (outputs[i].aside) {
                Forget(outputs[i].aside);
                Remember(outputs[i].aside, CleanupFile);
            }
        }
        // Inside the same step, so no interrupt can fall between keeping the outputs and ending
        // the run.
        if (finishesRun)
            FinishRun();
        EndCleanupStep();
        // The deletions come after the step; an interrupt during them still finds the remaining
        // earlier files listed for removal.
        for (int i = 0; i < count; i++)
            if (outputs[i].aside) {
                RemoveRemembered(outputs[i].aside);
                FreePath(outputs[i].aside);
                outputs[i].aside = NULL;
            }
        return 1;
    }
    if (ok)
        *failed = -1;   // interrupted: the handler undoes it all
    else if (!Interrupted())
        UndoCommit(outputs, count);
    // An interrupt may also arrive during a failed move or the undo; no output is then named as
    // the cause.
    if (Interrupted())
        *failed = -1;
    return 0;
}

int WriteOutputFile(OutputFile *output, const BYTE *dib, int format, int quality, int finishesRun)
{
    int failed = 0;
    if (!WritePartialOutput(output, dib, format, quality))
        return 0;
    if (CommitOutputs(output, 1, finishesRun, &failed))
        return 1;
    // After a failed commit the unplaced partial is taken off the disk, while its name stays in
    // output until CloseOutput frees it.
    if (output->partial)
        RemoveRemembered(output->partial);
    return 0;
}

void OutputFailure(const OutputFile *output, const char *what, char *message, int size)
{
    char reason[256];
    SystemReason(output->error, reason, sizeof reason);
    // what may be null, giving "cannot write out.png: reason"; shown is null when OpenOutput could
    // not copy the name.
    FormatText(message, size, "cannot write%s%s %ls: %s", what ? " " : "", what ? what : "",
               output->shown ? output->shown : L"", reason);
}
