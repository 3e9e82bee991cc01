// The contact sheet of a year: twelve pages (thirteen with a cover) as
// thumbnails, four across, three (or as many as they take) down.
#pragma once
#include <windows.h>

HGLOBAL CreateContactSheet(int pages = 12);
void ContactSheetSize(int *width, int *height, int pages = 12);
void PlaceOnSheet(HGLOBAL sheet, int index, const BYTE *page);
