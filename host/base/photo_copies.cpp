/*
 * Looks a path up among the copy and original pairs in the environment and returns the first
 * match's original in a heap block the caller frees.
 */
#include "host/base/photo_copies.h"
#include <wchar.h>

enum { CopiesSize = 32768 };

wchar_t *AllocPhotoOriginal(const wchar_t *path,
                            int (*same)(const wchar_t *a, const wchar_t *b))
{
    wchar_t *pairs = (wchar_t *)HeapAlloc(GetProcessHeap(), 0, CopiesSize * sizeof(wchar_t));
    DWORD got = pairs ? GetEnvironmentVariableW(L"KVHOST_PHOTO_COPIES", pairs, CopiesSize) : 0;
    wchar_t *original = NULL;
    // A count of CopiesSize or more means the list did not fit, so no line is read.
    for (wchar_t *line = pairs; got && got < CopiesSize && *line && !original;) {
        wchar_t *end = wcschr(line, L'\n'), *tab = wcschr(line, L'\t');
        wchar_t *next = end ? end + 1 : line + wcslen(line);
        if (end)
            *end = 0;
        // The tab found may belong to a later line, hence the comparison with end.
        if (tab && tab > line && (!end || tab < end)) {
            *tab = 0;
            if (same(path, line))
                original = tab + 1;
        }
        line = next;
    }
    // The original moved to the block's start: the block is the answer.
    if (original) {
        wmemmove(pairs, original, wcslen(original) + 1);
        return pairs;
    }
    if (pairs)
        HeapFree(GetProcessHeap(), 0, pairs);
    return NULL;
}
