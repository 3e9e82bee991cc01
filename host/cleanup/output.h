// Output files that are whole or absent, and never any other file: each
// picture is written under a temporary name of the run's own beside it
// ("NAME.partial-PID-N.EXT", made exclusively, so it cannot be an input or
// anyone's file), and the outputs of a command take their names together in
// one commit. The commit moves each earlier file aside under a unique name
// first and puts it back if anything fails or the run is interrupted; the
// earlier files go only once every output has its name.
#pragma once
#include "host/pictures/photo_details.h"
#include <windows.h>

struct OutputFile {
    wchar_t *shown;     // as the user spelt it, for messages
    wchar_t *path;      // as the file calls take it
    wchar_t *partial;   // the run's whole file, until the commit
    wchar_t *aside;     // the earlier file, while the commit runs
    DWORD error;        // the system's reason of the last failure
    const PhotoDetails *details;   // the photo's, for its page to keep (the caller's); or null
};

// The checks made before any work: the format is known (from `format`, or
// else the path's extension), the folder exists and takes a file, the path
// is no folder, none of the inputs, and no read-only file or one held open
// that could not be replaced. 0 with the reason in message.
int CheckOutputPath(const wchar_t *path, int format, const wchar_t *const *inputs, int inputCount,
                    int *chosen, char *message, int size);
// The same checks but the format's, for an output of any kind.
int CheckOutputPlace(const wchar_t *path, const wchar_t *const *inputs, int inputCount,
                     char *message, int size);
// A new file can be made in folder (one is made and deleted at once). 0 with
// the system's reason in message.
int CheckFolderTakesFiles(const wchar_t *folder, char *message, int size);
// An existing file at path could be replaced: not read-only, not held open
// against deletion. 1 also when there is none.
int CheckReplaceable(const wchar_t *path, char *message, int size);
// The bytes a page from a photo of that size takes at least in the format:
// fitted into fitWidth x fitHeight (0: as it is) whichever way its EXIF
// turns it; BMP exactly, PNG and JPEG a fraction that photos stay above.
ULONGLONG EstimatedBytes(int width, int height, int fitWidth, int fitHeight, int format);
// The folder's volume has room for needed bytes, as far as it can be known.
int CheckFreeSpace(const wchar_t *folder, ULONGLONG needed, const char *what, char *message,
                   int size);
// The two folders lie on one volume (also when that cannot be told).
int SameVolume(const wchar_t *a, const wchar_t *b);

// Names the output (0 without memory); CloseOutput frees its names.
int OpenOutput(OutputFile *output, const wchar_t *shown);
void CloseOutput(OutputFile *output);
// The picture (or bytes) written whole under a new partial name, remembered
// for clean-up. 0 with the reason in output->error.
int WritePartialOutput(OutputFile *output, const BYTE *dib, int format, int quality);
int WritePartialBytes(OutputFile *output, const void *bytes, DWORD size);
// A new partial name, made exclusively and remembered, left open for
// writing in steps; INVALID_HANDLE_VALUE with the reason
// in output->error. Each step of writing is the caller's to hold
// (HoldCleanup); ClosePartialStream closes it, and takes the partial back
// unless it is whole.
HANDLE OpenPartialStream(OutputFile *output);
int WritePartialStream(OutputFile *output, HANDLE file, const void *bytes, DWORD size);
int ClosePartialStream(OutputFile *output, HANDLE file, int whole);
// Every output (each with its partial written) takes its name, or none
// does and every earlier file is back as it was: 1, or 0 with the index of
// the failed one in *failed (its reason in its error; -1 when interrupted).
// finishesRun: the command's last step, so that once the outputs are in
// place an interrupt no longer undoes them (FinishRun in the same step).
int CommitOutputs(OutputFile *outputs, int count, int finishesRun, int *failed);
// The one output of a command, written and committed.
int WriteOutputFile(OutputFile *output, const BYTE *dib, int format, int quality, int finishesRun);
// "cannot write[ what] SHOWN: the system's reason" for a failed output.
void OutputFailure(const OutputFile *output, const char *what, char *message, int size);
