// --quality where it does nothing: the pages are no JPEG, or this system's
// JPEG encoder writes its own fixed quality. Said once, on standard error,
// so that an option that does nothing is never taken for one that did.
#pragma once

// quality 0: not given (nothing said). format: the pages' Image* format.
void NoteQuality(const char *command, int quality, int format);
// For --help: what --quality does here.
const char *QualityHelp();
