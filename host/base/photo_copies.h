// Photos handed over as copies: a wrapper that turns pictures kvhost cannot
// decode into copies it can lists them in the environment variable
// KVHOST_PHOTO_COPIES, one "COPY<tab>ORIGINAL" a line (both as kvhost's
// arguments spell paths), so that an output is kept off the original as
// it is off the copy. Without the variable no path stands for another.
#pragma once
#include <windows.h>

// The original that the copy at path stands for (FreePath), or null.
wchar_t *AllocPhotoOriginal(const wchar_t *path,
                            int (*same)(const wchar_t *a, const wchar_t *b));
