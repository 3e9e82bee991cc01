// The list `year` keeps beside its pages (".kvhost-year" in the output
// folder): every file it wrote there, and its sheet, with the size and
// write time each had. A file listed and unchanged since is the year's own
// to replace; any other file in the way of a page is the user's.
#pragma once
#include "host/commit/output.h"

// The list's own name in folder (FreePath).
wchar_t *AllocYearListPath(const wchar_t *folder);
// 1 when the list at listPath is one of the year's (or there is none).
int IsYearList(const wchar_t *listPath);
// file is listed, unchanged since it was written.
int IsListedUnchanged(const wchar_t *listPath, const wchar_t *file);
// The new list: the outputs as their partials are now (under the names they
// will take), and the earlier entries still unchanged that they do not
// replace. A block of the caller's (HeapFree); *bytes its size.
void *AllocYearList(const wchar_t *listPath, const OutputFile *outputs, int count, DWORD *bytes);
