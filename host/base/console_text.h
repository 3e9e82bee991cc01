// Messages as the user reads them. Every text kvhost prints is composed as
// UTF-8 (wide names with %ls go over whole, whatever the ANSI code page can
// spell) and leaves as wide text on a console, or as UTF-8 bytes when
// standard output or error is a pipe or a file. The printf family of the C
// runtime would drop the rest of a line at the first name outside the code
// page.
#pragma once
#include <windows.h>
#include <stdarg.h>
#include <stdio.h>

// printf's conversions for %d %u %x %X %c %lu and %s / %ls with width and
// precision; %s takes UTF-8 text (a message made by FormatText), %ls wide
// text (a path in it as the user spelt it: host/shown_paths.h). Always terminates; a text cut by size is cut between characters.
int FormatText(char *text, int size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
int FormatTextV(char *text, int size, const char *format, va_list arguments);
// The formatted text onto stream (stdout or stderr), flushed at once.
void Say(FILE *stream, const char *format, ...) __attribute__((format(printf, 2, 3)));
// ANSI text (what the plug-in reads and writes: its folder, its face name)
// as UTF-8 for a message. A path (AnsiPath) comes in the user's spelling, as
// %ls shows paths; words (AnsiWords) as they are, even where they look like
// a path (an ini value).
enum { AnsiWords = 0, AnsiPath = 1 };
void AnsiToText(const char *ansi, char *text, int size, int kind);
// The system's own words for an error code (GetLastError), as UTF-8,
// without the trailing line break; "error N" when it has none.
void SystemReason(DWORD error, char *text, int size);
