#include "host/base/console_text.h"
#include "host/base/shown_paths.h"
#include <string.h>
#include <wchar.h>

enum { SayBytes = 8192 };

// Appends up to `length` bytes of UTF-8 to text, never splitting a
// character, keeping room for the terminator.
static void Append(char *text, int size, int *used, const char *bytes, int length)
{
    while (length > 0 && *used < size - 1) {
        int step = 1;
        unsigned char lead = (unsigned char)bytes[0];
        if (lead >= 0xF0) step = 4;
        else if (lead >= 0xE0) step = 3;
        else if (lead >= 0xC0) step = 2;
        if (step > length || *used + step > size - 1)
            break;
        memcpy(text + *used, bytes, step);
        *used += step;
        bytes += step;
        length -= step;
    }
    text[*used] = 0;
}

static int CharactersOf(const char *utf8, int bytes)
{
    int count = 0;
    for (int i = 0; i < bytes; i++)
        count += ((unsigned char)utf8[i] & 0xC0) != 0x80;
    return count;
}

// Bytes of the first `characters` characters of utf8.
static int BytesOf(const char *utf8, int characters)
{
    int i = 0;
    for (; utf8[i]; i++)
        if (((unsigned char)utf8[i] & 0xC0) != 0x80 && characters-- == 0)
            break;
    return i;
}

// One %s or %ls with its flags, width and precision (in characters).
static void AppendString(char *text, int size, int *used, const char *utf8, int left, int width,
                         int precision)
{
    int bytes = (int)strlen(utf8);
    if (precision >= 0 && CharactersOf(utf8, bytes) > precision)
        bytes = BytesOf(utf8, precision);
    int pad = width - CharactersOf(utf8, bytes);
    for (; !left && pad > 0; pad--)
        Append(text, size, used, " ", 1);
    Append(text, size, used, utf8, bytes);
    for (; left && pad > 0; pad--)
        Append(text, size, used, " ", 1);
}

static void WideToText(const wchar_t *wide, int length, char *utf8, int size)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, size - 1, NULL, NULL);
    utf8[n > 0 ? n : 0] = 0;
}

int FormatTextV(char *text, int size, const char *format, va_list arguments)
{
    int used = 0;
    if (size <= 0)
        return 0;
    text[0] = 0;
    for (const char *p = format; *p;) {
        if (*p != '%') {
            const char *next = strchr(p, '%');
            int length = next ? (int)(next - p) : (int)strlen(p);
            Append(text, size, &used, p, length);
            p += length;
            continue;
        }
        // One conversion: %[flags][width][.precision][h|l]type
        const char *start = p++;
        int left = 0, width = -1, precision = -1, wide = 0;
        while (*p && strchr("-+ #0", *p))
            left |= *p++ == '-';
        if (*p == '*') {   // strings only; no number here takes its width so
            width = va_arg(arguments, int);
            p++;
        } else {
            for (width = 0; *p >= '0' && *p <= '9'; p++)
                width = width * 10 + (*p - '0');
        }
        if (*p == '.') {
            p++;
            if (*p == '*') {
                precision = va_arg(arguments, int);
                p++;
            } else {
                for (precision = 0; *p >= '0' && *p <= '9'; p++)
                    precision = precision * 10 + (*p - '0');
            }
        }
        while (*p == 'l' || *p == 'h')
            wide |= *p++ == 'l';
        char type = *p ? *p++ : 0;
        if (type == 's') {
            if (wide) {
                const wchar_t *value = va_arg(arguments, const wchar_t *);
                if (!value)
                    value = L"(null)";
                // Precision counts characters: cut the wide text first.
                int length = (int)wcslen(value);
                if (precision >= 0 && precision < length)
                    length = precision;
                // A path in the user's own spelling where the wrapper gave one.
                wchar_t shown[SayBytes];
                if (ShownPath(value, shown, SayBytes)) {
                    value = shown;
                    length = (int)wcslen(shown);
                    if (precision >= 0 && precision < length)
                        length = precision;
                }
                char utf8[SayBytes];
                WideToText(value, length, utf8, sizeof utf8);
                AppendString(text, size, &used, utf8, left, width, -1);
            } else {
                const char *value = va_arg(arguments, const char *);
                AppendString(text, size, &used, value ? value : "(null)", left, width, precision);
            }
        } else if (type == '%') {
            Append(text, size, &used, "%", 1);
        } else if (type) {
            // Numbers and characters: the C runtime formats the one conversion.
            char conversion[32], piece[64];
            int length = (int)(p - start);
            if (length >= (int)sizeof conversion)
                length = sizeof conversion - 1;
            memcpy(conversion, start, length);
            conversion[length] = 0;
            int value = va_arg(arguments, int);   // int and long are one size here
            int n = snprintf(piece, sizeof piece, conversion, value);
            if (n > 0)
                Append(text, size, &used, piece, n < (int)sizeof piece ? n : (int)sizeof piece - 1);
        }
    }
    return used;
}

int FormatText(char *text, int size, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int used = FormatTextV(text, size, format, arguments);
    va_end(arguments);
    return used;
}

void Say(FILE *stream, const char *format, ...)
{
    char text[SayBytes];
    va_list arguments;
    va_start(arguments, format);
    int used = FormatTextV(text, sizeof text, format, arguments);
    va_end(arguments);
    fflush(stream);
    HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle && GetConsoleMode(handle, &mode)) {
        wchar_t wide[SayBytes];
        int length = MultiByteToWideChar(CP_UTF8, 0, text, used, wide, SayBytes);
        DWORD written = 0;
        if (length > 0 && WriteConsoleW(handle, wide, length, &written, NULL))
            return;
    }
    fwrite(text, 1, used, stream);
    fflush(stream);
}

void AnsiToText(const char *ansi, char *text, int size, int kind)
{
    wchar_t wide[SayBytes];
    int length = MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, SayBytes);
    if (length <= 0)
        wide[0] = 0;
    wide[SayBytes - 1] = 0;
    if (kind == AnsiPath)
        FormatText(text, size, "%ls", wide);
    else
        WideToText(wide, -1, text, size);
}

void SystemReason(DWORD error, char *text, int size)
{
    wchar_t wide[512];
    // English where the system has it: the rest of every message is.
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageW(flags, NULL, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  wide, 512, NULL);
    if (length == 0)
        length = FormatMessageW(flags, NULL, error, 0, wide, 512, NULL);
    while (length > 0 && (wide[length - 1] == L'\n' || wide[length - 1] == L'\r' ||
                          wide[length - 1] == L' ' || wide[length - 1] == L'.'))
        length--;
    if (length == 0) {
        FormatText(text, size, "error %lu", (unsigned long)error);
        return;
    }
    wide[length] = 0;
    WideToText(wide, -1, text, size);
}
