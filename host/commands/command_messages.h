// What the commands say: a failure in the command's name, and progress
// lines that a pipe sees at once.
#pragma once

// "kvhost COMMAND: message[: what]" on standard error; answers 2, the exit
// code of a mistake or a failed run. A failure met while the run is being
// interrupted is the interrupt's to report.
int CommandFail(const char *command, const char *message, const wchar_t *what);
// Prints one line (FormatText's conversions) to standard output at once.
void PrintLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
