// The kinds of thing a run remembers to take back: the clean-up's list, the
// journal's lines and the undo all speak of them by these numbers, and the
// journal writes them as digits, so they never change.
#pragma once

enum {
    CleanupFile = 0,         // a file the run made (a unique name): deleted
    CleanupFolder = 1,       // a folder the run made, with the files in it
    CleanupEmptyFolder = 2,  // a folder the run made for outputs: removed if empty
    CleanupPlaced = 3,       // an output put in place by a commit: deleted
    CleanupRestore = 4,      // an earlier file moved aside: put back under its name
};
