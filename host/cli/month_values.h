// A value for one month of a year or for every month: "3=40%,25%" is the
// third page's, "40%,25%" every page's. The number is the page's place in
// the year (1 the first page), whatever month it shows.
#pragma once
#include <wchar.h>

// *month 1-12 and *value the text after "N=", or *month 0 and *value the
// whole text when it starts with no number and "=". 0 when the number is
// not 1-12 or nothing follows the "=".
int ParseMonthPrefixed(const wchar_t *text, int *month, const wchar_t **value);
