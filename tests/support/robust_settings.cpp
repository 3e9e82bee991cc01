#include "tests/support/robust_settings.h"
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

const char *const settingsKindNames[SettingsKindCount] = {"random bytes", "fields at extremes",
                                                          "odd face names", "no file"};

struct FieldRange {
    const char *name;
    size_t offset;
    int low, high;
};

static const FieldRange fields[] = {
    {"year", offsetof(CalendarSettings, year), 100, 2500},
    {"month", offsetof(CalendarSettings, month), 1, 12},
    {"fontSize", offsetof(CalendarSettings, fontSize), 2, 100},
    {"layout", offsetof(CalendarSettings, layout), 0, 1},
    {"horizontalLines", offsetof(CalendarSettings, horizontalLines), 0, 1},
    {"verticalLines", offsetof(CalendarSettings, verticalLines), 0, 1},
    {"shadowOffset", offsetof(CalendarSettings, shadowOffset), 0, 128},
    {"shadowBlur", offsetof(CalendarSettings, shadowBlur), 0, 10},
    {"numberPosition", offsetof(CalendarSettings, numberPosition), 0, 1},
    {"margin", offsetof(CalendarSettings, margin), 0, 100},
    {"shadowRed", offsetof(CalendarSettings, shadowRed), 0, 255},
    {"shadowGreen", offsetof(CalendarSettings, shadowGreen), 0, 255},
    {"shadowBlue", offsetof(CalendarSettings, shadowBlue), 0, 255},
    {"lineRed", offsetof(CalendarSettings, lineRed), 0, 255},
    {"lineGreen", offsetof(CalendarSettings, lineGreen), 0, 255},
    {"lineBlue", offsetof(CalendarSettings, lineBlue), 0, 255},
    {"italic", offsetof(CalendarSettings, italic), 0, 1},
    {"bold", offsetof(CalendarSettings, bold), 0, 1},
    {"language", offsetof(CalendarSettings, language), 0, 1},
};
static const int fieldCount = sizeof fields / sizeof fields[0];

std::vector<BYTE> RecordBytes(const CalendarSettings &record)
{
    const BYTE *p = (const BYTE *)&record;
    return std::vector<BYTE>(p, p + sizeof record);
}

CalendarSettings DefaultRecord()
{
    CalendarSettings record;
    memset(&record, 0, sizeof record);
    SetDefaultSettings(&record);
    return record;
}

static void FillRandom(Rng *rng, BYTE *bytes, size_t size, bool nonZero)
{
    for (size_t i = 0; i < size; i++) {
        BYTE b = (BYTE)NextRandom(rng);
        bytes[i] = nonZero && b == 0 ? 'x' : b;
    }
}

static void AddText(std::string *label, const char *format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    vsprintf(text, format, args);
    va_end(args);
    *label += text;
}

// A whole record, sometimes with trailing bytes after it.
static void Finish(Rng *rng, const CalendarSettings &record, SettingsCase *c)
{
    c->present = true;
    c->bytes = RecordBytes(record);
    if (RandomChance(rng, 15)) {
        size_t extra = RandomRange(rng, 1, 68);
        size_t size = c->bytes.size();
        c->bytes.resize(size + extra);
        FillRandom(rng, c->bytes.data() + size, extra, false);
        AddText(&c->label, ", %u bytes after the record", (unsigned)extra);
    }
}

static int ExtremeValue(Rng *rng, const FieldRange &f)
{
    const int values[] = {INT_MIN, -1, 0, f.low, f.high, f.high + 1, f.low - 1, INT_MAX,
                          (int)NextRandom(rng)};
    return values[RandomBelow(rng, sizeof values / sizeof values[0])];
}

static void Extremes(Rng *rng, SettingsCase *c)
{
    CalendarSettings record = DefaultRecord();
    record.layout = RandomBelow(rng, 2);
    c->label = "record with";
    int count = RandomRange(rng, 1, 5);
    for (int i = 0; i < count; i++) {
        const FieldRange &f = fields[RandomBelow(rng, fieldCount)];
        if (f.offset == offsetof(CalendarSettings, layout) && RandomChance(rng, 70))
            continue;   // mostly keep a layout that draws
        int value = ExtremeValue(rng, f);
        memcpy((BYTE *)&record + f.offset, &value, 4);
        AddText(&c->label, " %s %d", f.name, value);
    }
    AddText(&c->label, ", layout %d", record.layout);
    Finish(rng, record, c);
}

static void OddFaceName(Rng *rng, const std::vector<std::string> &faces, SettingsCase *c)
{
    CalendarSettings record = DefaultRecord();
    record.layout = RandomBelow(rng, 2);
    record.language = RandomBelow(rng, 2);
    record.bold = RandomBelow(rng, 2);
    char *name = record.faceName;
    std::string face = faces.empty() ? "Arial" : faces[RandomBelow(rng, (uint32_t)faces.size())];
    memset(name, 0, sizeof record.faceName);
    switch (RandomBelow(rng, 10)) {
    case 0:
        FillRandom(rng, (BYTE *)name, 256, true);
        c->label = "face of 256 bytes without a terminator";
        break;
    case 1:
        snprintf(name, 256, "@%s", face.c_str());
        c->label = "face \"@" + face + "\"";
        break;
    case 2:
        snprintf(name, 256, "@@%s", face.c_str());
        c->label = "face \"@@" + face + "\"";
        break;
    case 3:
        FillRandom(rng, (BYTE *)name, 255, true);
        c->label = "face of 255 random bytes";
        break;
    case 4:
        snprintf(name, 256, "%s", face.c_str());
        c->label = "face \"" + face + "\"";
        break;
    case 5:
        c->label = "empty face";
        break;
    case 6: {
        int length = RandomRange(rng, 30, 34);
        memset(name, 'A', length);
        AddText(&c->label, "face of %d letters", length);
        break;
    }
    case 7:
        memset(name, 'A', 30);
        name[30] = '\x82';   // a lead byte cut off by the 31-byte limit
        name[31] = '\x6C';
        c->label = "face with a double-byte character across byte 31";
        break;
    case 8:
        FillRandom(rng, (BYTE *)name, 256, false);
        name[RandomBelow(rng, 256)] = 0;
        c->label = "face of random bytes";
        break;
    default:
        snprintf(name, 256, "%s", face.c_str());
        for (char *p = name; *p; p++)
            *p = (char)(*p >= 'a' && *p <= 'z' ? *p - 32 : *p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
        c->label = "face \"" + std::string(name) + "\" (letter case swapped)";
        break;
    }
    AddText(&c->label, ", layout %d, language %d, bold %d", record.layout, record.language,
            record.bold);
    Finish(rng, record, c);
    // Sometimes the file ends inside the face name.
    if (RandomChance(rng, 10)) {
        size_t size = RandomRange(rng, 9, 263);
        c->bytes.resize(size);
        AddText(&c->label, ", file cut at %u bytes", (unsigned)size);
    }
}

static void RandomBytes(Rng *rng, int length, SettingsCase *c)
{
    c->present = true;
    c->bytes.resize(length);
    FillRandom(rng, c->bytes.data(), length, false);
    AddText(&c->label, "%d random bytes", length);
    // Half of them keep a layout that draws, so the garbage reaches the page.
    size_t layoutEnd = offsetof(CalendarSettings, layout) + 4;
    if (c->bytes.size() >= layoutEnd && RandomChance(rng, 50)) {
        int layout = RandomBelow(rng, 2);
        memcpy(c->bytes.data() + offsetof(CalendarSettings, layout), &layout, 4);
        AddText(&c->label, ", layout set to %d", layout);
    }
}

SettingsCase RandomSettings(Rng *rng, int kind, int length, const std::vector<std::string> &faces)
{
    SettingsCase c;
    c.kind = kind;
    c.present = false;
    switch (kind) {
    case SettingsRandomBytes:
        RandomBytes(rng, length, &c);
        break;
    case SettingsExtremes:
        Extremes(rng, &c);
        break;
    case SettingsFaceNames:
        OddFaceName(rng, faces, &c);
        break;
    default:
        c.label = "no settings file";
        break;
    }
    return c;
}

int LoadedLayout(const SettingsCase &settings)
{
    // A file that ends inside the field gives its first bytes; the default
    // (0) gives the rest.
    size_t offset = offsetof(CalendarSettings, layout);
    int layout = 0;
    if (settings.present && settings.bytes.size() > offset) {
        size_t have = settings.bytes.size() - offset;
        memcpy(&layout, settings.bytes.data() + offset, have < 4 ? have : 4);
    }
    return layout;
}

static int CALLBACK CollectFace(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM list)
{
    if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != '@')
        ((std::vector<std::string> *)list)->push_back(font->lfFaceName);
    return 1;
}

std::vector<std::string> InstalledFaces()
{
    std::vector<std::string> faces;
    HDC dc = GetDC(NULL);
    EnumFontsA(dc, NULL, CollectFace, (LPARAM)&faces);
    ReleaseDC(NULL, dc);
    return faces;
}
