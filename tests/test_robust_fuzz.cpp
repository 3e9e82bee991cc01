// The seeded fuzzer: FilterProc through the DLL with settings files of
// every length and content, host images of every size, layout and header,
// odd owner windows and directory strings, and in some cases a fault on top
// (the temporary folder missing or a file, the settings file locked or a
// folder, the GDI table full, the address space taken). Beside the
// settings file there may be a kv_calen.ini with holiday lists (random
// bytes, 0 bytes, 10 MB, lines of 100,000 characters, keys at their
// extremes, lists that are folders, locked or named with 300 bytes). Every
// call must return 1, touch nothing outside the image (fenced pages, the header, the
// row padding, the bytes before the header), change nothing it refuses,
// leave the temporary folder empty and the settings folder as it was, show
// no message box unless GDI ran out (and then only "0"), and give the same
// page twice for the same input.
//
// Sizes: the CI size runs by default; a long run takes
//   test_robust_fuzz.exe --cases 100000 --seed 7
// or KV_FUZZ_CASES / KV_FUZZ_SEED in the environment (set KV_TEST_TIMEOUT
// too, for the program's own time limit). --case K replays case K alone,
// --first K starts the run at case K, --verbose prints every case. Run it
// with unmanaged windows (ctest's test_robust_fuzz_unmanaged sets that up):
// otherwise each of the "0" boxes of a GDI fault costs 2 s under Xvfb and a
// page of them trips the hang limit.
#include "tests/support/robust_boxes.h"
#include "tests/support/robust_exhaust.h"
#include "tests/support/robust_guard.h"
#include "tests/support/robust_image.h"
#include "tests/support/robust_ini.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <map>

namespace {

const long CiCases = 2400;
const uint64_t DefaultSeed = 20240917;

struct FuzzOptions {
    uint64_t seed;
    long cases;
    long first;  // the first case run
    long only;   // -1: every case
    bool verbose;
};

// "--name value" from the command line, which GoogleTest leaves alone.
const char *CommandLineValue(const char *name)
{
    static std::string value;
    std::string line = GetCommandLineA(), key = std::string(name) + " ";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return NULL;
    value = line.substr(at + key.size());
    value = value.substr(0, value.find(' '));
    return value.c_str();
}

const char *Option(const char *flag, const char *variable)
{
    const char *value = CommandLineValue(flag);
    return value ? value : getenv(variable);
}

FuzzOptions ReadOptions()
{
    FuzzOptions o = {DefaultSeed, CiCases, 0, -1, false};
    o.verbose = strstr(GetCommandLineA(), "--verbose") != NULL;
    if (const char *v = Option("--seed", "KV_FUZZ_SEED"))
        o.seed = strtoull(v, NULL, 0);
    if (const char *v = Option("--cases", "KV_FUZZ_CASES"))
        o.cases = atol(v);
    if (const char *v = Option("--first", "KV_FUZZ_FIRST"))
        o.first = atol(v);
    if (const char *v = Option("--case", "KV_FUZZ_CASE"))
        o.only = atol(v);
    return o;
}


enum DirectoryKind {
    DirectoryFolder, DirectoryNull, DirectoryEmpty, DirectoryMissing, DirectoryNoSeparator,
    DirectoryTooLong, DirectoryKindCount
};
const char *const directoryNames[] = {"settings folder", "null", "empty string", "missing folder",
                                      "no trailing separator", "300-byte string"};

enum FaultKind {
    FaultNone, FaultTempMissing, FaultTempFile, FaultSettingsLocked, FaultSettingsFolder,
    FaultGdiFull, FaultAddressSpace, FaultKindCount
};
const char *const faultNames[] = {"none", "temporary folder missing", "a file for the temporary folder",
                                  "settings file locked", "settings file a folder",
                                  "GDI table full", "address space taken"};

int RandomFault(Rng *rng)
{
    int roll = RandomBelow(rng, 100);
    static const int upTo[FaultKindCount] = {88, 91, 93, 95, 96, 98, 100};
    int kind = 0;
    while (roll >= upTo[kind])
        kind++;
    return kind;
}

// The ini of a case comes from a generator of its own, so that the cases of
// the other inputs stay as they were before there was an ini. A few cases of
// a run get the 10 MB file.
int RandomIniKind(Rng *rng, long index)
{
    if (index % 600 == 17)
        return IniHuge;
    int roll = RandomBelow(rng, 100);
    static const int upTo[] = {35, 50, 55, 80, 85, 100};
    int kind = 0;
    while (roll >= upTo[kind])
        kind++;
    return kind;
}

struct Figures {
    long cases = 0, drawn = 0, repeats = 0, problems = 0;
    long settings[SettingsKindCount] = {};
    bool lengthSeen[401] = {};
    long owners[OwnerKindCount] = {}, directories[DirectoryKindCount] = {};
    long drawnByLayout[2] = {};
    long leftAloneByLayout = 0, nullImages = 0;
    std::map<std::string, long> refused;
    long faults[FaultKindCount] = {};
    long inis[IniKindCount] = {};
    long boxes = 0;
    long tempFilesLeft = 0, settingsChanged = 0, strayWrites = 0, wrongResults = 0,
         notDrawn = 0, unequalRepeats = 0, strayBoxes = 0;
};

// What one case drew, and what follows from it.
struct FuzzCase {
    long index;
    int settingsKind, length;
    SettingsCase settings;
    bool nullImage;
    ImagePlan plan;
    int ownerKind, directoryKind, reserved, fault, gdiLeft;
    IniCase ini;
    std::string file;        // the settings file's path
    const char *directory;   // the string handed to the plug-in
    int layout;              // as the plug-in will read it
    bool drawn;              // whether the image must come back painted
    std::string label;
};

class Fuzz : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadRobustPlugin(&plugin));
        settingsFolder = MakeTempFolder("fuzz_settings");
        workFolder = MakeTempFolder("fuzz_work");
        tempFolder = MakeTempFolder("fuzz_temp");
        faces = InstalledFaces();
        host = CreateHostWindow();
        destroyed = DestroyedWindow();
        GetCurrentDirectoryA(MAX_PATH, savedDirectory);
        SetCurrentDirectoryA(workFolder.c_str());   // where "" leads
        faultFolder = MakeTempFolder("fuzz_fault");
        WriteFileBytes(faultFolder + "file", "x", 1);
        RedirectTempFolder(tempFolder);
        StartBoxCloser(&closer, "test");
    }
    void TearDown() override
    {
        StopBoxCloser(&closer);
        ReleaseGdi(&gdi);
        ReleaseAddressSpace(&addresses);
        RestoreTempFolder();
        RemoveFolder(faultFolder);
        SetCurrentDirectoryA(savedDirectory);
        DestroyWindow(host);
        UnloadPlugin(&plugin);
        RemoveFolder(settingsFolder);
        RemoveFolder(workFolder);
        RemoveFolder(tempFolder);
    }

    HWND Owner(int kind) { return OwnerOfKind(kind, host, destroyed); }

    // The directory string and whether the settings file is read from it.
    const char *Directory(int kind, bool *readsFile)
    {
        static std::string text;
        *readsFile = kind == DirectoryFolder;
        switch (kind) {
        case DirectoryFolder: text = settingsFolder; break;
        case DirectoryNull: return NULL;
        case DirectoryEmpty: text = ""; break;
        case DirectoryMissing: text = settingsFolder + "missing\\"; break;
        case DirectoryNoSeparator: text = settingsFolder.substr(0, settingsFolder.size() - 1); break;
        default: text = settingsFolder + std::string(300 - settingsFolder.size(), 'd'); break;
        }
        return text.c_str();
    }

    void Problem(Figures *f, long *counter, const std::string &label, const std::string &what)
    {
        ++*counter;
        if (++f->problems <= 25)
            ADD_FAILURE() << label << "\n  " << what;
    }

    // One case, in named steps.
    void RunCase(const FuzzOptions &o, long index, Figures *f);
    FuzzCase DrawCase(const FuzzOptions &o, long index, Rng *rng);
    void LayOutFolder(FuzzCase *c);
    void NameAndCount(const FuzzOptions &o, FuzzCase *c, Figures *f);
    void CallUnderFault(const FuzzCase &c, HostImage *image, Figures *f);
    void CheckImage(const FuzzCase &c, const HostImage &image, Figures *f);
    void CheckFolders(const FuzzCase &c, Figures *f);
    void CheckRepeat(const FuzzCase &c, const HostImage &image, Figures *f);

    size_t BoxesSoFar()
    {
        EnterCriticalSection(&closer.lock);
        size_t count = closer.texts.size();
        LeaveCriticalSection(&closer.lock);
        return count;
    }

    Plugin plugin = {};
    std::string settingsFolder, workFolder, tempFolder, faultFolder;
    BoxCloser closer;
    GdiHoard gdi;
    AddressHoard addresses;
    std::vector<std::string> faces;
    HWND host = NULL, destroyed = NULL;
    char savedDirectory[MAX_PATH] = "";
    IniCase previousIni;
};

// The settings of case index: the kinds take turns, and the random files'
// lengths walk 0 - 400 bytes, so 401 cases of each kind see every length.
int SettingsKindOf(long index) { return index % SettingsKindCount; }
int SettingsLengthOf(long index) { return (index / SettingsKindCount) % 401; }

// The draws of one case, in the order the case's generator makes them.
FuzzCase Fuzz::DrawCase(const FuzzOptions &o, long index, Rng *rng)
{
    FuzzCase c;
    c.index = index;
    c.settingsKind = SettingsKindOf(index);
    c.length = SettingsLengthOf(index);
    c.settings = RandomSettings(rng, c.settingsKind, c.length, faces);
    int imageRoll = RandomBelow(rng, 100);
    c.nullImage = imageRoll == 0;
    c.plan = RandomImagePlan(rng, imageRoll < 55 ? 0 : imageRoll < 70 ? 1 : 2);
    int ownerRoll = RandomBelow(rng, 100);
    c.ownerKind = ownerRoll < 85 ? OwnerHost : ownerRoll < 90 ? OwnerNone
                  : ownerRoll < 95 ? OwnerInvalid : OwnerDestroyed;
    int directoryRoll = RandomBelow(rng, 100);
    c.directoryKind = directoryRoll < 88 ? DirectoryFolder : 1 + (directoryRoll - 88) % 5;
    c.reserved = (int)NextRandom(rng);
    c.fault = RandomFault(rng);
    c.gdiLeft = RandomRange(rng, 0, 4);
    if ((c.fault == FaultSettingsLocked && !c.settings.present) ||
        (c.fault == FaultAddressSpace && !c.plan.drawable))
        c.fault = FaultNone;
    Rng iniRng = CaseRng(o.seed ^ 0x6B765F696E69ULL, index);
    c.ini = RandomIni(&iniRng, RandomIniKind(&iniRng, index));
    return c;
}

// The settings folder as the case wants it: the last case's files gone, its
// own ini, lists and settings file (or a folder in the file's place); and
// the directory string handed over, with the layout the plug-in will read.
void Fuzz::LayOutFolder(FuzzCase *c)
{
    c->file = settingsFolder + "kv_calen.dat";
    DeleteFileA(c->file.c_str());
    RemoveDirectoryA(c->file.c_str());
    RemoveIniCase(settingsFolder, previousIni);
    previousIni = c->ini;
    ASSERT_TRUE(WriteIniCase(settingsFolder, c->ini)) << c->ini.label;
    if (c->fault == FaultSettingsFolder) {
        CreateDirectoryA(c->file.c_str(), NULL);
    } else if (c->settings.present) {
        ASSERT_TRUE(WriteSettingsBytes(settingsFolder, c->settings.bytes.data(),
                                       c->settings.bytes.size()));
    }
    bool readsFile;
    c->directory = Directory(c->directoryKind, &readsFile);
    bool settingsUnreadable = c->fault == FaultSettingsLocked || c->fault == FaultSettingsFolder;
    c->layout = readsFile && !settingsUnreadable ? LoadedLayout(c->settings) : 0;
    c->drawn = !c->nullImage && c->plan.drawable && (c->layout == 0 || c->layout == 1);
}

// The label that names the case in every failure, and the figures' counts.
void Fuzz::NameAndCount(const FuzzOptions &o, FuzzCase *c, Figures *f)
{
    char head[96];
    sprintf(head, "case %ld (seed %llu): ", c->index, (unsigned long long)o.seed);
    c->label = std::string(head) + "settings " + c->settings.label + "; image " +
               (c->nullImage ? std::string("null") : c->plan.label) + "; owner " +
               ownerNames[c->ownerKind] + "; directory " + directoryNames[c->directoryKind] +
               "; fault " + faultNames[c->fault] + "; ini " + c->ini.label;
    if (c->fault == FaultGdiFull)
        c->label += " (" + std::to_string(c->gdiLeft) + " left)";
    SetRobustCase(c->label.c_str());
    if (o.only >= 0 || o.verbose)
        printf("%s\n", c->label.c_str());

    f->cases++;
    f->settings[c->settingsKind]++;
    if (c->settingsKind == SettingsRandomBytes)
        f->lengthSeen[c->length] = true;
    f->owners[c->ownerKind]++;
    f->directories[c->directoryKind]++;
    f->faults[c->fault]++;
    f->inis[c->ini.kind]++;
}

// The call with the case's fault in place right before it and taken away
// right after; then what it answered and which boxes it showed.
void Fuzz::CallUnderFault(const FuzzCase &c, HostImage *image, Figures *f)
{
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (c.fault == FaultTempMissing)
        RedirectTempFolder(faultFolder + "missing\\");
    else if (c.fault == FaultTempFile)
        RedirectTempFolder(faultFolder + "file\\");
    else if (c.fault == FaultSettingsLocked)
        lock = CreateFileA(c.file.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    else if (c.fault == FaultGdiFull)
        HoardGdi(&gdi, c.gdiLeft);
    else if (c.fault == FaultAddressSpace)
        HoardAddressSpace(&addresses, 1 << 20, 4);
    std::vector<HANDLE> iniLocks = LockIniFiles(settingsFolder, c.ini);
    size_t boxesBefore = BoxesSoFar();

    int result = GuardedFilterProc(&plugin, Owner(c.ownerKind),
                                   c.nullImage ? NULL : image->block.data, c.reserved, c.directory);

    ReleaseGdi(&gdi);
    ReleaseAddressSpace(&addresses);
    CloseIniLocks(&iniLocks);
    if (lock != INVALID_HANDLE_VALUE)
        CloseHandle(lock);
    RedirectTempFolder(tempFolder);
    size_t boxes = BoxesSoFar() - boxesBefore;
    f->boxes += boxes;
    if (boxes && c.fault != FaultGdiFull)
        Problem(f, &f->strayBoxes, c.label, "a message box without an injected GDI fault");
    if (result != 1)
        Problem(f, &f->wrongResults, c.label, "FilterProc returned " + std::to_string(result));
}

// A drawable image painted, any other left as it was, nothing written
// outside it.
void Fuzz::CheckImage(const FuzzCase &c, const HostImage &image, Figures *f)
{
    if (c.nullImage) {
        f->nullImages++;
        return;
    }
    std::string problem = CheckHostImage(image, c.drawn);
    if (!problem.empty())
        Problem(f, &f->strayWrites, c.label, problem);
    if (c.drawn && !HostImageChanged(image))
        Problem(f, &f->notDrawn, c.label, "a drawable image was left as it was");
    if (c.drawn)
        f->drawn++, f->drawnByLayout[c.layout]++;
    else if (c.plan.drawable)
        f->leftAloneByLayout++;
    else
        f->refused[c.plan.kind]++;
}

// The temporary folders empty again, the settings folder holding exactly
// the case's files as they were written.
void Fuzz::CheckFolders(const FuzzCase &c, Figures *f)
{
    std::vector<std::string> left = ListFolder(tempFolder);
    std::vector<std::string> inFault = ListFolder(faultFolder);
    if (!left.empty() || inFault.size() != 1) {
        Problem(f, &f->tempFilesLeft, c.label, "a file was left in a temporary folder");
        for (const std::string &name : left)
            DeleteFileA((tempFolder + name).c_str());
    }
    std::vector<std::string> names = ListFolder(settingsFolder);
    std::vector<std::string> iniNames = IniCaseNames(c.ini);
    size_t others = 0;  // names that are not the ini case's
    for (const std::string &name : names)
        others += std::find(iniNames.begin(), iniNames.end(), name) == iniNames.end();
    bool sameFile = names.size() == others + iniNames.size() &&
                    (c.fault == FaultSettingsFolder
                         ? others == 1 && (GetFileAttributesA(c.file.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
                     : c.settings.present ? others == 1 && ReadFileBytes(c.file) == c.settings.bytes
                                          : others == 0);
    if (!sameFile)
        Problem(f, &f->settingsChanged, c.label, "the settings folder changed");
    std::string iniProblem = CheckIniCase(settingsFolder, c.ini);
    if (!iniProblem.empty())
        Problem(f, &f->settingsChanged, c.label, "the ini or a list changed: " + iniProblem);
}

// Same input, same page: nothing may depend on leftovers or on memory the
// plug-in did not write. Small fault-free drawn cases, one in eight.
void Fuzz::CheckRepeat(const FuzzCase &c, const HostImage &image, Figures *f)
{
    long area = c.nullImage ? 0 : (long)c.plan.header.biWidth * c.plan.header.biHeight;
    if (!c.drawn || c.fault != FaultNone || area > 4096 || c.index % 8 != 0)
        return;
    HostImage again = {};
    ASSERT_TRUE(CopyHostImage(image, &again));
    std::vector<HANDLE> iniLocks = LockIniFiles(settingsFolder, c.ini);  // as for the first call
    GuardedFilterProc(&plugin, Owner(c.ownerKind), again.block.data, c.reserved, c.directory);
    CloseIniLocks(&iniLocks);
    f->repeats++;
    if (memcmp(again.block.data, image.block.data, c.plan.blockSize) != 0)
        Problem(f, &f->unequalRepeats, c.label, "a second call on the same input painted another page");
    FreeHostImage(&again);
}

void Fuzz::RunCase(const FuzzOptions &o, long index, Figures *f)
{
    Rng rng = CaseRng(o.seed, index);
    FuzzCase c = DrawCase(o, index, &rng);
    LayOutFolder(&c);
    if (HasFatalFailure())
        return;
    NameAndCount(o, &c, f);
    HostImage image = {};
    if (!c.nullImage && !BuildHostImage(c.plan, &rng, &image)) {
        Problem(f, &f->wrongResults, c.label, "the test could not allocate the image");
        return;
    }
    CallUnderFault(c, &image, f);
    CheckImage(c, image, f);
    CheckFolders(c, f);
    CheckRepeat(c, image, f);
    if (!c.nullImage)
        FreeHostImage(&image);
}

void PrintFigures(const FuzzOptions &o, const Figures &f)
{
    int lengths = 0;
    for (bool seen : f.lengthSeen)
        lengths += seen;
    printf("\nfuzz figures: seed %llu, %ld cases\n", (unsigned long long)o.seed, f.cases);
    printf("  settings:");
    for (int k = 0; k < SettingsKindCount; k++)
        printf(" %s %ld%s", settingsKindNames[k], f.settings[k], k + 1 < SettingsKindCount ? "," : "");
    printf("\n  random settings lengths covered: %d of 401 (0-400 bytes)\n", lengths);
    printf("  images drawn on: %ld (layout 0: %ld, layout 1: %ld); drawable but layout draws "
           "nothing: %ld; null: %ld\n", f.drawn, f.drawnByLayout[0], f.drawnByLayout[1],
           f.leftAloneByLayout, f.nullImages);
    printf("  images refused:");
    for (const auto &r : f.refused)
        printf(" %s %ld;", r.first.c_str(), r.second);
    printf("\n  owners:");
    for (int k = 0; k <= OwnerDestroyed; k++)   // the kinds the fuzzer draws
        printf(" %s %ld;", ownerNames[k], f.owners[k]);
    printf("\n  directories:");
    for (int k = 0; k < DirectoryKindCount; k++)
        printf(" %s %ld;", directoryNames[k], f.directories[k]);
    printf("\n  faults injected:");
    for (int k = 1; k < FaultKindCount; k++)
        printf(" %s %ld;", faultNames[k], f.faults[k]);
    printf(" (%ld \"0\" boxes closed)", f.boxes);
    printf("\n  ini files:");
    for (int k = 0; k < IniKindCount; k++)
        printf(" %s %ld;", iniKindNames[k], f.inis[k]);
    printf("\n  repeated for equality: %ld\n", f.repeats);
    printf("  crashes 0, hangs 0 (either would have ended the run); stray writes %ld; results "
           "other than 1: %ld; drawable images not drawn: %ld; files left in the temporary "
           "folder: %ld; settings folder changed: %ld; unequal repeats: %ld; boxes without a GDI "
           "fault: %ld\n",
           f.strayWrites, f.wrongResults, f.notDrawn, f.tempFilesLeft, f.settingsChanged,
           f.unequalRepeats, f.strayBoxes);
}

TEST_F(Fuzz, EveryCaseReturnsOneAndTouchesOnlyTheImage)
{
    FuzzOptions o = ReadOptions();
    Figures figures;
    long first = o.only >= 0 ? o.only : o.first;
    long end = o.only >= 0 ? o.only + 1 : o.first + o.cases;
    for (long index = first; index < end; index++) {
        RunCase(o, index, &figures);
        if (HasFatalFailure())
            break;
        if (o.only < 0 && (index + 1) % 10000 == 0)
            printf("... %ld cases\n", index + 1);
    }
    SetRobustCase("(after the fuzz cases)");
    PrintFigures(o, figures);
    EnterCriticalSection(&closer.lock);
    for (const std::string &text : closer.texts)
        EXPECT_EQ("0", text) << "a message box other than the text surface's";
    LeaveCriticalSection(&closer.lock);
    EXPECT_EQ(0, figures.problems);
}

// The generator itself: the first 401 turns of the random kind ask for
// every length from 0 to 400 once, and each file written has the length
// asked for.
TEST(FuzzGenerator, RandomSettingsFilesTakeEveryLength)
{
    std::vector<int> asked;
    for (long index = 0; index < 401L * SettingsKindCount; index++) {
        if (SettingsKindOf(index) != SettingsRandomBytes)
            continue;
        int length = SettingsLengthOf(index);
        asked.push_back(length);
        Rng rng = CaseRng(DefaultSeed, index);
        SettingsCase settings = RandomSettings(&rng, SettingsRandomBytes, length, {});
        EXPECT_TRUE(settings.present) << length << " bytes";
        EXPECT_EQ((size_t)length, settings.bytes.size()) << settings.label;
    }
    std::sort(asked.begin(), asked.end());
    std::vector<int> every(401);
    for (int length = 0; length <= 400; length++)
        every[length] = length;
    EXPECT_EQ(every, asked);
}

}  // namespace
