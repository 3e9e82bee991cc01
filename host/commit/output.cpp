#include "host/base/console_text.h"
#include "host/commit/output.h"
#include "host/pictures/picture_write.h"
#include "host/base/paths.h"
#include "host/commit/cleanup.h"
#include "host/commit/run_journal.h"
#include "host/commit/test_stops.h"
#include "raster/dib.h"
#include <shlwapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static volatile LONG uniqueCounter;

// path with ".TAG-PID-N" before its extension (after the name when it has
// none), N counting through the process: a name no other run makes.
static wchar_t *AllocTaggedName(const wchar_t *path, const wchar_t *tag)
{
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

static int Clash(DWORD error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

int CheckFolderTakesFiles(const wchar_t *folder, char *message, int size)
{
    wchar_t *base = AllocChildPath(folder, L".kvhost-probe");
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;
    for (int attempt = 0; base && attempt < 100; attempt++) {
        wchar_t *probe = AllocTaggedName(base, L"run");
        HANDLE file = probe ? CreateFileW(probe, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL)
                            : INVALID_HANDLE_VALUE;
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
    FormatText(message, size, "cannot replace %ls: %s%s", path, reason,
               attributes & FILE_ATTRIBUTE_READONLY ? " (the file is read-only)" : "");
    return 0;
}

// The name's last part as given (after the last slash of either kind).
static const wchar_t *LastPart(const wchar_t *path)
{
    const wchar_t *name = path + wcslen(path);
    while (name > path && name[-1] != L'\\' && name[-1] != L'/')
        name--;
    return name;
}

static int SameIgnoringCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; a++, b++)
        if (CharUpperW((LPWSTR)(ULONG_PTR)*a) != CharUpperW((LPWSTR)(ULONG_PTR)*b))
            return 0;
    return *a == *b;
}

// Another file in the folder whose name is file's spelt otherwise, into
// other (MAX_PATH): the file calls would find it by file's name, or, with
// both there, find it once file's own is moved aside. The pattern with the
// last character open lists every spelling in one search.
static int HasOtherSpelling(const wchar_t *file, wchar_t *other)
{
    const wchar_t *name = LastPart(file);
    if (!*name || wcspbrk(name, L"*?"))
        return 0;   // no file's name: the file calls refuse it themselves
    wchar_t *pattern = AllocJoined(file, NULL);
    if (!pattern)
        return 0;
    pattern[wcslen(pattern) - 1] = L'?';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    int twin = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do
            twin = SameIgnoringCase(found.cFileName, name) && wcscmp(found.cFileName, name) != 0;
        while (!twin && FindNextFileW(search, &found));
        FindClose(search);
    }
    FreePath(pattern);
    if (twin)
        lstrcpynW(other, found.cFileName, MAX_PATH);
    return twin;
}

// A last part that ends in a dot or a space is cut by the file calls.
static int CheckNameEnd(const wchar_t *path, char *message, int size)
{
    const wchar_t *name = LastPart(path);
    size_t length = wcslen(name);
    int folderName = wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
    if (length == 0 || folderName || (name[length - 1] != L'.' && name[length - 1] != L' '))
        return 1;
    FormatText(message, size, "%ls: the name ends in a %s, which Windows drops, so that it names "
               "another file; name the output without it", path,
               name[length - 1] == L'.' ? "dot" : "space");
    return 0;
}

static int CheckSpelling(const wchar_t *path, char *message, int size)
{
    wchar_t *file = AllocFilePath(path), other[MAX_PATH];
    int twin = file && HasOtherSpelling(file, other);
    FreePath(file);
    if (!twin)
        return 1;
    FormatText(message, size, "%ls: the folder holds %ls, which the file calls do not tell from "
               "this name; name another output", path, other);
    return 0;
}

int CheckOutputName(const wchar_t *path, char *message, int size)
{
    return CheckNameEnd(path, message, size) && CheckSpelling(path, message, size);
}

int CheckOutputPlace(const wchar_t *path, const wchar_t *const *inputs, int inputCount,
                     char *message, int size)
{
    if (!CheckNameEnd(path, message, size))
        return 0;
    if (IsFolder(path))
        return FormatText(message, size, "%ls is a folder", path), 0;
    wchar_t *file = AllocFilePath(path);
    FreePath(file);
    if (!file)
        return FormatText(message, size, "%ls: the name is too long", path), 0;
    if (!ParentIsFolder(path))
        return FormatText(message, size, "%ls: no such folder", path), 0;
    for (int i = 0; i < inputCount; i++)
        if (inputs[i] && SamePath(path, inputs[i]))
            return FormatText(message, size, "%ls is an input (%ls); name another output", path,
                            inputs[i]), 0;
    if (!CheckSpelling(path, message, size))
        return 0;
    wchar_t *folder = AllocParentFolder(path);
    int ok = folder && CheckFolderTakesFiles(folder, message, size) &&
             CheckReplaceable(path, message, size);
    FreePath(folder);
    return ok;
}

int CheckOutputPath(const wchar_t *path, int format, const wchar_t *const *inputs, int inputCount,
                    int *chosen, char *message, int size)
{
    if (!CheckNameEnd(path, message, size))
        return 0;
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
    if (format && byName && byName != format)
        return FormatText(message, size, "%ls: the extension names another format than --format",
                        path), 0;
    return CheckOutputPlace(path, inputs, inputCount, message, size);
}

static void SizeText(ULONGLONG bytes, char *text, int size)
{
    if (bytes < 10ull * 1024 * 1024)
        FormatText(text, size, "%lu KB", (unsigned long)((bytes + 1023) / 1024));
    else
        FormatText(text, size, "%lu MB", (unsigned long)((bytes + (1 << 20) - 1) >> 20));
}

int CheckFreeSpace(const wchar_t *folder, ULONGLONG needed, const char *what, char *message,
                   int size)
{
    ULARGE_INTEGER available = {}, total, free;
    wchar_t *file = AllocChildPath(folder, L"");
    int known = file && GetDiskFreeSpaceExW(file, &available, &total, &free);
    FreePath(file);
    if (!known || available.QuadPart >= needed)
        return 1;
    char want[32], have[32];
    SizeText(needed, want, sizeof want);
    SizeText(available.QuadPart, have, sizeof have);
    FormatText(message, size, "not enough free space for %s in %ls: about %s needed, %s free", what,
               folder, want, have);
    return 0;
}

// What stands at path now.
static void ReadPlace(const wchar_t *path, OutputPlace *place)
{
    ZeroMemory(place, sizeof *place);
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        place->found = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        return;
    }
    place->found = 1;
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    BY_HANDLE_FILE_INFORMATION info;
    if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info)) {
        place->volume = info.dwVolumeSerialNumber;
        place->indexHigh = info.nFileIndexHigh;
        place->indexLow = info.nFileIndexLow;
        place->size = (ULONGLONG)info.nFileSizeHigh << 32 | info.nFileSizeLow;
        place->written = info.ftLastWriteTime;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

static int SamePlace(const OutputPlace *a, const OutputPlace *b)
{
    return a->found == b->found && a->volume == b->volume && a->indexHigh == b->indexHigh &&
           a->indexLow == b->indexLow && a->size == b->size &&
           CompareFileTime(&a->written, &b->written) == 0;
}

void NoteOutputPlace(OutputFile *output)
{
    if (output->path)
        ReadPlace(output->path, &output->place);
}

int SameVolume(const wchar_t *a, const wchar_t *b)
{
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
    ZeroMemory(output, sizeof *output);
    output->shown = AllocJoined(shown, NULL);
    output->path = AllocFilePath(shown);
    output->error = ERROR_NOT_ENOUGH_MEMORY;
    NoteOutputPlace(output);
    return output->shown && output->path;
}

void CloseOutput(OutputFile *output)
{
    FreePath(output->shown);
    FreePath(output->path);
    FreePath(output->partial);
    FreePath(output->aside);
    ZeroMemory(output, sizeof *output);
}

// Whether a Remember that failed failed for the journal.
static void RememberFailed(OutputFile *output)
{
    output->error = GetLastError();
    output->cause = output->error == ERROR_OPERATION_ABORTED || output->error == ERROR_NOT_ENOUGH_MEMORY
                        ? OutputSystemError
                        : OutputJournal;
}

// The partial name remembered, then made (exclusively), in one step, so
// that an interrupt sees it remembered whenever it exists. A name that is
// taken already is never remembered: the undo would take another's file.
static HANDLE CreatePartial(OutputFile *output, DWORD share)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        wchar_t *partial = AllocTaggedName(output->path, L"partial");
        if (!partial) {
            output->error = ERROR_NOT_ENOUGH_MEMORY;
            return INVALID_HANDLE_VALUE;
        }
        if (GetFileAttributesW(partial) != INVALID_FILE_ATTRIBUTES) {
            FreePath(partial);
            continue;
        }
        if (!BeginCleanupStep()) {
            FreePath(partial);
            output->error = ERROR_OPERATION_ABORTED;
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = INVALID_HANDLE_VALUE;
        if (!Remember(partial, CleanupFile)) {
            RememberFailed(output);
            EndCleanupStep();
            FreePath(partial);
            return INVALID_HANDLE_VALUE;
        }
        file = CreateFileW(partial, GENERIC_WRITE, share, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        output->error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (file == INVALID_HANDLE_VALUE)
            Forget(partial);
        EndCleanupStep();
        if (file != INVALID_HANDLE_VALUE) {
            output->partial = partial;
            return file;
        }
        FreePath(partial);
        if (!Clash(output->error))
            break;
    }
    return INVALID_HANDLE_VALUE;
}

// The partial file of an earlier try is dropped: removed, and no longer
// remembered for the clean-up.
static void ForgetPartial(OutputFile *output)
{
    if (!output->partial)
        return;
    RemoveRemembered(output->partial);
    FreePath(output->partial);
    output->partial = NULL;
}

// A new partial file's start: the earlier one forgotten and the clean-up
// held off (ReleaseCleanup after); 0 when an interrupt's clean-up is under
// way.
static int BeginPartial(OutputFile *output)
{
    ForgetPartial(output);
    output->cause = OutputSystemError;
    if (!HoldCleanup()) {
        output->error = ERROR_OPERATION_ABORTED;
        return 0;
    }
    return 1;
}

// kind: an Image* format, or 0 for raw bytes.
static int WritePartial(OutputFile *output, const void *data, DWORD size, int format, int quality)
{
    if (!BeginPartial(output))
        return 0;
    int ok = 0;
    HANDLE file = CreatePartial(output, 0);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD put = 0;
        if (format)
            ok = WriteImageToHandle(file, (const BYTE *)data, format, quality, output->details,
                                    &output->error);
        else if (!(ok = WriteFile(file, data, size, &put, NULL) && put == size))
            output->error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;   // a short write
        if (!CloseHandle(file) && ok) {
            ok = 0;
            output->error = GetLastError();
        }
        if (!ok)
            ForgetPartial(output);
    }
    ReleaseCleanup();
    return ok;
}

int WritePartialOutput(OutputFile *output, const BYTE *dib, int format, int quality)
{
    return WritePartial(output, dib, 0, format, quality);
}

int WritePartialBytes(OutputFile *output, const void *bytes, DWORD size)
{
    return WritePartial(output, bytes, size, 0, 0);
}

HANDLE OpenPartialStream(OutputFile *output)
{
    if (!BeginPartial(output))
        return INVALID_HANDLE_VALUE;
    // Shared for deletion: an interrupt's clean-up takes the file while the
    // writer still holds it open.
    HANDLE file = CreatePartial(output, FILE_SHARE_READ | FILE_SHARE_DELETE);
    ReleaseCleanup();
    return file;
}

int WritePartialStream(OutputFile *output, HANDLE file, const void *bytes, DWORD size)
{
    DWORD put = 0;
    if (WriteFile(file, bytes, size, &put, NULL) && put == size)
        return 1;
    output->error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;   // a short write
    return 0;
}

int ClosePartialStream(OutputFile *output, HANDLE file, int whole)
{
    if (!CloseHandle(file) && whole) {
        whole = 0;
        output->error = GetLastError();
    }
    if (!whole)
        ForgetPartial(output);
    return whole;
}

// The tests' hooks into a commit: a stop at each step (TestStopPoint), and
// KVHOST_TEST_PAUSE=commit or kept, which waits for a console event before
// the commit's first step or just after its turn.
static void StopPoint()
{
    TestStopPoint(StopInCommit);
}

static void PausePoint(const char *name)
{
    char text[16] = "";
    DWORD got = GetEnvironmentVariableA("KVHOST_TEST_PAUSE", text, sizeof text);
    if (got == 0 || got >= sizeof text || strcmp(text, name) != 0)
        return;
    Say(stderr, "kvhost: test pause: %s\n", name);
    AwaitAnyEvent();
}

// The place is as it was noted when the output was checked; else the
// change as the output's cause.
static int PlaceUnchanged(OutputFile *output)
{
    OutputPlace now;
    wchar_t other[MAX_PATH];
    ReadPlace(output->path, &now);
    int twin = HasOtherSpelling(output->path, other);
    if (SamePlace(&now, &output->place) && !twin)
        return 1;
    output->cause = twin || !output->place.found ? OutputAppeared
                  : !now.found                   ? OutputGone
                                                 : OutputChanged;
    output->error = ERROR_FILE_EXISTS;
    return 0;
}

// The earlier file under a unique name beside it: remembered to be put
// back, then moved, in one step. 1 also when there is none.
static int MoveAside(OutputFile *output)
{
    // The look holds the clean-up: an interrupt's undo waits for it rather
    // than meeting the folder held open by its search.
    if (!HoldCleanup())
        return output->error = ERROR_OPERATION_ABORTED, 0;
    int unchanged = PlaceUnchanged(output);
    ReleaseCleanup();
    if (!unchanged)
        return 0;
    if (!output->place.found)
        return 1;
    // A folder in the way is never moved: it is no earlier output.
    DWORD attributes = GetFileAttributesW(output->path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return output->error = ERROR_ALREADY_EXISTS, 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        wchar_t *aside = AllocTaggedName(output->path, L"earlier");
        if (!aside)
            return output->error = ERROR_NOT_ENOUGH_MEMORY, 0;
        if (GetFileAttributesW(aside) != INVALID_FILE_ATTRIBUTES) {
            FreePath(aside);
            continue;
        }
        if (!BeginCleanupStep()) {
            FreePath(aside);
            return output->error = ERROR_OPERATION_ABORTED, 0;
        }
        int moved = 0;
        if (!RememberAside(aside, output->path)) {
            RememberFailed(output);
        } else {
            StopPoint();
            moved = MoveFileExW(output->path, aside, 0);
            output->error = moved ? 0 : GetLastError();
            if (!moved)
                Forget(aside);
        }
        EndCleanupStep();
        if (moved) {
            output->aside = aside;
            return 1;
        }
        FreePath(aside);
        if (output->cause != OutputSystemError || !Clash(output->error))
            return 0;
    }
    return 0;
}

// The partial takes the name (now free): remembered as placed (by the
// partial's size and write time, which the rename keeps), then renamed, in
// one step.
static int Place(OutputFile *output)
{
    if (!BeginCleanupStep())
        return output->error = ERROR_OPERATION_ABORTED, 0;
    int moved = 0;
    if (!RememberPlaced(output->path, output->partial)) {
        RememberFailed(output);
    } else {
        StopPoint();
        moved = MoveFileExW(output->partial, output->path, 0);
        output->error = moved ? 0 : GetLastError();
        if (!moved) {
            Forget(output->path);
            // Nothing stood there when it was checked, nor at the commit's
            // look: it came since.
            if (Clash(output->error) && !output->place.found)
                output->cause = OutputAppeared;
        }
    }
    EndCleanupStep();
    if (!moved)
        return 0;
    StopPoint();
    Forget(output->partial);
    FreePath(output->partial);
    output->partial = NULL;
    return 1;
}

// Back as before the commit: the placed outputs go (their partials are
// gone with them), the earlier files take their names again.
static void UndoCommit(OutputFile *outputs, int count)
{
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

// The earlier files, now the run's: deleted, then forgotten.
static void DeleteEarlierFiles(OutputFile *outputs, int count)
{
    for (int i = 0; i < count; i++)
        if (outputs[i].aside) {
            StopPoint();
            DeleteFileW(outputs[i].aside);
            StopPoint();
            Forget(outputs[i].aside);
            FreePath(outputs[i].aside);
            outputs[i].aside = NULL;
        }
}

int CommitOutputs(OutputFile *outputs, int count, int finishesRun, int *failed)
{
    *failed = -1;
    for (int i = 0; i < count; i++) {
        outputs[i].cause = OutputSystemError;
        if (!outputs[i].partial)
            return *failed = i, outputs[i].error = ERROR_INVALID_PARAMETER, 0;
    }
    PausePoint("commit");
    int ok = 1;
    for (int i = 0; ok && i < count; i++) {
        StopPoint();
        if (!MoveAside(&outputs[i]))
            ok = 0, *failed = i;
    }
    for (int i = 0; ok && i < count; i++) {
        StopPoint();
        if (!Place(&outputs[i]))
            ok = 0, *failed = i;
    }
    // The turn, in one line of the journal and one step: the outputs stay
    // and the earlier files become the run's to delete, so that from here
    // on an interrupt or a kill keeps the new ones.
    StopPoint();
    if (ok && BeginCleanupStep()) {
        int kept = KeepPlaced();
        if (kept && finishesRun)
            FinishRun();
        EndCleanupStep();
        if (kept) {
            PausePoint("kept");
            DeleteEarlierFiles(outputs, count);
            return 1;
        }
        if (!Interrupted()) {
            ok = 0;
            *failed = 0;
            outputs[0].error = GetLastError();
            outputs[0].cause = OutputJournal;
        }
    }
    if (ok)
        *failed = -1;   // interrupted: the handler undoes it all
    else if (!Interrupted())
        UndoCommit(outputs, count);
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
    if (output->partial)
        RemoveRemembered(output->partial);
    return 0;
}

void OutputFailure(const OutputFile *output, const char *what, char *message, int size)
{
    static const char *const changes[] = {
        NULL, "a file appeared there during the run", "the file there was changed during the run",
        "the file there was removed during the run"};
    char reason[768];
    if (output->cause == OutputJournal)
        JournalFailure(reason, sizeof reason);
    else if (output->cause >= OutputAppeared && output->cause <= OutputGone)
        lstrcpynA(reason, changes[output->cause], sizeof reason);
    else
        SystemReason(output->error, reason, sizeof reason);
    FormatText(message, size, "cannot write%s%s %ls: %s", what ? " " : "", what ? what : "",
               output->shown ? output->shown : L"", reason);
}
