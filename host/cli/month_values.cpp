// Only digits before the first "=" make a prefix, so a value of every month
// may itself hold an "=" ("a=b" is every month's "a=b").
#include "host/cli/month_values.h"

int ParseMonthPrefixed(const wchar_t *text, int *month, const wchar_t **value)
{
    int number = 0, digits = 0;
    *month = 0;
    *value = text;
    if (!text)
        return 0;
    while (text[digits] >= L'0' && text[digits] <= L'9' && digits < 3)
        number = number * 10 + (text[digits++] - L'0');
    if (!digits || text[digits] != L'=')
        return *text != 0;
    if (number < 1 || number > 12 || !text[digits + 1])
        return 0;
    *month = number;
    *value = text + digits + 1;
    return 1;
}
