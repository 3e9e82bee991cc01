// FilterProc through the DLL when the surroundings fail: the temporary
// folder missing, unwritable or too long for its buffer; the settings folder
// missing or read-only, its file locked, held, empty or a folder; directory
// strings at the length limit; owner windows that are not windows; images
// whose header is all there is. After each call the image is the page the
// settings call for (without the reduced picture when no backup can be
// made), or untouched when refused, the settings file is byte for byte as
// before, and no file is left in any temporary folder. Beside the settings
// file, a kv_calen.ini and holiday lists that cannot be read, or only in
// part, give the page of what can be read and are left as they were.
#include "settings/settings.h"
#include "tests/support/record_compare.h"
#include "tests/support/robust_guard.h"
#include "tests/support/robust_image.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/robust_settings.h"
#include "tests/support/settings_faults.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

const int Width = 157, Height = 113;
typedef std::vector<BYTE> Bytes;

// A record unlike the defaults on the page: another layout, month, margin,
// grid, lettering size and placement.
CalendarSettings UnusualRecord(int layout)
{
    CalendarSettings r = DefaultRecord();
    r.year = 2031, r.month = 3, r.layout = layout, r.margin = 9, r.shadowOffset = 2;
    r.verticalLines = 1, r.lineRed = 200, r.lineGreen = 10, r.lineBlue = 60;
    r.fontSize = 17, r.numberPosition = 1;
    return r;
}

void ClearAttributes(const std::string &path)
{
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

class Faults : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadRobustPlugin(&plugin));
        host = CreateHostWindow();
        settingsFolder = MakeTempFolder("faults_settings");
        referenceFolder = MakeTempFolder("faults_reference");
        cleanTemp = MakeTempFolder("faults_temp");
        scratch = MakeTempFolder("faults_scratch");
        RedirectTempFolder(cleanTemp);
    }
    void TearDown() override
    {
        RestoreTempFolder();
        EXPECT_TRUE(ListFolder(cleanTemp).empty()) << "a file was left in the temporary folder";
        DestroyWindow(host);
        UnloadPlugin(&plugin);
        for (const std::string &folder : {settingsFolder, referenceFolder, cleanTemp, scratch}) {
            ClearAttributes(folder);
            RemoveFolder(folder);
        }
    }

    // FilterProc on a fresh fenced copy of the test picture (or a white
    // one); the image after the call. A stray access ends the program.
    Bytes Paint(const char *directory, bool white = false, HWND owner = (HWND)-1)
    {
        HostImage image = {};
        EXPECT_TRUE(BuildHostImage(DrawablePlan(Width, Height), NULL, &image));
        PaintHostPicture(&image, white);
        int result = GuardedFilterProc(&plugin, owner == (HWND)-1 ? host : owner,
                                       image.block.data, 0, directory);
        EXPECT_EQ(1, result);
        EXPECT_EQ("", CheckHostImage(image, true));
        Bytes after = HostBytes(image);
        FreeHostImage(&image);
        return after;
    }

    // The page of the record (none: the defaults) in untroubled
    // surroundings; on a white picture it is the page as drawn without the
    // reduced copy, which is then white like the page around it.
    Bytes Reference(const CalendarSettings *record, bool white = false)
    {
        std::string file = referenceFolder + "kv_calen.dat";
        DeleteFileA(file.c_str());
        if (record) {
            EXPECT_TRUE(WriteSettingsBytes(referenceFolder, record, sizeof *record));
        }
        RedirectTempFolder(cleanTemp);
        SetRobustCase("reference page");
        return Paint(referenceFolder.c_str(), white);
    }

    Plugin plugin = {};
    HWND host = NULL;
    std::string settingsFolder, referenceFolder, cleanTemp, scratch;
};

// The names in folder that a backup file could have ("pix" first); the
// read-only file system's folder holds other names that come and go.
std::vector<std::string> BackupNames(const std::string &folder)
{
    std::vector<std::string> names;
    for (const std::string &name : ListFolder(folder))
        if (_strnicmp(name.c_str(), "pix", 3) == 0)
            names.push_back(name);
    return names;
}

// What becomes of the reduced picture in the picture-on-top layout.
enum PictureOutcome { WithPicture, WithoutPicture, EitherPicture };

struct TempFault {
    const char *label;
    std::string (*arrange)(const std::string &scratch);   // "" when not available here
    PictureOutcome picture;
};

const TempFault tempFaults[] = {
    {"missing folder", [](const std::string &s) { return s + "no such folder\\"; }, WithoutPicture},
    {"a file where the folder should be",
     [](const std::string &s) {
         WriteFileBytes(s + "plain file", "x", 1);
         return s + "plain file\\";
     },
     WithoutPicture},
    {"a folder on a read-only file system",
     [](const std::string &) {
         DWORD a = GetFileAttributesA("Z:\\proc\\");
         return std::string(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? "Z:\\proc\\" : "");
     },
     WithoutPicture},
    {"a folder marked read-only",
     [](const std::string &s) {
         std::string folder = s + "read only\\";
         CreateDirectoryA(folder.c_str(), NULL);
         SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_READONLY);
         return folder;
     },
     EitherPicture},   // as root under Wine the attribute does not stop writes
    {"a path of 199 characters, the most the buffer holds",
     [](const std::string &s) { return MakeFolderOfLength(s + "a\\", 199); }, WithPicture},
    {"a path of 200 characters, too long for the buffer",
     [](const std::string &s) { return MakeFolderOfLength(s + "b\\", 200); }, WithoutPicture},
};

TEST_F(Faults, TemporaryFolderThatCannotTakeTheBackup)
{
    for (const TempFault &fault : tempFaults) {
        for (int layout = 0; layout <= 1; layout++) {
            std::string label = std::string(fault.label) + ", layout " + std::to_string(layout);
            SCOPED_TRACE(label);
            CalendarSettings record = UnusualRecord(layout);
            Bytes withPicture = Reference(&record);
            Bytes withoutPicture = Reference(&record, true);
            ASSERT_TRUE(WriteSettingsBytes(settingsFolder, &record, sizeof record));

            std::string folder = fault.arrange(scratch);
            if (folder.empty()) {
                printf("  (%s: not available on this system, left out)\n", fault.label);
                continue;
            }
            std::vector<std::string> before = BackupNames(folder);
            RedirectTempFolder(folder);
            SetRobustCase(label.c_str());
            Bytes page = Paint(settingsFolder.c_str());
            RedirectTempFolder(cleanTemp);

            bool isWith = page == withPicture, isWithout = page == withoutPicture;
            PictureOutcome want = layout == 1 ? WithPicture : fault.picture;
            if (want == WithPicture)
                EXPECT_TRUE(isWith) << "not the page of the settings";
            else if (want == WithoutPicture)
                EXPECT_TRUE(isWithout) << "not the page without the reduced picture";
            else
                EXPECT_TRUE(isWith || isWithout) << "neither page";
            EXPECT_EQ(before, BackupNames(folder)) << "a backup file was left behind";
            EXPECT_TRUE(FileHoldsRecord(settingsFolder + "kv_calen.dat", record));
            ClearAttributes(folder);
        }
    }
}

TEST_F(Faults, SettingsThatCannotBeRead)
{
    CalendarSettings record = UnusualRecord(1);
    Bytes ofRecord = Reference(&record);
    Bytes ofDefaults = Reference(NULL);
    ASSERT_NE(ofRecord, ofDefaults);
    for (int k = 0; k < settingsFaultCount; k++) {
        const SettingsFault &fault = settingsFaults[k];
        SCOPED_TRACE(fault.label);
        SettingsScene scene;
        SetUpScene(&scene, settingsFolder, record, fault);
        FolderState before, after;
        Snapshot(scene.folder, &before);
        HANDLE held = HoldSceneFile(scene);
        if (scene.holdAccess) {
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }

        SetRobustCase(fault.label);
        Bytes page = Paint(scene.directory.c_str());
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        Snapshot(scene.folder, &after);

        EXPECT_TRUE(page == (fault.readsRecord ? ofRecord : ofDefaults))
            << "not the page of the " << (fault.readsRecord ? "file's settings" : "defaults");
        EXPECT_TRUE(before == after) << "the settings folder changed";
        ClearScene(scene);
    }
}

struct OwnerCase {
    int kind;
    bool samePage;      // whether the page must equal the one on the host's window
};

const OwnerCase ownerCases[] = {
    {OwnerNone, true},
    {OwnerInvalid, false},
    {OwnerDestroyed, false},
    {OwnerDesktop, true},
};

// The owner only supplies device contexts for measuring and drawing text;
// a wrong one may cost the lettering, never a fault.
TEST_F(Faults, OwnerWindowsThatAreNotTheHosts)
{
    CalendarSettings record = UnusualRecord(0);
    ASSERT_TRUE(WriteSettingsBytes(settingsFolder, &record, sizeof record));
    Bytes normal = Paint(settingsFolder.c_str());
    HWND destroyed = DestroyedWindow();
    for (const OwnerCase &c : ownerCases) {
        const char *label = ownerNames[c.kind];
        SCOPED_TRACE(label);
        SetRobustCase(label);
        Bytes page = Paint(settingsFolder.c_str(), false, OwnerOfKind(c.kind, host, destroyed));
        if (c.samePage) {
            EXPECT_TRUE(page == normal) << "not the page drawn on the host's window";
        }
        EXPECT_TRUE(FileHoldsRecord(settingsFolder + "kv_calen.dat", record));
    }
}

struct HeaderOnly {
    const char *label;
    ImagePlan plan;
};

// Blocks that end right after what their header says: the plug-in must
// refuse them from the header and read nothing past it.
std::vector<HeaderOnly> HeaderOnlyImages()
{
    std::vector<HeaderOnly> cases;
    cases.push_back({"12-byte header, 1-bit 1x1 (22 bytes)", CoreHeaderPlan(1, 1, 1)});
    cases.push_back({"12-byte header, 24-bit 1x1 (16 bytes)", CoreHeaderPlan(24, 1, 1)});
    cases.push_back({"12-byte header, 24-bit 5x1 (28 bytes)", CoreHeaderPlan(24, 5, 1)});
    cases.push_back({"12-byte header, 8-bit 3x2", CoreHeaderPlan(8, 3, 2)});
    ImagePlan huge = DrawablePlan(1, 1);
    huge.header.biWidth = 65536, huge.header.biHeight = 65536, huge.blockSize = 40;
    cases.push_back({"40-byte header claiming 65536 x 65536, header alone", huge});
    ImagePlan v5 = DrawablePlan(3, 2);
    v5.header.biSize = 124, v5.blockSize = 124 + 12 * 2;
    cases.push_back({"124-byte header, 24-bit 3x2", v5});
    ImagePlan topDown = DrawablePlan(7, 5);
    topDown.header.biHeight = -5;
    cases.push_back({"top-down 24-bit 7x5", topDown});
    return cases;
}

TEST_F(Faults, RefusedImagesAreReadNoFurtherThanTheirHeader)
{
    for (int layout = 0; layout <= 1; layout++) {
        CalendarSettings record = UnusualRecord(layout);
        ASSERT_TRUE(WriteSettingsBytes(settingsFolder, &record, sizeof record));
        for (const HeaderOnly &c : HeaderOnlyImages()) {
            std::string label = std::string(c.label) + ", layout " + std::to_string(layout);
            SCOPED_TRACE(label);
            HostImage image = {};
            ASSERT_TRUE(BuildHostImage(c.plan, NULL, &image));
            SetRobustCase(label.c_str());
            EXPECT_EQ(1, GuardedFilterProc(&plugin, host, image.block.data, 0, settingsFolder.c_str()));
            EXPECT_EQ("", CheckHostImage(image, false));
            FreeHostImage(&image);
        }
    }
}

// The title export writes the title and its terminator, and the two
// integers, and nothing around them.
TEST_F(Faults, TitleStaysInsideTheHostsBuffers)
{
    char ansi[64] = "";
    WideCharToMultiByte(CP_ACP, 0, L"\u65E5\u66C6", -1, ansi, sizeof ansi, NULL, NULL);
    size_t size = strlen(ansi) + 1;
    GuardedBlock title = {}, first = {}, second = {};
    ASSERT_TRUE(AllocGuarded(&title, size));
    ASSERT_TRUE(AllocGuarded(&first, 4));
    ASSERT_TRUE(AllocGuarded(&second, 4));
    for (GuardedBlock *b : {&title, &first, &second}) {
        memset(b->data, 0xCC, b->size);
        FenceGuardedBlock(b);
    }
    SetRobustCase("FilterGetTitle into buffers of exactly the size");
    EXPECT_EQ(1, plugin.getTitle(0, (char *)title.data, (int *)first.data, (int *)second.data));
    EXPECT_EQ(0, memcmp(title.data, ansi, size));
    EXPECT_EQ(1, *(int *)first.data);
    EXPECT_EQ(0, *(int *)second.data);
    for (GuardedBlock *b : {&title, &first, &second}) {
        UnfenceGuardedBlock(b);
        FreeGuarded(b);
    }
}

// The directory string in a block that ends with its terminator: the
// plug-in reads it up to the terminator and no further, at every length
// around the limit of the settings path.
TEST_F(Faults, DirectoryStringsAreReadNoFurtherThanTheirTerminator)
{
    CalendarSettings record = UnusualRecord(1);
    ASSERT_TRUE(WriteSettingsBytes(settingsFolder, &record, sizeof record));
    Bytes ofRecord = Reference(&record);
    Bytes ofDefaults = Reference(NULL);
    std::string base = settingsFolder;
    std::string longFolder = MakeFolderOfLength(scratch + "z\\", 243);
    ASSERT_TRUE(WriteSettingsBytes(longFolder, &record, sizeof record));
    struct { std::string directory; bool readsRecord; } cases[] = {
        {"", false}, {"C", false}, {base, true}, {longFolder, true},
        {longFolder + "e", false}, {std::string(300, 'q'), false}, {std::string(5000, 'q'), false},
    };
    for (const auto &c : cases) {
        std::string label = "directory of " + std::to_string(c.directory.size()) + " bytes";
        SCOPED_TRACE(label);
        GuardedBlock text = {};
        ASSERT_TRUE(AllocGuarded(&text, c.directory.size() + 1));
        memcpy(text.data, c.directory.c_str(), c.directory.size() + 1);
        FenceGuardedBlock(&text);
        SetRobustCase(label.c_str());
        Bytes page = Paint((const char *)text.data);
        EXPECT_TRUE(page == (c.readsRecord ? ofRecord : ofDefaults))
            << "not the page of the " << (c.readsRecord ? "file's settings" : "defaults");
        UnfenceGuardedBlock(&text);
        FreeGuarded(&text);
    }
}

// An ini or list that cannot be read, or only in part, and the clean ini
// (and list) whose page it must give; none: the page of the record alone.
struct IniFault {
    const char *label;
    void (*arrange)(const std::string &folder);
    const char *held;                  // a file held open without sharing during the call
    const char *cleanIni, *cleanList;  // cleanList is written as list.txt
    int smallLettering;                // 1: lettering small enough for notes in the cells
};

Bytes RandomFileBytes(uint64_t seed, size_t size, const std::string &head)
{
    Rng rng = {seed};
    Bytes bytes(size);
    for (BYTE &b : bytes)
        b = (BYTE)NextRandom(&rng);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

void WriteText(const std::string &path, const std::string &text)
{
    WriteFileBytes(path, text.data(), text.size());
}


const char listIni[] = "[Calendar]\nHolidays=list.txt\n";
const char notesIni[] = "[Calendar]\nNotes=list.txt\nWeekNumbers=1\n";

const IniFault iniFaults[] = {
    {"ini of random bytes",
     [](const std::string &f) {
         Bytes b = RandomFileBytes(11, 4000, "");
         WriteFileBytes(f + "kv_calen.ini", b.data(), b.size());
     },
     NULL, NULL, NULL},
    {"ini of 0 bytes", [](const std::string &f) { WriteText(f + "kv_calen.ini", ""); },
     NULL, NULL, NULL},
    {"ini of 10 MB, its keys first",
     [](const std::string &f) {
         Bytes b = RandomFileBytes(12, 10 << 20, "[Calendar]\nSaturdayColour=0,0,255\nFirstDay=1\n");
         WriteFileBytes(f + "kv_calen.ini", b.data(), b.size());
     },
     NULL, "[Calendar]\nSaturdayColour=0,0,255\nFirstDay=1\n", NULL},
    {"ini with values of 100,000 characters",
     [](const std::string &f) {
         std::string line(100000, '1'), text = "[Calendar]\n";
         for (const char *key : {"FirstDay", "Holidays", "SaturdayColour", "AutoSize"})
             text += std::string(key) + "=" + line + "\n";
         WriteText(f + "kv_calen.ini", text + line + "\nTitleYear=1\n");
     },
     NULL, "[Calendar]\nTitleYear=1\n", NULL},
    {"every key beyond its range",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", "[Calendar]\nFirstDay=2147483648\nHolidayColour=256,256,256\n"
                                       "SaturdayColour=-1,-1,-1\nSundayColour=0,0,4294967296\n"
                                       "TitleYear=-2147483648\nAutoSize=99999999999\n");
     },
     NULL, NULL, NULL},
    {"ini locked by a handle that shares nothing",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", "[Calendar]\nFirstDay=3\nAutoSize=1\n");
     },
     "kv_calen.ini", NULL, NULL},
    {"ini is a folder",
     [](const std::string &f) { CreateDirectoryA((f + "kv_calen.ini").c_str(), NULL); },
     NULL, NULL, NULL},
    {"list is a folder",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", listIni);
         CreateDirectoryA((f + "list.txt").c_str(), NULL);
     },
     NULL, NULL, NULL},
    {"list locked by a handle that shares nothing",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", listIni);
         WriteText(f + "list.txt", "2031-03-05\n");
     },
     "list.txt", NULL, NULL},
    {"list named with 300 bytes",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", "[Calendar]\nHolidays=" + std::string(300, 'n') + "\n");
     },
     NULL, NULL, NULL},
    {"list is the NUL device",
     [](const std::string &f) { WriteText(f + "kv_calen.ini", "[Calendar]\nHolidays=NUL\n"); },
     NULL, NULL, NULL},
    {"list of 10 MB, a date first",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", listIni);
         Bytes b = RandomFileBytes(13, 10 << 20, "2031-03-05\n");
         WriteFileBytes(f + "list.txt", b.data(), b.size());
     },
     NULL, listIni, "2031-03-05\n"},
    {"list with a line past the 4 MiB limit after a date",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", listIni);
         WriteText(f + "list.txt", "2031-03-05\n" + std::string(5 << 20, '7') + "\n2031-03-10\n");
     },
     NULL, listIni, "2031-03-05\n"},
    {"notes list of 10 MB, a note first",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", notesIni);
         Bytes b = RandomFileBytes(14, 10 << 20, "2031-03-05 first\n");
         WriteFileBytes(f + "list.txt", b.data(), b.size());
     },
     NULL, notesIni, "2031-03-05 first\n", 1},
    {"notes list with a line past the 4 MiB limit after a note",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", notesIni);
         WriteText(f + "list.txt", "2031-03-05 first\n03-06 " + std::string(5 << 20, 'W') +
                                       "\n2031-03-10 cut\n");
     },
     NULL, notesIni, "2031-03-05 first\n", 1},
    {"notes list is a folder",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", notesIni);
         CreateDirectoryA((f + "list.txt").c_str(), NULL);
     },
     NULL, "[Calendar]\nWeekNumbers=1\n", NULL, 1},
    {"notes list locked by a handle that shares nothing",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", notesIni);
         WriteText(f + "list.txt", "2031-03-05 first\n");
     },
     "list.txt", "[Calendar]\nWeekNumbers=1\n", NULL, 1},
    {"locales of any length and bytes",
     [](const std::string &f) {
         WriteText(f + "kv_calen.ini", "[Calendar]\nLocale=" + std::string(1000, 'a') +
                                           "\nLocale=fr-FR\n");
     },
     NULL, NULL, NULL},
    {"a locale of odd bytes",
     [](const std::string &f) { WriteText(f + "kv_calen.ini", "[Calendar]\nLocale=fr\x01\xFF-FR\n"); },
     NULL, NULL, NULL},
};

TEST_F(Faults, IniAndListsThatCannotBeRead)
{
    CalendarSettings records[2] = {UnusualRecord(0), UnusualRecord(1)};
    records[1].fontSize = 4;
    records[1].shadowOffset = 0;
    Bytes ofRecords[2] = {Reference(&records[0]), Reference(&records[1])};
    for (const IniFault &fault : iniFaults) {
        SCOPED_TRACE(fault.label);
        const CalendarSettings &record = records[fault.smallLettering];
        const Bytes &ofRecord = ofRecords[fault.smallLettering];
        Bytes want = ofRecord;
        if (fault.cleanIni) {
            WriteText(referenceFolder + "kv_calen.ini", fault.cleanIni);
            if (fault.cleanList)
                WriteText(referenceFolder + "list.txt", fault.cleanList);
            want = Reference(&record);
            EXPECT_NE(ofRecord, want) << "the clean ini changes nothing: a weak case";
            DeleteFileA((referenceFolder + "kv_calen.ini").c_str());
            DeleteFileA((referenceFolder + "list.txt").c_str());
        }
        std::string folder = settingsFolder + "scene\\";
        CreateDirectoryA(folder.c_str(), NULL);
        ASSERT_TRUE(WriteSettingsBytes(folder, &record, sizeof record));
        fault.arrange(folder);
        std::vector<std::pair<std::string, Bytes>> before, after;
        Snapshot(folder, &before);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (fault.held) {
            held = CreateFileA((folder + fault.held).c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL,
                               OPEN_EXISTING, 0, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }

        SetRobustCase(fault.label);
        Bytes page = Paint(folder.c_str());
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        Snapshot(folder, &after);

        EXPECT_TRUE(page == want) << "not the page of " << (fault.cleanIni ? fault.cleanIni : "the record alone");
        EXPECT_TRUE(before == after) << "the settings folder changed";
        RemoveFolder(folder);
    }
}

}  // namespace
