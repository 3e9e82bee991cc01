// Names from the system's locale data. The year-and-month pattern is
// filled here rather than by the system's date formatting, which refuses
// years before 1601 while the settings allow 100 on: M and MM are the
// month's number, MMM and MMMM its abbreviated and full name, y the year,
// quoted text is kept as written, everything else as it stands.
#include "dates/locale_names.h"
#include <string.h>
#include <wchar.h>

typedef int(WINAPI *LocaleInfoCall)(LPCWSTR, LCTYPE, LPWSTR, int);

enum {
    WideLocaleNameBytes = MaxLocaleNameLength + 1,
    SNameType = 0x5c,                   // LOCALE_SNAME
    SMonthName1 = 0x38,                 // LOCALE_SMONTHNAME1
    SAbbrevMonthName1 = 0x44,           // LOCALE_SABBREVMONTHNAME1
    SAbbrevDayName1 = 0x31,             // LOCALE_SABBREVDAYNAME1, Monday
    SYearMonth = 0x1006,                // LOCALE_SYEARMONTH
    IFirstDayOfWeek = 0x100c,           // LOCALE_IFIRSTDAYOFWEEK: 0 Monday ... 6 Sunday
    SCountryCode = 0x5a                 // LOCALE_SISO3166CTRYNAME
};

static LocaleInfoCall FindLocaleInfoCall()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? (LocaleInfoCall)(void *)GetProcAddress(kernel, "GetLocaleInfoEx") : 0;
}

// The name as wide text, or 0 when it is not a plausible locale name.
static int WideLocaleName(const char *locale, wchar_t *wide)
{
    int length = 0;
    if (!locale)
        return 0;
    for (; locale[length]; length++) {
        char c = locale[length];
        int fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_';
        if (!fits || length >= MaxLocaleNameLength)
            return 0;
        wide[length] = (wchar_t)c;
    }
    wide[length] = 0;
    return length > 0;
}

static int LocaleInfo(const char *locale, LCTYPE type, wchar_t *out, int size)
{
    wchar_t name[WideLocaleNameBytes];
    LocaleInfoCall call = FindLocaleInfoCall();
    if (!call || size <= 0 || !WideLocaleName(locale, name))
        return 0;
    int got = call(name, type, out, size);
    if (got <= 0 || got > size)
        return 0;
    out[got - 1] = 0;
    return got - 1;
}

int LocaleIsKnown(const char *locale)
{
    wchar_t name[WideLocaleNameBytes];
    return LocaleInfo(locale, SNameType, name, WideLocaleNameBytes) > 0;
}

int LocaleFirstDay(const char *locale, int *firstDay)
{
    wchar_t digit[8];
    if (LocaleInfo(locale, IFirstDayOfWeek, digit, 8) != 1 || digit[0] < L'0' || digit[0] > L'6')
        return 0;
    // The locale counts from Monday, the page's columns from Sunday.
    *firstDay = (digit[0] - L'0' + 1) % 7;
    return 1;
}

int LocaleCountryCode(const char *locale, char *out, int size)
{
    wchar_t code[16];
    int length = LocaleInfo(locale, SCountryCode, code, 16);
    if (length <= 0 || length >= size)
        return 0;
    for (int i = 0; i <= length; i++) {
        if (code[i] >= 0x80)
            return 0;
        out[i] = (char)code[i];
    }
    return length;
}

int IsJapaneseLocale(const char *locale)
{
    return locale && (locale[0] | 0x20) == 'j' && (locale[1] | 0x20) == 'a' &&
           (locale[2] == 0 || locale[2] == '-' || locale[2] == '_');
}

int LocaleWeekdayName(const char *locale, int weekday, wchar_t *out, int size)
{
    if (weekday < 0 || weekday > 6)
        return 0;
    return LocaleInfo(locale, SAbbrevDayName1 + (weekday + 6) % 7, out, size);
}

// Appends count characters to out (used of size, one kept for the NUL).
static void Append(wchar_t *out, int size, int *used, const wchar_t *text, int count)
{
    for (int i = 0; i < count && *used < size - 1; i++)
        out[(*used)++] = text[i];
}

static void AppendNumber(wchar_t *out, int size, int *used, int value, int digits)
{
    wchar_t number[16];
    int length = _snwprintf(number, 15, digits == 2 ? L"%02d" : L"%d", value);
    Append(out, size, used, number, length > 0 ? length : 0);
}

static void FillPattern(const char *locale, const wchar_t *pattern, int year, int month,
                        wchar_t *out, int size, int *used)
{
    for (const wchar_t *p = pattern; *p;) {
        int run = 1;
        while (p[run] == p[0])
            run++;
        if (*p == L'\'') {
            const wchar_t *end = wcschr(p + 1, L'\'');
            int length = end ? (int)(end - p - 1) : (int)wcslen(p + 1);
            Append(out, size, used, p + 1, length);
            p += length + 1 + (end != 0);
            continue;
        }
        if (*p == L'M' && run >= 3) {
            wchar_t name[80];
            int length = LocaleInfo(locale, (run == 3 ? SAbbrevMonthName1 : SMonthName1) +
                                                month - 1, name, 80);
            Append(out, size, used, name, length);
        } else if (*p == L'M') {
            AppendNumber(out, size, used, month, run);
        } else if (*p == L'y') {
            AppendNumber(out, size, used, run == 2 ? year % 100 : year, run == 2 ? 2 : 0);
        } else {
            Append(out, size, used, p, run);
        }
        p += run;
    }
}

int LocaleMonthTitle(const char *locale, int year, int month, int withYear, wchar_t *out,
                     int size)
{
    if (month < 1 || month > 12 || size <= 1)
        return 0;
    if (!withYear)
        return LocaleInfo(locale, SMonthName1 + month - 1, out, size);
    wchar_t pattern[80];
    if (!LocaleInfo(locale, SYearMonth, pattern, 80))
        return 0;
    int used = 0;
    FillPattern(locale, pattern, year, month, out, size, &used);
    out[used] = 0;
    return used;
}
