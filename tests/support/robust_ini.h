// kv_calen.ini files and holiday lists a user, an editor or a damaged disk
// might leave beside the settings file: random bytes, nothing at all, 10 MB,
// lines of 100,000 characters, every key at its extremes and beyond, lists
// that are folders, cannot be opened, or have names of 300 bytes. Each case
// says which files it puts in the settings folder, so that a test can check
// that the call changed none of them and added nothing.
#pragma once
#include <windows.h>
#include "tests/support/robust_random.h"
#include <string>
#include <vector>

enum IniCaseKind {
    IniNone,
    IniRandomBytes,
    IniEmpty,
    IniKeyExtremes,
    IniLongLines,
    IniLists,
    IniHuge,
    IniKindCount
};

extern const char *const iniKindNames[IniKindCount];

struct IniFile {
    std::string name;           // in the settings folder
    std::vector<BYTE> bytes;
    bool folder;                // a folder of that name instead of a file
    bool locked;                // held open without sharing during the call
};

struct IniCase {
    int kind;
    std::string label;
    std::vector<IniFile> files;  // kv_calen.ini (if any) and the lists
};

// A case of the kind; IniHuge writes 10 MB, so callers pick it rarely.
IniCase RandomIni(Rng *rng, int kind);

// Writes the case's files into folder (which ends with a backslash).
bool WriteIniCase(const std::string &folder, const IniCase &c);
// Holds the locked files open without sharing; CloseIniLocks lets go.
std::vector<HANDLE> LockIniFiles(const std::string &folder, const IniCase &c);
void CloseIniLocks(std::vector<HANDLE> *locks);
// "" when every file of the case is in folder as written; else what differs.
std::string CheckIniCase(const std::string &folder, const IniCase &c);
// Removes the case's files (and folders) from folder.
void RemoveIniCase(const std::string &folder, const IniCase &c);
// The case's names, for comparing with a folder's listing.
std::vector<std::string> IniCaseNames(const IniCase &c);
