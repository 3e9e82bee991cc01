// How the options' values are read: each parser takes its row (what it
// sets, its words, its range) and the value as typed, and answers 1, or 0
// with the reason in message, the option and its value first.
#pragma once
#include "host/cli/option_table.h"

// "--name value: " and the reason; answers 0.
int Refuse(char *message, int size, const HostOption *option, const wchar_t *value,
           const char *format, ...) __attribute__((format(printf, 5, 6)));
// A whole decimal number, nothing before or after it.
int ParseInteger(const wchar_t *text, int *value);

// The general options: a text or path into its member of HostArguments, a
// Switch, the picture format, the JPEG quality..
int ParseArgumentText(const HostOption *option, const wchar_t *value, int negated,
                      HostArguments *arguments, char *message, int size);
int ParseCaption(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size);
int ParseSwitch(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size);
int ParseFormat(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size);
int ParseQuality(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size);

// The page options (host/cli/page_options.cpp).
// A numeric record field in its range.
int ParseField(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size);
// A record field or an ini key, on or off.
int ParseFlag(const HostOption *option, const wchar_t *value, int negated,
              HostArguments *arguments, char *message, int size);
// A word into a record field.
int ParseWord(const HostOption *option, const wchar_t *value, int negated,
              HostArguments *arguments, char *message, int size);
int ParseLines(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size);
// R,G,B into three record fields or an ini key.
int ParseColour(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size);
int ParseShadow(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size);
int ParseFont(const HostOption *option, const wchar_t *value, int negated,
              HostArguments *arguments, char *message, int size);
int ParseFirstDay(const HostOption *option, const wchar_t *value, int negated,
                  HostArguments *arguments, char *message, int size);
// An integer ini key in its range (a key read by its kind).
int ParseIniNumber(const HostOption *option, const wchar_t *value, int negated,
                   HostArguments *arguments, char *message, int size);
// A text ini key as it is (a key read by its kind).
int ParseIniText(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size);
int ParseHolidays(const HostOption *option, const wchar_t *value, int negated,
                  HostArguments *arguments, char *message, int size);
int ParseNotes(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size);
int ParseLocale(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size);
int ParseFit(const HostOption *option, const wchar_t *value, int negated,
             HostArguments *arguments, char *message, int size);
int ParsePaperOption(const HostOption *option, const wchar_t *value, int negated,
                     HostArguments *arguments, char *message, int size);
// N pixels into the record, or Nmm at the page's dpi.
int ParseMargin(const HostOption *option, const wchar_t *value, int negated,
                HostArguments *arguments, char *message, int size);
int ParseBinding(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size);
int ParseBleed(const HostOption *option, const wchar_t *value, int negated,
               HostArguments *arguments, char *message, int size);
int ParseOrientation(const HostOption *option, const wchar_t *value, int negated,
                     HostArguments *arguments, char *message, int size);
int ParseDpi(const HostOption *option, const wchar_t *value, int negated,
             HostArguments *arguments, char *message, int size);
// [N=]FOCUS, the cuts' focus.
int ParseFocusOption(const HostOption *option, const wchar_t *value, int negated,
                     HostArguments *arguments, char *message, int size);
// A word into an ini key, spelt as the ini spells it.
int ParseIniWord(const HostOption *option, const wchar_t *value, int negated,
                 HostArguments *arguments, char *message, int size);

// The ranges help lines end with.
void FieldRange(const HostOption *option, char *text, int size);
void ShadowRange(const HostOption *option, char *text, int size);
void IniRange(const HostOption *option, char *text, int size);
