// Loading and saving the settings record. The file is the raw record; a
// short file fills the record from its start and the defaults fill the rest
// (a face name the file ends inside is cut there), and every loaded value
// that could index a table or exhaust the host is clamped into its range
// before any other code sees it.
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include "text/default_face.h"
#include <windows.h>
#include <string.h>

CalendarSettings calendarSettings;

static const char settingsFileName[] = "kv_calen.dat";
static_assert(sizeof settingsFileName - 1 == SettingsFileNameLength, "the file name's length");

// Joins directory and file name into path (SettingsPathBytes); 0 when it
// does not fit.
static int BuildSettingsPath(const char *directory, char *path)
{
    size_t length = strlen(directory);
    if (length > MaxSettingsDirectoryLength)
        return 0;
    memcpy(path, directory, length);
    memcpy(path + length, settingsFileName, sizeof settingsFileName);
    return 1;
}

// The defaults write only the 16 bytes of the default face name; whatever
// follows its terminator stays as it was. The numeric fields take theirs
// from the field table.
void SetDefaultSettings(CalendarSettings *record)
{
    for (int i = 0; i < settingsFieldCount; i++)
        *SettingsFieldValue(record, &settingsFields[i]) = settingsFields[i].defaultValue;
    memcpy(record->faceName, defaultFaceName, sizeof defaultFaceName);
    record->layout = 0;
    record->horizontalLines = 1;
    record->verticalLines = 0;
    record->numberPosition = 0;
    record->shadowRed = 0;
    record->shadowGreen = 32;
    record->shadowBlue = 96;
    record->lineRed = 0;
    record->lineGreen = 96;
    record->lineBlue = 128;
    record->italic = 1;
    record->bold = 0;
    record->language = 0;
}

// Lead bytes of code page 932, the first of a double-byte character's two.
static int IsLeadByte932(BYTE b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Ends the face name after at most length bytes, never between the two
// bytes of a character: a lead byte whose trail byte would be cut off goes
// too. The characters are walked from the start, since a trail byte may
// have a lead byte's value. A name that ends before length keeps its own
// end; the bytes after the terminator stay as they are.
static void CutFaceName(char *faceName, size_t length)
{
    size_t end = 0;
    while (end < length && faceName[end]) {
        size_t size = 1;
        if (IsLeadByte932((BYTE)faceName[end])) {
            if (end + 1 == length)
                break;
            if (faceName[end + 1])
                size = 2;
        }
        end += size;
    }
    faceName[end] = 0;
}

// Values that index tables or size work are forced into their ranges; the
// flags, the layout and the colours stay as read (their users cope). A face
// name longer than a font description holds is cut to fit one.
static void GuardLoadedSettings(CalendarSettings *record)
{
    for (int i = 0; i < settingsFieldCount; i++) {
        int *value = SettingsFieldValue(record, &settingsFields[i]);
        *value = ClampToField(&settingsFields[i], *value);
    }
    if (!memchr(record->faceName, 0, LF_FACESIZE))
        CutFaceName(record->faceName, LF_FACESIZE - 1);
}

// A short file's bytes over the defaults. A file that ends inside the face
// name leaves only the face bytes it has, none of the default face's.
static void TakeShortFile(CalendarSettings *record, const CalendarSettings *loaded, UINT got)
{
    const size_t face = offsetof(CalendarSettings, faceName);
    memset(record, 0, sizeof *record);
    SetDefaultSettings(record);
    memcpy(record, loaded, got);
    if (got > face && got < face + sizeof record->faceName) {
        size_t kept = got - face;
        memset(record->faceName + kept, 0, sizeof record->faceName - kept);
        CutFaceName(record->faceName, kept);
    }
}

int LoadSettings(const char *directory)
{
    char path[SettingsPathBytes];
    if (!directory || !BuildSettingsPath(directory, path)) {
        SetDefaultSettings(&calendarSettings);
        return 0;
    }
    HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) {
        SetDefaultSettings(&calendarSettings);
        return 0;
    }
    CalendarSettings loaded;
    UINT got = _lread(file, &loaded, sizeof loaded);
    _lclose(file);
    if (got == (UINT)HFILE_ERROR)
        got = 0;
    if (got < sizeof loaded)
        TakeShortFile(&calendarSettings, &loaded, got);  // nothing left over
    else
        calendarSettings = loaded;
    GuardLoadedSettings(&calendarSettings);
    return got > 0;
}

int SaveSettings(const char *directory)
{
    char path[SettingsPathBytes];
    if (!directory || !BuildSettingsPath(directory, path))
        return 0;
    HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return 0;
    UINT put = _lwrite(file, (LPCCH)&calendarSettings, sizeof calendarSettings);
    _lclose(file);
    return put == sizeof calendarSettings;
}
