// Every option of kvhost in one table: its name, what its value is (none
// for a flag), which commands take it, how its value is read and what it
// sets, and its help line. The parser, --help and --list-options (which
// tells scripts/kvhost which options take values and which values are
// paths) all read it. kv_calen.ini keys with a kvhost flag in the ini key
// table (settings/ini_keys.cpp) are options too: a row here gives one its
// own help and words; a key without a row is read by its kind, with its
// range and refusal from the key table.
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
    int ini;                   // sets the kv_calen.ini key whose flag is its name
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

// A row made from an ini key that has a flag but no row of its own.
struct MadeOption {
    HostOption row;
    wchar_t name[48];
    char help[96];
};

// The row for an option as typed: an option of the table, the --no- form
// of a negatable one, or an ini key's flag without a row (made up in *made).
// Null when there is none.
const HostOption *FindOption(const wchar_t *name, MadeOption *made, int *negated);
// The ini key an option sets (its flag is the option's name), or null.
const IniKey *IniKeyOfOption(const HostOption *option);
// The index-th ini key (from 0) with a flag but no row, made into a row;
// null past the last.
const HostOption *OptionOfIniKey(int index, MadeOption *made);

// Prints the options as scripts/kvhost reads them: "NAME flag|value|path|
// paths", one a line, the --no- forms among them.
void ListOptions();
// The help lines of the general options, or of the page options, that
// the commands (For* bits) take.
void PrintOptionHelp(int page, unsigned commands);
// Every option of the command (its --no- forms too) to the guess, for a
// mistyped one.
void OfferOptions(NearWord *guess, unsigned command);
