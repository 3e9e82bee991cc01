// Photos decoded ahead of the painter: worker threads read a run's photos
// in their order and make each ready for its page (PhotoForPage) while the
// painter and the page writers work on earlier months. At most
// MaxPhotosAhead photos are in the readers' hands at once, being decoded or
// waiting to be taken, which bounds the memory. Each photo is decoded once.
// A photo that cannot be read is told to the painter when it asks for that
// photo, so that a failure is reported by its own month even when a later
// photo was decoded first. The readers only read files: an interrupt's
// clean-up has nothing of theirs to take back.
#pragma once
#include "host/pictures/image_io.h"
#include "host/page/page_choices.h"
#include <windows.h>

enum { MaxReaderPhotos = 12, MaxPhotoWorkers = 8, MaxPhotosAhead = 8 };

enum PhotoState {
    PhotoPending = 0,     // not read yet
    PhotoReady = 1,       // decoded and made ready for the page
    PhotoUnreadable = 2,  // the decode failed: why says so
    PhotoNoMemory = 3,    // decoded, but no memory to make it ready for the page
};

struct PhotoRead {
    const wchar_t *photo;     // as the caller named it (the caller's)
    HGLOBAL image;            // the readers' until taken
    int state;
    char why[ReasonBytes];    // of an unreadable photo
    HANDLE done;              // set when the read has finished either way
    int asDecoded;            // handed over as decoded, not made ready for a page
};

struct PhotoReader {
    HANDLE threads[MaxPhotoWorkers];
    int threadCount;
    HANDLE room;              // counts the photos that may be in the readers' hands
    CRITICAL_SECTION lock;
    const PageChoices *page;
    PhotoRead reads[MaxReaderPhotos + 1];   // the months' photos, then a cover's
    int count, started;
    int order[MaxReaderPhotos + 1];         // the reads by the order they start in
    int pages;                // of the count, the months' photos
    volatile LONG stopping;
    volatile LONG decodes;    // photos decoded so far
};

// How many photos of at most width x height pixels the readers may hold
// at once within budget bytes: while a photo is decoded, Wine's decoder
// holds a picture of its own beside the DIB, so each photo in hand counts
// twice a DIB's bytes (in 640 MB four at 24 MP, two up to about 56 MP, one
// past that), so that the process still holds the painter's page and the
// writers' pages beside them.
int PhotosAheadFor(int width, int height, ULONGLONG budget);
// The readers' budget in a process of addressSpace bytes: 640 MB in the
// 2 GB of a 32-bit process, twice that in the 4 GB that a 64-bit system
// gives a 32-bit process marked large-address-aware (as kvhost is).
ULONGLONG ReaderBudgetFor(ULONGLONG addressSpace);
// The same for this process, by its address space as the system states it.
ULONGLONG ReaderBudget(void);
// Starts reading photos[0 .. count-1] in order, at most `ahead` (1 to
// MaxPhotosAhead) in hand at once, each on a worker of its own up to the
// processors this process may use, for pages of those choices (the
// caller's, kept until StopPhotoReader). The readers take the photos in
// order, so the first page's photo is always the first one decoded. 0 when
// not even one worker could start; StopPhotoReader is called in either case.
int StartPhotoReader(PhotoReader *reader, const wchar_t *const *photos, int count,
                     const PageChoices *page, int ahead);
// The same with one more photo read before the months' (the cover's, taken
// at index count), handed over as decoded: the cover fits it to its page
// itself, and is painted while the first months' photos are decoded. A
// null cover reads the months' photos alone.
int StartPhotoReaderWithCover(PhotoReader *reader, const wchar_t *const *photos, int count,
                              const PageChoices *page, int ahead, const wchar_t *cover);
// Waits for photo index and hands its picture over (the caller frees it);
// null when it could not be read, *state saying why (the reason of an
// unreadable one in *why, the reader's until StopPhotoReader). Each photo is
// taken once, in the order the photos are read (a cover's first).
HGLOBAL TakePhoto(PhotoReader *reader, int index, int *state, const char **why);
// Ends the workers (one in the middle of a photo finishes it first) and
// frees every picture not taken.
void StopPhotoReader(PhotoReader *reader);
