// Per-month values of a year: "N=value" with N the page's place 1-12, or a
// value without a place for every month. A value that only looks like a
// place ("3=" alone, "13=x") is malformed, not a value of its own.
#include "host/cli/option_parsers.h"

int ParseMonthPrefixed(const wchar_t *text, int *month, const wchar_t **value)
{
    *month = 0;
    *value = text;
    if (!text)
        return 0;
    int digits = 0, number = 0;
    while (text[digits] >= L'0' && text[digits] <= L'9' && digits < 3)
        number = number * 10 + (text[digits++] - L'0');
    if (digits == 0 || text[digits] != L'=')
        return 1;   // no place: the value is the whole text
    if (number < 1 || number > 12 || text[digits + 1] == 0)
        return 0;
    *month = number;
    *value = text + digits + 1;
    return 1;
}
