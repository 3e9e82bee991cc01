// kvhost's commit against what happens around it: a kill at any of its
// steps, a file that comes to an output's name while the run paints, a
// journal that cannot be written, a sweep that is itself killed, and a
// private folder's name that another holds. Every case compares every file
// of the folders involved (names and bytes) before and after; the
// temporary folder is the fixture's own, so that the journals and private
// folders are among them.
#include "host/commit/cleanup.h"
#include "host/commit/run_journal.h"
#include "host/commands/private_settings.h"
#include "host/pictures/picture_formats.h"
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <functional>
#include <stdio.h>

static std::string Q(const std::string &path) { return QuotedArgument(path); }

static std::string Text(const std::string &path)
{
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class HostCommit : public testing::Test {
public:
    std::string root, user, photos, pages, tmp, logs;
    void SetUp() override
    {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.layout = 1;
        ASSERT_TRUE(MakeSettingsFolder("commit", record, &root, &user));
        logs = MakeTempFolder("commit_log");   // kvhost's output, outside the folders compared
        photos = root + "photos\\";
        pages = root + "pages\\";
        tmp = root + "tmp\\";
        for (const std::string &folder : {photos, tmp})
            CreateDirectoryA(folder.c_str(), NULL);
        ASSERT_TRUE(WriteTintedPhoto(photos + "a.png", 96, 72, ImagePng, 0));
        ASSERT_TRUE(WriteTintedPhoto(photos + "b.png", 96, 72, ImagePng, 1));
        RedirectTempFolder(tmp);
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("KVHOST_TEST_STOP_AT", NULL);
        SetEnvironmentVariableA("KVHOST_TEST_STOP_SWEEP_AT", NULL);
        RestoreTempFolder();
        RemoveFolder(root);
        RemoveFolder(logs);
    }
    std::string Year(const char *photo)
    {
        return "year 2027 " + Q(photos + photo) + " --out " + Q(pages) + " --dir " + Q(user);
    }
    std::string Apply(const char *photo)
    {
        return "apply " + Q(photos + photo) + " " + Q(pages + "page.png") + " --dir " + Q(user);
    }
};

static void SetNumber(const char *variable, int value)
{
    char text[16];
    sprintf(text, "%d", value);
    SetEnvironmentVariableA(variable, text);
}

// A run killed outright at any step of its commit (no handler runs), then
// any kvhost: the folder holds exactly the earlier files or exactly the new
// ones, never a mix, and once a step has kept the new ones every later
// step does. The steps are counted until a run gets through them all.
TEST_F(HostCommit, KilledAtAnyStepTheNextRunLeavesTheEarlierOrTheNewFiles)
{
    const struct {
        const char *label;
        std::function<void(HostCommit *)> earlier;
        std::function<std::string(HostCommit *)> command;
        bool listed;   // a year, whose list must name its pages
    } cases[] = {
        {"year over an earlier year",
         [](HostCommit *f) {
             std::string output;
             EXPECT_EQ(0, RunHost(f->Year("a.png"), &output)) << output;
         },
         [](HostCommit *f) { return f->Year("b.png"); }, true},
        {"apply over an earlier OUT",
         [](HostCommit *f) {
             std::string output;
             CreateDirectoryA(f->pages.c_str(), NULL);
             EXPECT_EQ(0, RunHost(f->Apply("a.png"), &output)) << output;
         },
         [](HostCommit *f) { return f->Apply("b.png"); }, false},
    };
    for (const auto &c : cases) {
        RemoveFolder(pages);
        c.earlier(this);
        std::vector<FileState> before = FolderState(root);
        std::string output;
        ASSERT_EQ(0, RunHost(c.command(this), &output)) << c.label << ": " << output;
        std::vector<FileState> after = FolderState(root);
        bool sawEarlier = false, sawNew = false;
        int step = 1;
        for (;; step++) {
            RestoreState(before, pages);
            SetNumber("KVHOST_TEST_STOP_AT", step);
            int code = RunHost(c.command(this), &output);
            SetEnvironmentVariableA("KVHOST_TEST_STOP_AT", NULL);
            if (code == 0)
                break;   // past the commit's last step
            ASSERT_EQ(137, code) << c.label << ", step " << step << ": " << output;
            EXPECT_EQ(0, RunHost("title", &output)) << output;
            std::vector<FileState> now = FolderState(root);
            std::string fromEarlier = StateChanges(before, now);
            std::string fromNew = ContentChanges(after, now, "\\.kvhost-year");
            bool earlier = fromEarlier.empty(), later = fromNew.empty() && (!c.listed || ListHoldsYear(pages));
            EXPECT_TRUE(earlier || later) << c.label << ", killed at step " << step << ": against the earlier files: "
                                          << fromEarlier << " against the new: " << fromNew;
            EXPECT_FALSE(earlier && sawNew) << c.label << ", step " << step << ": the earlier files after the new";
            sawEarlier |= earlier;
            sawNew |= later && !earlier;
        }
        EXPECT_TRUE(sawEarlier && sawNew) << c.label << ": " << step - 1 << " steps, earlier " << sawEarlier
                                          << ", new " << sawNew;
        EXPECT_EQ("", ContentChanges(after, FolderState(root), "\\.kvhost-year")) << c.label << ": the run through";
    }
}

// A file that comes to an output's name while the pages are painted (or an
// earlier page that is changed meanwhile) is never moved or replaced: the
// commit sees each place again, and the run fails naming the file, the
// folder as it was but for the user's own change.
TEST_F(HostCommit, AFileThatComesDuringTheRunIsNeverReplaced)
{
    std::string log = logs + "year.txt";
    ASSERT_TRUE(WriteSamplePhoto(photos + "big.bmp", 2400, 1800));
    const struct {
        const char *label;
        bool earlierYear;
        std::function<void(HostCommit *)> change;   // the user's, once page 2 is written
        const char *message;
        std::function<std::string(HostCommit *)> changes;   // the folder's, all the user's
    } cases[] = {
        {"a page's name taken in a new folder", false,
         [](HostCommit *f) { EXPECT_TRUE(WriteFileBytes(f->pages + "2027-03.png", "mine", 4)); },
         "2027-03.png: a file appeared there during the run", [](HostCommit *f) {
             return "new " + f->pages.substr(0, f->pages.size() - 1) + "; new " + f->pages + "2027-03.png; ";
         }},
        {"a page's name taken under another spelling", false,
         [](HostCommit *f) { EXPECT_TRUE(MakeUnixFiles({{f->pages + "2027-03.PNG", "mine"}})); },
         "2027-03.png: a file appeared there during the run", [](HostCommit *f) {
             return "new " + f->pages.substr(0, f->pages.size() - 1) + "; new " + f->pages + "2027-03.PNG; ";
         }},
        {"an earlier page rewritten", true,
         [](HostCommit *f) { EXPECT_TRUE(WriteFileBytes(f->pages + "2027-07.png", "mine", 4)); },
         "2027-07.png: the file there was changed during the run",
         [](HostCommit *f) { return "rewritten " + f->pages + "2027-07.png; "; }},
    };
    for (const auto &c : cases) {
        RemoveFolder(pages);
        std::string output;
        if (c.earlierYear) {
            EXPECT_EQ(0, RunHost(Year("a.png"), &output)) << output;
        }
        std::vector<FileState> before = FolderState(root);
        PROCESS_INFORMATION process = {};
        ASSERT_TRUE(StartHostInGroup(Year("big.bmp"), log, tmp, &process));
        bool reached = false;
        for (DWORD start = GetTickCount(); !reached && GetTickCount() - start < 120000; Sleep(5))
            reached = Contains(Text(log), "page  2/12");
        EXPECT_TRUE(reached) << c.label << ": " << Text(log);
        c.change(this);
        DWORD code = 0;
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 120000)) << c.label;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        std::string said = Text(log);
        EXPECT_EQ(2u, code) << c.label << ": " << said;
        EXPECT_TRUE(Contains(said, c.message)) << c.label << ": " << said;
        EXPECT_EQ(c.changes(this), StateChanges(before, FolderState(root))) << c.label << ": " << said;
    }
}

// A journal that cannot be made stops the run before its first file, with
// the system's reason, and every folder stays as it was.
TEST_F(HostCommit, AJournalThatCannotBeWrittenStopsTheRunFirst)
{
    ASSERT_TRUE(WriteFileBytes(tmp + "kvhost-runs", "in the way", 10));   // where the journals' folder goes
    const struct {
        const char *label;
        bool earlierOut;   // pages\page.png there before, else no pages folder
        std::function<std::string(HostCommit *)> command;
        const char *message;
    } cases[] = {
        {"apply over an earlier OUT", true, [](HostCommit *f) { return f->Apply("a.png"); }, "cannot write "},
        {"year into a new folder", false, [](HostCommit *f) { return f->Year("a.png"); },
         "cannot write into the output folder"},
    };
    for (const auto &c : cases) {
        RemoveFolder(pages);
        if (c.earlierOut) {
            CreateDirectoryA(pages.c_str(), NULL);
            ASSERT_TRUE(WriteFileBytes(pages + "page.png", "earlier", 7));
        }
        std::vector<FileState> before = FolderState(root);
        std::string output;
        EXPECT_EQ(2, RunHost(c.command(this), &output)) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.message)) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, "the run's journal in " + tmp + "kvhost-runs cannot be written: ")) << c.label
                                                                                                     << ": " << output;
        EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label << ": " << output;
    }
}

// A sweep killed before its undo is complete leaves the dead run's journal
// whole, and the next kvhost completes the undo.
TEST_F(HostCommit, ASweepKilledMidwayLeavesTheJournalForTheNext)
{
    std::string output;
    ASSERT_EQ(0, RunHost(Year("a.png"), &output)) << output;
    std::vector<FileState> before = FolderState(root);
    // Within the commit's renames: pages are placed, earlier ones aside.
    SetNumber("KVHOST_TEST_STOP_AT", 40);
    EXPECT_EQ(137, RunHost(Year("b.png"), &output)) << output;
    SetEnvironmentVariableA("KVHOST_TEST_STOP_AT", NULL);
    EXPECT_NE("", StateChanges(before, FolderState(root))) << "the killed commit left nothing to undo";
    SetNumber("KVHOST_TEST_STOP_SWEEP_AT", 1);
    EXPECT_EQ(137, RunHost("title", &output)) << output;
    SetEnvironmentVariableA("KVHOST_TEST_STOP_SWEEP_AT", NULL);
    EXPECT_NE("", StateChanges(before, FolderState(root))) << "one undo step put everything back";
    EXPECT_EQ(1u, ListFolder(tmp + "kvhost-runs\\").size()) << "the dead run's journal went with the killed sweep";
    EXPECT_EQ(0, RunHost("title", &output)) << output;
    EXPECT_EQ("", StateChanges(before, FolderState(root)));
}

// The private settings folder takes a name of the run's own: a folder
// another made under a name this run would try is never taken, nor its
// files removed with the run's clean-up.
TEST_F(HostCommit, APrivateFolderNeverTakesAnothersName)
{
    std::vector<std::string> theirs;
    for (int n = 1; n <= 64; n++) {
        char name[64];
        sprintf(name, "kvh%lx-%x.tmp\\", GetCurrentProcessId(), n);
        theirs.push_back(tmp + name);
        CreateDirectoryA(theirs.back().c_str(), NULL);
        ASSERT_TRUE(WriteFileBytes(theirs.back() + "theirs.txt", "theirs", 6));
    }
    std::vector<FileState> before = FolderState(root);
    PageChoices choices = {};
    PrivateSettings settings;
    char message[1024] = "";
    ASSERT_TRUE(MakePrivateSettings(user.c_str(), &choices, &settings, message, sizeof message)) << message;
    std::string made = std::string(settings.directory);
    for (const std::string &folder : theirs)
        EXPECT_NE(folder, made);
    RemovePrivateSettings(&settings);
    CloseJournal(RememberedCount() > 0);   // as the run's end does
    EXPECT_EQ("", StateChanges(before, FolderState(root)));
}
