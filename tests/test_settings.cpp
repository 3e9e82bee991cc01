// The settings record and its file: defaults, the exact bytes on disk,
// short, long and missing files, the guards on loaded values and the
// limits of the directory string.
#include "dialog/dialog_fields.h"
#include "dialog/dialog_ids.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include "text/default_face.h"
#include "tests/support/dialog_template.h"
#include "tests/support/record_compare.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

static std::string SettingsFile(const std::string &folder) { return folder + "kv_calen.dat"; }

static void WriteRecord(const std::string &folder, const CalendarSettings &record, size_t size)
{
    std::vector<unsigned char> bytes(size, 0);
    memcpy(bytes.data(), &record, size < sizeof record ? size : sizeof record);
    ASSERT_TRUE(WriteFileBytes(SettingsFile(folder), bytes.data(), bytes.size()));
}

static CalendarSettings Defaults()
{
    CalendarSettings record = {};
    SetDefaultSettings(&record);
    return record;
}

// A record unlike the defaults in every field, all values in range.
static CalendarSettings Unusual()
{
    CalendarSettings r = {};
    r.year = 2031; r.month = 3;
    strcpy(r.faceName, "DejaVu Sans");
    r.fontSize = 40; r.layout = 1; r.horizontalLines = 0; r.verticalLines = 1;
    r.shadowOffset = 5; r.shadowBlur = 7; r.numberPosition = 1; r.margin = 30;
    r.shadowRed = 11; r.shadowGreen = 22; r.shadowBlue = 33;
    r.lineRed = 44; r.lineGreen = 55; r.lineBlue = 66;
    r.italic = 0; r.bold = 1; r.language = 1;
    return r;
}

class Settings : public testing::Test {
protected:
    std::string folder;
    void SetUp() override { folder = MakeTempFolder("settings"); }
    void TearDown() override { RemoveFolder(folder); }
};

TEST_F(Settings, MissingFileGivesDefaults)
{
    calendarSettings = Unusual();
    EXPECT_EQ(1, LoadSettings(folder.c_str()));
    CalendarSettings &s = calendarSettings;
    EXPECT_EQ(2000, s.year);
    EXPECT_EQ(7, s.month);
    EXPECT_EQ(0, memcmp(s.faceName, defaultFaceName, 16));
    int expected[17] = {24, 0, 1, 0, 1, 2, 0, 12, 0, 32, 96, 0, 96, 128, 1, 0, 0};
    EXPECT_EQ(0, memcmp(&s.fontSize, expected, sizeof expected));
}

TEST_F(Settings, FreshDefaultRecordSavesExactBytes)
{
    memset(&calendarSettings, 0, sizeof calendarSettings);   // as loaded
    LoadSettings(folder.c_str());
    ASSERT_EQ(1, SaveSettings(folder.c_str()));
    std::vector<unsigned char> bytes = ReadFileBytes(SettingsFile(folder));
    ASSERT_EQ(332u, bytes.size());
    const unsigned char head[24] = {0xD0, 0x07, 0, 0, 0x07, 0, 0, 0, 0x82, 0x6C, 0x82, 0x72,
                                    0x20, 0x82, 0x6F, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E, 0};
    EXPECT_EQ(0, memcmp(bytes.data(), head, sizeof head));
    for (int i = 24; i < 264; i++)
        ASSERT_EQ(0, bytes[i]) << "offset " << i;
    int tail[17] = {24, 0, 1, 0, 1, 2, 0, 12, 0, 32, 96, 0, 96, 128, 1, 0, 0};
    EXPECT_EQ(0, memcmp(bytes.data() + 264, tail, sizeof tail));
}

TEST_F(Settings, RoundTripKeepsEveryFieldIncludingLanguage)
{
    calendarSettings = Unusual();
    ASSERT_EQ(1, SaveSettings(folder.c_str()));
    memset(&calendarSettings, 0, sizeof calendarSettings);
    LoadSettings(folder.c_str());
    EXPECT_TRUE(SameRecord(Unusual(), calendarSettings));
    EXPECT_EQ(1, calendarSettings.language);
}

TEST_F(Settings, ShortFileFillsTheRestWithDefaults)
{
    // An earlier load leaves an unusual record in memory; a short file must
    // not let any of it through.
    CalendarSettings full = Unusual();
    WriteRecord(folder, full, sizeof full);
    LoadSettings(folder.c_str());
    CalendarSettings part = {};
    part.year = 1999;
    part.month = 12;
    WriteRecord(folder, part, 8);
    LoadSettings(folder.c_str());
    CalendarSettings want = Defaults();
    want.year = 1999;
    want.month = 12;
    EXPECT_TRUE(SameRecord(want, calendarSettings));

    WriteRecord(folder, part, 0);
    LoadSettings(folder.c_str());
    EXPECT_TRUE(SameRecord(Defaults(), calendarSettings));
}

// The face's bytes in hex, up to and including its terminator, for messages.
static std::string FaceBytes(const char *face, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; i++) {
        char hex[4];
        snprintf(hex, sizeof hex, "%02X ", (BYTE)face[i]);
        text += hex;
        if (!face[i])
            break;
    }
    return text;
}

// A face of 48 bytes without a terminator, then 'z' to the end of the field:
// "ABCD", two double-byte characters, 22 letters, a double-byte character
// at bytes 30-31 (a cut after 31 bytes would split it), then digits. The
// file's year, month and every field after the face are unlike the defaults.
static CalendarSettings LongFaceRecord()
{
    CalendarSettings r = Unusual();
    memset(r.faceName, 'z', sizeof r.faceName);
    memcpy(r.faceName, "ABCD\x83\x53\x83\x56" "abcdefghijklmnopqrstuv" "\x83\x62"
                       "0123456789012345", 48);
    return r;
}

// A file that ends inside the face name gives the face bytes it has and no
// more (none of the default face), never half a character; every field
// after the face takes its default.
TEST_F(Settings, FileEndingInsideTheFaceCutsTheFaceThere)
{
    const char *const first30 = "ABCD\x83\x53\x83\x56" "abcdefghijklmnopqrstuv";
    struct Case {
        const char *label;
        UINT length;
        std::string want;
    } cases[] = {
        {"ends where the face begins: the default face", 8, defaultFaceName},
        {"one face byte", 9, "A"},
        {"four face bytes", 12, "ABCD"},
        {"ends after a lead byte: the lead byte goes", 13, "ABCD"},
        {"ends after a whole character", 14, "ABCD\x83\x53"},
        {"30 face bytes", 38, first30},
        {"31 face bytes, the last a lead byte", 39, first30},
        {"32 face bytes, cut at 31 and back to 30", 40, first30},
        {"100 bytes", 100, first30},
        {"255 face bytes", 263, first30},
        {"the whole face, the fields after it missing", 264, first30},
    };
    const CalendarSettings file = LongFaceRecord();
    for (const Case &c : cases) {
        WriteRecord(folder, file, c.length);
        calendarSettings = Unusual();
        LoadSettings(folder.c_str());
        const CalendarSettings &got = calendarSettings;
        EXPECT_EQ(file.year, got.year) << c.label;
        EXPECT_EQ(file.month, got.month) << c.label;
        EXPECT_EQ(c.want, std::string(got.faceName))
            << c.label << ": " << FaceBytes(got.faceName, sizeof got.faceName);
        size_t kept = c.length - offsetof(CalendarSettings, faceName);
        for (size_t i = kept; i < sizeof got.faceName && c.length > 8; i++)
            ASSERT_EQ(0, got.faceName[i]) << c.label << ": face byte " << i << " after the file";
        CalendarSettings defaults = Defaults();
        EXPECT_EQ(0, memcmp(&defaults.fontSize, &got.fontSize,
                            sizeof got - offsetof(CalendarSettings, fontSize)))
            << c.label << ": the fields after the face are not the defaults";
    }
}

TEST_F(Settings, LongFileReadsOnlyTheRecord)
{
    std::vector<unsigned char> bytes(400, 0x55);
    CalendarSettings record = Unusual();
    memcpy(bytes.data(), &record, sizeof record);
    ASSERT_TRUE(WriteFileBytes(SettingsFile(folder), bytes.data(), bytes.size()));
    LoadSettings(folder.c_str());
    EXPECT_TRUE(SameRecord(record, calendarSettings));
}

struct GuardCase {
    std::string label;
    size_t offset;
    int stored;
    int loaded;
};

// The one place the ranges and defaults are written out apart from the
// table itself: every other test takes them from the table.
TEST(SettingsFields, TableHoldsTheRangesAndDefaults)
{
    struct Row {
        size_t offset;
        int minimum, maximum, defaultValue;
    } want[] = {
        {offsetof(CalendarSettings, year), 100, 2500, 2000},
        {offsetof(CalendarSettings, month), 1, 12, 7},
        {offsetof(CalendarSettings, fontSize), 2, 100, 24},
        {offsetof(CalendarSettings, shadowOffset), 0, 128, 1},
        {offsetof(CalendarSettings, shadowBlur), 0, 10, 2},
        {offsetof(CalendarSettings, margin), 0, 100, 12},
    };
    ASSERT_EQ((int)(sizeof want / sizeof want[0]), settingsFieldCount);
    CalendarSettings defaults = Defaults();
    for (const Row &w : want) {
        const SettingsField *f = FindSettingsField(w.offset);
        ASSERT_TRUE(f != NULL) << "offset " << w.offset;
        EXPECT_EQ(w.minimum, f->minimum) << f->name;
        EXPECT_EQ(w.maximum, f->maximum) << f->name;
        EXPECT_EQ(w.defaultValue, SettingsFieldGet(&defaults, f))
            << f->name << ": SetDefaultSettings";
    }
}

// The dialog's rows follow the field table in its order (the order the
// edits are filled in), each an edit of the dialog's template with, where
// it has one, its spin control, and each found again by its ids.
TEST(SettingsFields, DialogControlsFollowTheTable)
{
    TemplateDialog dialog;
    ASSERT_TRUE(LoadDialogTemplate(GetModuleHandleA(NULL), "kv_zarovozo", &dialog));
    auto itemClass = [&](int id) {
        for (const TemplateItem &item : dialog.items)
            if (item.id == id)
                return item.className;
        return std::wstring(L"(none)");
    };
    ASSERT_EQ(settingsFieldCount, dialogFieldCount);
    for (int i = 0; i < dialogFieldCount; i++) {
        const DialogField *d = &dialogFields[i];
        const char *name = settingsFields[i].name;
        EXPECT_EQ(settingsFields[i].offset, d->offset) << name << ": row " << i;
        EXPECT_EQ(0, _wcsicmp(itemClass(d->editId).c_str(), L"Edit"))
            << name << ": control " << d->editId;
        EXPECT_EQ(d, FindDialogFieldByEdit(d->editId)) << name;
        if (d->spinId) {
            EXPECT_TRUE(itemClass(d->spinId) != L"(none)") << name << ": spin " << d->spinId;
            EXPECT_EQ(d, FindDialogFieldBySpin(d->spinId)) << name;
        }
    }
    EXPECT_TRUE(FindDialogFieldByEdit(0) == NULL);
    EXPECT_TRUE(FindDialogFieldBySpin(0) == NULL);
}

TEST_F(Settings, LoadedValuesAreGuarded)
{
    std::vector<GuardCase> cases;
    for (int i = 0; i < settingsFieldCount; i++) {
        const SettingsField *f = &settingsFields[i];
        std::string name = f->name;
        const GuardCase edges[] = {
            {name + " one below", f->offset, f->minimum - 1, f->minimum},
            {name + " INT_MIN", f->offset, INT_MIN, f->minimum},
            {name + " one above", f->offset, f->maximum + 1, f->maximum},
            {name + " INT_MAX", f->offset, INT_MAX, f->maximum},
            {name + " at the minimum", f->offset, f->minimum, f->minimum},
            {name + " at the maximum", f->offset, f->maximum, f->maximum},
            {name + " inside", f->offset, (f->minimum + f->maximum) / 2,
             (f->minimum + f->maximum) / 2},
        };
        cases.insert(cases.end(), edges, edges + sizeof edges / sizeof edges[0]);
    }
    const GuardCase unguarded[] = {
        // These stay as read: their users cope with any value.
        {"layout 2", offsetof(CalendarSettings, layout), 2, 2},
        {"layout -1", offsetof(CalendarSettings, layout), -1, -1},
        {"flag 7", offsetof(CalendarSettings, horizontalLines), 7, 7},
        {"line colour 300", offsetof(CalendarSettings, lineRed), 300, 300},
        {"shadow colour -1", offsetof(CalendarSettings, shadowBlue), -1, -1},
        {"language 1", offsetof(CalendarSettings, language), 1, 1},
        {"number position 5", offsetof(CalendarSettings, numberPosition), 5, 5},
    };
    cases.insert(cases.end(), unguarded, unguarded + sizeof unguarded / sizeof unguarded[0]);
    for (const GuardCase &c : cases) {
        CalendarSettings record = Defaults();
        memcpy((char *)&record + c.offset, &c.stored, 4);
        WriteRecord(folder, record, sizeof record);
        LoadSettings(folder.c_str());
        int got;
        memcpy(&got, (char *)&calendarSettings + c.offset, 4);
        EXPECT_EQ(c.loaded, got) << c.label;
    }
}

TEST_F(Settings, UnterminatedFaceNameIsCutAt31Bytes)
{
    CalendarSettings record = Defaults();
    memset(record.faceName, 'x', sizeof record.faceName);
    WriteRecord(folder, record, sizeof record);
    LoadSettings(folder.c_str());
    EXPECT_EQ(31u, strlen(calendarSettings.faceName));

    // A terminator within the first 32 bytes keeps the name as it is.
    memset(record.faceName, 'y', sizeof record.faceName);
    record.faceName[31] = 0;
    WriteRecord(folder, record, sizeof record);
    LoadSettings(folder.c_str());
    EXPECT_EQ(31u, strlen(calendarSettings.faceName));
    EXPECT_EQ('y', calendarSettings.faceName[32]);
}

// A cut at 31 bytes never leaves the first byte of a double-byte character
// alone at the end; the characters are counted from the start, so a trail
// byte with a lead byte's value is not mistaken for one.
TEST_F(Settings, FaceCutAt31BytesKeepsWholeCharacters)
{
    std::string letters29(29, 'a'), letters30(30, 'a'), katakana15;
    for (int i = 0; i < 15; i++)
        katakana15 += "\x83\x4E";
    struct Case {
        const char *label;
        std::string face;   // the first bytes of a face that is 'q' to its end
        std::string want;
    } cases[] = {
        {"byte 30 a lead byte whose trail is byte 31", letters30 + "\x83\x62", letters30},
        {"bytes 29-30 one character, its trail a lead byte's value", letters29 + "\x81\x81",
         letters29 + "\x81\x81"},
        {"double-byte characters to byte 29, a lead byte at 30", katakana15 + "\x83\x53",
         katakana15},
        {"the design's cut, no double-byte character", std::string(31, 'x'),
         std::string(31, 'x')},
    };
    for (const Case &c : cases) {
        CalendarSettings record = LongFaceRecord();
        memset(record.faceName, 'q', sizeof record.faceName);
        memcpy(record.faceName, c.face.data(), c.face.size());
        WriteRecord(folder, record, sizeof record);
        LoadSettings(folder.c_str());
        EXPECT_EQ(c.want, std::string(calendarSettings.faceName))
            << c.label << ": " << FaceBytes(calendarSettings.faceName, 40);
        EXPECT_EQ(record.fontSize, calendarSettings.fontSize) << c.label;
    }
}

TEST_F(Settings, FileNameIsGluedToTheDirectory)
{
    // "...\cal" names the file "...\calkv_calen.dat".
    calendarSettings = Unusual();
    std::string glued = folder + "cal";
    ASSERT_EQ(1, SaveSettings(glued.c_str()));
    EXPECT_TRUE(FileExists(folder + "calkv_calen.dat"));
    EXPECT_FALSE(FileExists(SettingsFile(folder)));
}

// A directory string of exactly `length` bytes that still names `folder`.
static std::string PaddedDirectory(const std::string &folder, size_t length)
{
    std::string directory = folder;
    while (directory.size() + 2 <= length)
        directory += ".\\";
    if (directory.size() < length)
        directory.insert(directory.size() - 1, "\\");  // a doubled separator
    return directory;
}

TEST_F(Settings, DirectoryLengthLimit)
{
    calendarSettings = Unusual();
    ASSERT_EQ(1, SaveSettings(folder.c_str()));

    std::string fits = PaddedDirectory(folder, 243);
    ASSERT_EQ(243u, fits.size());
    memset(&calendarSettings, 0, sizeof calendarSettings);
    EXPECT_EQ(1, LoadSettings(fits.c_str()));
    EXPECT_TRUE(SameRecord(Unusual(), calendarSettings)) << "243 bytes must still reach the file";

    std::string tooLong = PaddedDirectory(folder, 244);
    ASSERT_EQ(244u, tooLong.size());
    EXPECT_EQ(1, LoadSettings(tooLong.c_str()));
    EXPECT_TRUE(SameRecord(Defaults(), calendarSettings));

    std::vector<unsigned char> before = ReadFileBytes(SettingsFile(folder));
    EXPECT_EQ(0, SaveSettings(tooLong.c_str()));
    EXPECT_EQ(before, ReadFileBytes(SettingsFile(folder)));

    std::string huge(5000, 'a');
    EXPECT_EQ(1, LoadSettings(huge.c_str()));
    EXPECT_EQ(0, SaveSettings(huge.c_str()));
}

TEST_F(Settings, UnreadableOrUnwritableFile)
{
    calendarSettings = Unusual();
    ASSERT_EQ(1, SaveSettings(folder.c_str()));
    std::vector<unsigned char> before = ReadFileBytes(SettingsFile(folder));

    // Another handle that denies reading: defaults, the file untouched.
    HANDLE locked = CreateFileA(SettingsFile(folder).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    EXPECT_EQ(1, LoadSettings(folder.c_str()));
    EXPECT_TRUE(SameRecord(Defaults(), calendarSettings));
    EXPECT_EQ(0, SaveSettings(folder.c_str()));
    CloseHandle(locked);
    EXPECT_EQ(before, ReadFileBytes(SettingsFile(folder)));

    // A folder that does not exist cannot be saved into.
    std::string missing = folder + "missing\\";
    EXPECT_EQ(0, SaveSettings(missing.c_str()));
    EXPECT_FALSE(FileExists(missing));
}

// Every name in folder with its bytes (a folder's as empty), to tell that a
// save left nothing behind beside the file.
static std::vector<std::pair<std::string, std::vector<unsigned char>>> FolderBytes(const std::string &folder)
{
    std::vector<std::pair<std::string, std::vector<unsigned char>>> state;
    for (const std::string &name : ListFolder(folder))
        state.push_back({name, ReadFileBytes(folder + name)});
    return state;
}

// The folder of the full disk that the test setup mounts, or "" when there
// is none (not run as root, or run outside ctest).
static std::string FullDiskFolder(const char *name)
{
    char root[MAX_PATH] = "";
    ULARGE_INTEGER free = {};
    DWORD length = GetEnvironmentVariableA("KV_FULL_DISK", root, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || !GetDiskFreeSpaceExA(root, &free, NULL, NULL) ||
        free.QuadPart >= 4096)
        return "";
    return std::string(root) + name + "\\";
}

// A save that cannot be completed leaves the old file byte for byte and
// nothing beside it; one that can replaces the file and leaves nothing else.
TEST_F(Settings, FailedSaveKeepsTheOldFile)
{
    enum { Ready, SavedFile, FolderInItsPlace };
    const struct {
        const char *label;
        std::string directory;
        int arrange;
        DWORD holdAccess, holdShare;   // another handle on the file during the save
        int want;
    } cases[] = {
        {"a full disk", FullDiskFolder("settings"), Ready, 0, 0, 0},
        {"held open without delete sharing", folder + "held\\", SavedFile, GENERIC_READ | GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE, 0},
        {"held by a reader that denies writing", folder + "reader\\", SavedFile, GENERIC_READ, FILE_SHARE_READ, 0},
        {"kv_calen.dat is a folder", folder + "folder\\", FolderInItsPlace, 0, 0, 0},
        {"a plain folder", folder + "plain\\", SavedFile, 0, 0, 1},
    };
    for (const auto &c : cases) {
        if (c.directory.empty()) {
            printf("%s: no full disk mounted here, not tried\n", c.label);
            continue;
        }
        CreateDirectoryA(c.directory.c_str(), NULL);
        calendarSettings = Defaults();
        if (c.arrange == FolderInItsPlace)
            CreateDirectoryA(SettingsFile(c.directory).c_str(), NULL);
        if (c.arrange == SavedFile) {
            ASSERT_EQ(1, SaveSettings(c.directory.c_str())) << c.label;
        }
        auto before = FolderBytes(c.directory);
        HANDLE held = c.holdAccess ? CreateFileA(SettingsFile(c.directory).c_str(), c.holdAccess, c.holdShare,
                                                 NULL, OPEN_EXISTING, 0, NULL)
                                   : INVALID_HANDLE_VALUE;
        if (c.holdAccess) {
            EXPECT_NE(INVALID_HANDLE_VALUE, held) << c.label;
        }
        calendarSettings = Unusual();
        EXPECT_EQ(c.want, SaveSettings(c.directory.c_str())) << c.label;
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        auto after = FolderBytes(c.directory);
        if (c.want) {
            std::vector<unsigned char> bytes = ReadFileBytes(SettingsFile(c.directory));
            ASSERT_EQ(1u, after.size()) << c.label << ": something beside the file";
            EXPECT_TRUE(bytes.size() == sizeof calendarSettings &&
                        memcmp(bytes.data(), &calendarSettings, sizeof calendarSettings) == 0) << c.label;
        } else {
            EXPECT_TRUE(before == after) << c.label << ": the folder changed";
        }
    }
}
