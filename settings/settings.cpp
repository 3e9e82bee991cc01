// Loading and saving the settings record. The file is the raw record; a
// short file fills the record from its start and the defaults fill the rest
// (a face name the file ends inside is cut there), and every loaded value
// that could index a table or exhaust the host is clamped into its range
// before any other code sees it. Saving never truncates the old file: the
// record goes to a new file beside it, which takes the old one's place only
// once all of it is written.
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
// from the table of defaults.
void SetDefaultSettings(CalendarSettings *record)
{
    for (int i = 0; i < settingsDefaultCount; i++)
        *(int *)((char *)record + settingsDefaults[i].offset) = settingsDefaults[i].value;
    memcpy(record->faceName, defaultFaceName, sizeof defaultFaceName);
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
void GuardLoadedSettings(CalendarSettings *record)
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

unsigned ReadStoredSettings(const char *directory, CalendarSettings *record)
{
    char path[SettingsPathBytes];
    if (!directory || !BuildSettingsPath(directory, path)) {
        SetDefaultSettings(record);
        return 0;
    }
    HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) {
        SetDefaultSettings(record);
        return 0;
    }
    CalendarSettings loaded;
    UINT got = _lread(file, &loaded, sizeof loaded);
    _lclose(file);
    if (got == (UINT)HFILE_ERROR)
        got = 0;
    if (got < sizeof loaded)
        TakeShortFile(record, &loaded, got);  // nothing left over
    else
        *record = loaded;
    return got;
}

int LoadSettings(const char *directory)
{
    ReadStoredSettings(directory, &calendarSettings);
    GuardLoadedSettings(&calendarSettings);   // the defaults pass unchanged
    return 1;
}

// A new file of the same name length beside kv_calen.dat ("kv" and six hex
// digits, ".tmp"), so that it fits wherever the settings file fits; its
// name goes into temporary. INVALID_HANDLE_VALUE when none can be made.
static HANDLE CreateFileBeside(const char *directory, char *temporary)
{
    static const char digits[] = "0123456789abcdef";
    size_t length = strlen(directory);
    DWORD seed = (GetCurrentProcessId() << 12) ^ GetTickCount();
    for (int attempt = 0; attempt < 64; attempt++) {
        DWORD unique = (seed + (DWORD)attempt * 0x9E3779B1u) & 0xFFFFFF;
        char *name = temporary + length;
        memcpy(temporary, directory, length);
        name[0] = 'k';
        name[1] = 'v';
        for (int i = 0; i < 6; i++)
            name[2 + i] = digits[(unique >> (20 - 4 * i)) & 15];
        memcpy(name + 8, ".tmp", 5);
        HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

int SaveSettings(const char *directory)
{
    char path[SettingsPathBytes], temporary[SettingsPathBytes];
    if (!directory || !BuildSettingsPath(directory, path))
        return 0;
    HANDLE file = CreateFileBeside(directory, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD put = 0;
    int whole = WriteFile(file, &calendarSettings, sizeof calendarSettings, &put, NULL) &&
                put == sizeof calendarSettings && FlushFileBuffers(file);
    whole &= CloseHandle(file) != 0;
    if (whole && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    DeleteFileA(temporary);
    return 0;
}
