// How the options' values are read: each parser takes its row (what it
// sets, its words, its range) and the value as typed, and answers 1, or 0
// with the reason in message, the option and its value first.
#pragma once
#include "host/cli/option_table.h"

#define OPTION_PARSER(name)                                                                  \
    int name(const HostOption *option, const wchar_t *value, int negated,                    \
             HostArguments *arguments, char *message, int size)

// "--name value: " and the reason; answers 0.
int Refuse(char *message, int size, const HostOption *option, const wchar_t *value,
           const char *format, ...) __attribute__((format(printf, 5, 6)));
// A whole decimal number, nothing before or after it.
int ParseInteger(const wchar_t *text, int *value);

// The general options: a text or path into its member of HostArguments, a
// switch, the picture format, the JPEG quality.
OPTION_PARSER(ParseArgumentText);
OPTION_PARSER(ParseCaption);
OPTION_PARSER(ParseSwitch);
OPTION_PARSER(ParseFormat);
OPTION_PARSER(ParseQuality);

// The page options (host/cli/page_options.cpp).
OPTION_PARSER(ParseField);        // a numeric record field in its range
OPTION_PARSER(ParseFlag);         // a record field or an ini key, on or off
OPTION_PARSER(ParseWord);         // a word into a record field
OPTION_PARSER(ParseLines);
OPTION_PARSER(ParseColour);       // R,G,B into three record fields or an ini key
OPTION_PARSER(ParseShadow);
OPTION_PARSER(ParseFont);
OPTION_PARSER(ParseFirstDay);
OPTION_PARSER(ParseIniNumber);    // an integer ini key in its range (a key read by its kind)
OPTION_PARSER(ParseIniText);      // a text ini key as it is (a key read by its kind)
OPTION_PARSER(ParseHolidays);
OPTION_PARSER(ParseNotes);
OPTION_PARSER(ParseLocale);
OPTION_PARSER(ParseFit);
OPTION_PARSER(ParsePaperOption);
OPTION_PARSER(ParseMargin);       // N pixels into the record, or Nmm at the page's dpi
OPTION_PARSER(ParseBinding);
OPTION_PARSER(ParseBleed);
OPTION_PARSER(ParseOrientation);
OPTION_PARSER(ParseDpi);
OPTION_PARSER(ParseFocusOption);  // [N=]FOCUS, the cuts' focus
OPTION_PARSER(ParseIniWord);      // a word into an ini key, spelt as the ini spells it

// The ranges help lines end with.
void FieldRange(const HostOption *option, char *text, int size);
void ShadowRange(const HostOption *option, char *text, int size);
void IniRange(const HostOption *option, char *text, int size);
