// The keys of kv_calen.ini's [Calendar] section in one table: each key's
// name, the kind of its value, the field of CalendarExtras it sets, an
// integer's range, the default and the words for a value that is refused.
// The test host names its own flags for the keys (host/cli/option_table.cpp).
// The ini reader, the extensions' defaults and the tests' ini makers read
// the keys from here: a new key is one row, and the code that uses it.
#pragma once
#include <stddef.h>

enum IniKind { IniInteger, IniColour, IniText };

struct IniKey {
    const char *name;       // as written in the section, matched without case
    IniKind kind;
    size_t offset;          // of the field inside CalendarExtras
    int minimum, maximum;   // an integer's range
    int defaultValue;       // an integer's, or a colour's as 0xRRGGBB; a text's is empty
    const char *refusal;    // why a malformed value is not taken, for listings
};

extern const IniKey iniKeys[];
extern const int iniKeyCount;

// The row for a key name (any case, as the profile matches names); null if
// none.
const IniKey *FindIniKey(const char *name);

// The value of an integer key spelt as a word ("TopHalf"), any case: 1 and
// *value set, or 0 when the key has no such word.
int FindIniWord(const IniKey *key, const char *word, int *value);
