// Output files that are whole or absent, and never any other file: each
// picture is written under a temporary name of the run's own beside it
// ("NAME.partial-PID-N.EXT", made exclusively, so it cannot be an input or
// anyone's file), and the outputs of a command take their names together in
// one commit. The commit moves each earlier file aside under a unique name
// first and puts it back if anything fails or the run is interrupted; the
// earlier files go only once every output has its name. Each place is seen
// again at the commit: a file that appeared there, or changed, since the
// output was named stops the commit, so that nothing the checks never saw
// is replaced. Every step is written to the run's journal before it is
// taken, so that a run killed between any two steps is undone by the next.
#pragma once
#include "host/pictures/photo_details.h"
#include <windows.h>

// What stood at an output's name: nothing, or one file (its volume and
// index, its size and last write).
struct OutputPlace {
    int found;
    DWORD volume, indexHigh, indexLow;
    ULONGLONG size;
    FILETIME written;
};

// Why an output failed besides the system's reason in error.
enum {
    OutputSystemError = 0,
    OutputAppeared = 1,   // a file came to its name during the run
    OutputChanged = 2,    // the file at its name was changed or replaced
    OutputGone = 3,       // the file at its name was removed
    OutputJournal = 4,    // the run's journal could not be written (error says why)
};

struct OutputFile {
    wchar_t *shown;     // as the user spelt it, for messages
    wchar_t *path;      // as the file calls take it
    wchar_t *partial;   // the run's whole file, until the commit
    wchar_t *aside;     // the earlier file, while the commit runs
    DWORD error;        // the system's reason of the last failure
    int cause;          // Output*: what the last failure was
    OutputPlace place;  // the name's place as it was checked
    const PhotoDetails *details;   // the photo's, for its page to keep (the caller's); or null
};

// The name finds no file but by its own spelling: it does not end in a dot
// or a space (which the file calls drop, naming another file), and a file
// it finds carries the name exactly as given (a file system that tells
// case apart may hold the name and another spelling side by side; the file
// calls find either). "." and ".." are folders' names and pass. 0 with the
// reason (both spellings) in message.
int CheckOutputName(const wchar_t *path, char *message, int size);
// The checks made before any work: the name (CheckOutputName), the format
// is known (from `format`, or else the path's extension), the folder exists
// and takes a file, the path is no folder, none of the inputs under any
// spelling, and no read-only file or one held open that could not be
// replaced. 0 with the reason in message.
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
// The folder's volume has room for needed bytes, as far as it can be known.
int CheckFreeSpace(const wchar_t *folder, ULONGLONG needed, const char *what, char *message,
                   int size);
// The two folders lie on one volume (also when that cannot be told).
int SameVolume(const wchar_t *a, const wchar_t *b);

// Names the output (0 without memory) and notes its place as it is now;
// CloseOutput frees its names. An output is opened before it is checked,
// so that the commit sees the place as the checks saw it.
int OpenOutput(OutputFile *output, const wchar_t *shown);
// The output's place noted again, as it is now.
void NoteOutputPlace(OutputFile *output);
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
// Each place is seen again first: a change there fails the output with its
// cause. For the tests, KVHOST_TEST_STOP_AT=N ends the process at the
// commit's Nth step (cleanup.h), and KVHOST_TEST_PAUSE=commit|kept waits
// for a console event before the first step or once the outputs are kept.
int CommitOutputs(OutputFile *outputs, int count, int finishesRun, int *failed);
// The one output of a command, written and committed.
int WriteOutputFile(OutputFile *output, const BYTE *dib, int format, int quality, int finishesRun);
// "cannot write[ what] SHOWN: why" for a failed output: the system's
// reason, the change met at its place, or the journal's reason.
void OutputFailure(const OutputFile *output, const char *what, char *message, int size);
