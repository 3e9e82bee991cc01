#include "tests/support/robust_ini.h"
#include "settings/ini_keys.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/support.h"
#include <algorithm>
#include <stdio.h>
#include <string.h>

const char *const iniKindNames[IniKindCount] = {
    "no ini", "random bytes", "0 bytes", "keys at extremes", "100,000-character lines",
    "holiday lists", "10 MB"};

static std::vector<BYTE> Bytes(const std::string &text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

static std::vector<BYTE> RandomBytes(Rng *rng, size_t length)
{
    std::vector<BYTE> bytes(length);
    for (size_t i = 0; i < length; i++)
        bytes[i] = (BYTE)NextRandom(rng);
    return bytes;
}

// A value at or beyond a key's edges, or one of the forms that are no value.
static std::string ExtremeValue(Rng *rng, const IniKey *key)
{
    static const char *const numbers[] = {"0", "1", "6", "7", "-1", "2147483647", "-2147483648",
                                          "4294967296", "99999999999999999999", "", " ", "x",
                                          "1x", "0x1", "+1", "1.5", "\"1\""};
    static const char *const colours[] = {"0,0,0", "255,255,255", "256,0,0", "0,0,-1", "0,0",
                                          "1,2,3,4", ",,", "255,255,2555", "red", "",
                                          "4294967296,0,0", "0 0 255"};
    static const char *const sources[] = {"jp", "JP", ",", ",,,,", "jp,jp,jp", "nolist.txt",
                                          "..\\..\\..\\x", "C:\\", "\\\\?\\C:\\nul", "CON",
                                          "NUL,COM1,LPT1", "jp,list0.txt", ""};
    static const char *const locales[] = {"fr-FR", "ja-JP", "ar-SA", "ko-KR", "xx-YY", "",
                                          "\xFF\xFE\x01", "fr-FR\x7F", "C", "en-US-x-private"};
    if (strcmp(key->name, "Locale") == 0) {
        if (RandomChance(rng, 20))
            return std::string(RandomRange(rng, 80, 1100), 'a');
        return locales[RandomBelow(rng, sizeof locales / sizeof *locales)];
    }
    switch (key->kind) {
    case IniText: return sources[RandomBelow(rng, sizeof sources / sizeof *sources)];
    case IniColour: return colours[RandomBelow(rng, sizeof colours / sizeof *colours)];
    default: return numbers[RandomBelow(rng, sizeof numbers / sizeof *numbers)];
    }
}

static IniFile File(const std::string &name, const std::vector<BYTE> &bytes)
{
    IniFile f;
    f.name = name;
    f.bytes = bytes;
    f.folder = false;
    f.locked = false;
    return f;
}

// A list file: good lines, malformed ones, random bytes, or long lines.
static std::vector<BYTE> RandomList(Rng *rng, std::string *what)
{
    switch (RandomBelow(rng, 4)) {
    case 0: {
        *what = "dates";
        std::string text = "\xEF\xBB\xBF# list\r\n";
        int lines = RandomRange(rng, 0, 5000);
        for (int i = 0; i < lines; i++) {
            char line[64];
            int pick = RandomBelow(rng, 4);
            if (pick == 0)
                sprintf(line, "%02d-%02d name\n", RandomRange(rng, 0, 13), RandomRange(rng, 0, 32));
            else if (pick == 1)
                sprintf(line, "%04d-%02d-%02d\n", RandomRange(rng, 0, 9999), RandomRange(rng, 0, 13),
                        RandomRange(rng, 0, 32));
            else if (pick == 2)
                sprintf(line, "; %d\r", RandomRange(rng, 0, 99));
            else
                sprintf(line, "2027-0%d-1\n", RandomRange(rng, 0, 9));
            text += line;
        }
        return Bytes(text);
    }
    case 1:
        *what = "random bytes";
        return RandomBytes(rng, RandomBelow(rng, 70000));
    case 2:
        *what = "0 bytes";
        return std::vector<BYTE>();
    default:
        *what = "a 100,000-character line";
        return Bytes("2027-05-0" + std::string(100000, '6') + "\n2027-05-07\n");
    }
}

// A note list: good notes, birthdays, bad UTF-8, NULs, right-to-left and
// combining text, one word of 10,000 characters, 50 notes on one day, 4,097
// entries; or random bytes.
static std::vector<BYTE> RandomNotes(Rng *rng, std::string *what)
{
    static const char *const texts[] = {
        "Grandma", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "e\xCC\x81\xCC\x81\xCC\x81",
        "bad \xC3( \xE2\x82 \xFF\xFE", "\xF0\x9F\x8E\x82 cake", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",
        "\xE6\x97\xA5\xE6\x9C\xAC"};
    if (RandomChance(rng, 15)) {
        *what = "random note bytes";
        return RandomBytes(rng, RandomBelow(rng, 70000));
    }
    *what = "notes";
    std::string text;
    int lines = RandomChance(rng, 10) ? 4097 : RandomRange(rng, 0, 300);
    int month = RandomRange(rng, 1, 12);
    for (int i = 0; i < lines; i++) {
        char date[32];
        int pick = RandomBelow(rng, 6);
        if (pick == 0)
            sprintf(date, "%02d-%02d *%04d ", month, RandomRange(rng, 0, 32), RandomRange(rng, 0, 2600));
        else if (pick == 1)
            sprintf(date, "%04d-%02d-%02d ", RandomRange(rng, 1999, 2032), month, RandomRange(rng, 1, 31));
        else
            sprintf(date, "%02d-%02d ", month, i < 50 ? 14 : RandomRange(rng, 1, 31));
        text += date;
        if (RandomChance(rng, 2))
            text += std::string(10000, 'W');
        else if (RandomChance(rng, 3))
            text += std::string("a\0b", 3);
        else
            text += texts[RandomBelow(rng, sizeof texts / sizeof *texts)];
        text += RandomChance(rng, 50) ? "\n" : "\r\n";
    }
    return Bytes(text);
}

static IniCase ListsCase(Rng *rng)
{
    IniCase c;
    std::string sources, label;
    int lists = RandomRange(rng, 1, 4);
    for (int i = 0; i < lists; i++) {
        std::string name = "list" + std::to_string(i) + ".txt", what;
        int form = RandomBelow(rng, 10);
        if (form == 0) {
            what = "a folder";
            IniFile f = File(name, {});
            f.folder = true;
            c.files.push_back(f);
        } else if (form == 1) {
            what = "locked";
            IniFile f = File(name, Bytes("2027-05-06\n"));
            f.locked = true;
            c.files.push_back(f);
        } else if (form == 2) {
            what = "a 300-byte name";
            name = std::string(296, 'n') + ".txt";
        } else {
            c.files.push_back(File(name, RandomList(rng, &what)));
        }
        sources += (i ? "," : "") + name;
        label += (i ? ", " : "") + what;
    }
    if (RandomChance(rng, 50))
        sources = "jp," + sources;
    std::string ini = "[Calendar]\r\nHolidays=" + sources + "\r\nFirstDay=" +
                      std::to_string(RandomBelow(rng, 8)) + "\r\n";
    if (RandomChance(rng, 60)) {
        std::string what;
        c.files.push_back(File("notes.txt", RandomNotes(rng, &what)));
        ini += "Notes=notes.txt,missing.txt\r\nHolidayNames=" + std::to_string(RandomBelow(rng, 2)) +
               "\r\nWeekNumbers=" + std::to_string(RandomBelow(rng, 2)) + "\r\n";
        if (RandomChance(rng, 50))
            ini += "Locale=" + std::string(RandomChance(rng, 50) ? "ar-SA" : "pl-PL") + "\r\n";
        label += ", " + what;
    }
    c.files.push_back(File("kv_calen.ini", Bytes(ini)));
    c.label = "lists: " + label;
    return c;
}

IniCase RandomIni(Rng *rng, int kind)
{
    IniCase c;
    c.kind = kind;
    c.label = iniKindNames[kind];
    switch (kind) {
    case IniNone:
        break;
    case IniRandomBytes: {
        size_t length = RandomChance(rng, 80) ? RandomBelow(rng, 400) : RandomBelow(rng, 200000);
        std::vector<BYTE> bytes = RandomBytes(rng, length);
        if (RandomChance(rng, 50)) {  // behind a real section header
            std::string head = "[Calendar]\r\n";
            bytes.insert(bytes.begin(), head.begin(), head.end());
        }
        c.files.push_back(File("kv_calen.ini", bytes));
        c.label += " (" + std::to_string(bytes.size()) + ")";
        break;
    }
    case IniEmpty:
        c.files.push_back(File("kv_calen.ini", {}));
        if (RandomChance(rng, 25)) {
            c.files[0].folder = true;
            c.label = "kv_calen.ini a folder";
        } else if (RandomChance(rng, 30)) {
            c.files[0].bytes = Bytes("[Calendar]\nAutoSize=1\nFirstDay=3\n");
            c.files[0].locked = true;
            c.label = "kv_calen.ini locked";
        }
        break;
    case IniKeyExtremes: {
        std::string text = "[Calendar]\r\n";
        for (int key = 0; key < iniKeyCount; key++)
            if (RandomChance(rng, 80))
                text += std::string(iniKeys[key].name) + "=" + ExtremeValue(rng, &iniKeys[key]) +
                        "\r\n";
        c.files.push_back(File("kv_calen.ini", Bytes(text)));
        c.label += ": " + text.substr(12);
        for (char &ch : c.label)
            if (ch == '\r' || ch == '\n')
                ch = ' ';
        break;
    }
    case IniLongLines: {
        std::string line(100000, RandomChance(rng, 50) ? '1' : 'j');
        std::string key = iniKeys[RandomBelow(rng, iniKeyCount)].name;
        std::string text = "[Calendar]\n" + key + "=" + line + "\n" + line + "\nTitleYear=1\n[" +
                           line + "]\nFirstDay=2\n";
        c.files.push_back(File("kv_calen.ini", Bytes(text)));
        c.label += " (" + key + ")";
        break;
    }
    case IniLists:
        c = ListsCase(rng);
        c.kind = kind;
        break;
    case IniHuge: {
        std::vector<BYTE> bytes = RandomBytes(rng, 10 << 20);
        std::string head = "[Calendar]\nHolidays=jp\nSaturdayColour=0,0,255\n";
        std::copy(head.begin(), head.end(), bytes.begin());
        c.files.push_back(File("kv_calen.ini", bytes));
        break;
    }
    }
    return c;
}

bool WriteIniCase(const std::string &folder, const IniCase &c)
{
    for (const IniFile &f : c.files) {
        std::string path = folder + f.name;
        if (f.folder ? !CreateDirectoryA(path.c_str(), NULL)
                     : !WriteFileBytes(path, f.bytes.data(), f.bytes.size()))
            return false;
    }
    return true;
}

std::vector<HANDLE> LockIniFiles(const std::string &folder, const IniCase &c)
{
    std::vector<HANDLE> locks;
    for (const IniFile &f : c.files)
        if (f.locked) {
            HANDLE h = CreateFileA((folder + f.name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL,
                                   OPEN_EXISTING, 0, NULL);
            if (h != INVALID_HANDLE_VALUE)
                locks.push_back(h);
        }
    return locks;
}

void CloseIniLocks(std::vector<HANDLE> *locks)
{
    for (HANDLE h : *locks)
        CloseHandle(h);
    locks->clear();
}

std::string CheckIniCase(const std::string &folder, const IniCase &c)
{
    for (const IniFile &f : c.files) {
        std::string path = folder + f.name;
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return f.name + " is gone";
        if (f.folder != ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0))
            return f.name + " changed between file and folder";
        if (f.folder ? !ListFolder(path + "\\").empty() : ReadFileBytes(path) != f.bytes)
            return f.name + " changed";
    }
    return "";
}

void RemoveIniCase(const std::string &folder, const IniCase &c)
{
    for (const IniFile &f : c.files) {
        std::string path = folder + f.name;
        if (f.folder)
            RemoveFolder(path + "\\");
        else
            DeleteFileA(path.c_str());
    }
}

std::vector<std::string> IniCaseNames(const IniCase &c)
{
    std::vector<std::string> names;
    for (const IniFile &f : c.files)
        names.push_back(f.name);
    return names;
}
