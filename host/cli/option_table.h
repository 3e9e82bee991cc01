// Every option of kvhost in one table: its name, what its value is (none
// for a flag), which commands take it, how its value is read and what it
// sets, and its help line. The parser, --help and --list-options (which
// tells scripts/kvhost which options take values and which values are
// paths) all read it. The flags that set kv_calen.ini's keys are named
// here alone: a row names its key, whose range, default and refusal stay
// in the ini key table (settings/ini_keys.cpp).
#pragma once
#include "host/cli/command_line.h"
#include "host/cli/near_word.h"
#include "settings/ini_keys.h"
#include <stddef.h>

// What follows an option on the command line.
enum OptionValue {
    ValueNone,    // a flag
    ValueText,    // a word or a number
    ValuePath,    // a file or folder
    ValuePaths,   // files by commas (a name with a slash is a path)
};

static const size_t NoField = (size_t)-1;

struct Word {
    const wchar_t *text;
    int value;
};

struct HostOption;
// value is null for a flag; negated: the flag was given as --no-NAME.
typedef int (*OptionParser)(const HostOption *option, const wchar_t *value, int negated,
                            HostArguments *arguments, char *message, int size);
// ", 2-100": the range an option's help line ends with, from the table
// that holds it.
typedef void (*OptionRange)(const HostOption *option, char *text, int size);

struct HostOption {
    const wchar_t *name;
    OptionValue value;
    const char *valueHelp;     // the value's name in --help (null for a flag)
    unsigned commands;         // For*: the commands that take it
    unsigned refusedBy;        // For*: commands that take the others but not this one
    const char *refusal;       // why refusedBy refuses it
    OptionParser parse;
    size_t argument;           // the member of HostArguments it sets, or NoField
    size_t field;              // the settings record's field it sets, or NoField
    const char *iniKey;        // the kv_calen.ini key it sets, or null
    int flagValue;             // what a flag stores (its --no- form stores the other)
    int negatable;             // --no-NAME is the flag's opposite
    const Word *words;         // the accepted words, for a choice
    const char *help;          // its line in --help
    int page;                  // listed among the page options
    OptionRange range;         // appended to the help line, or null
    void (*helpText)(char *text, int size);   // the help line as this system has it, or null
};

extern const HostOption hostOptions[];
extern const int hostOptionCount;

// The row for an option as typed: an option of the table or the --no-
// form of a negatable one (*negated set). Null when there is none.
const HostOption *FindOption(const wchar_t *name, int *negated);
// The ini key an option sets, or null.
const IniKey *IniKeyOfOption(const HostOption *option);
// The ini key a flag (as typed, without --no-) sets, or null.
const IniKey *FindIniKeyByFlag(const wchar_t *flag);

// Prints the options as scripts/kvhost reads them: "NAME flag|value|path|
// paths", one a line, the --no- forms among them.
void ListOptions();
// The help lines of the general options, or of the page options, that
// the commands (For* bits) take.
void PrintOptionHelp(int page, unsigned commands);
// Every option of the command (its --no- forms too) to the guess, for a
// mistyped one.
void OfferOptions(NearWord *guess, unsigned command);
