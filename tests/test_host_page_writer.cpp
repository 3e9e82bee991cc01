// The page writer and the commit as year uses them: pages written side by
// side come out whole under partial names of their own and take their names
// together; a commit that cannot finish puts every earlier file back; the
// run's clean-up takes back what the run made and nothing else, and so does
// the sweep of a killed run's journal.
#include "host/pictures/picture_formats.h"
#include "host/pictures/image_io.h"
#include "host/pictures/sheet.h"
#include "host/pictures/sample.h"
#include "host/commit/output.h"
#include "host/commands/page_writer.h"
#include "host/base/paths.h"
#include "host/commit/cleanup.h"
#include "host/commit/run_journal.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>

static int CountMatching(const std::string &pattern)
{
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do
        count++;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

static std::string PageName(const std::string &folder, int index)
{
    char name[32];
    sprintf(name, "page%02d.png", index);
    return folder + name;
}

// count outputs named page00.png ... in folder.
struct Outputs {
    OutputFile files[8];
    int count;
    Outputs(const std::string &folder, int n) : count(n)
    {
        for (int i = 0; i < n; i++)
            OpenOutput(&files[i], Wide(PageName(folder, i)).c_str());
    }
    ~Outputs()
    {
        for (int i = 0; i < count; i++)
            CloseOutput(&files[i]);
    }
};

TEST(HostPageWriter, PagesComeOutWholeAndNamed)
{
    std::string folder = MakeTempFolder("writer");
    // A user's file with the old partial spelling stays as it is.
    ASSERT_TRUE(WriteFileBytes(folder + "page03.partial.png", "mine", 4));
    Outputs outputs(folder, 8);
    PageWriter writer;
    ASSERT_TRUE(StartPageWriter(&writer));
    for (int i = 0; i < 8; i++)
        ASSERT_EQ(SubmitPage(&writer, MakeSamplePicture(300 + 40 * i, 200), &outputs.files[i], NULL, ImagePng,
                             90, NULL, 0), i);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(PageResult(&writer, i, 1), 1) << "page " << i;
    StopPageWriter(&writer);
    EXPECT_EQ(CountMatching(folder + "page*.partial-*.png"), 8) << "nothing named before the commit";
    EXPECT_EQ(CountMatching(folder + "page??.png"), 0);
    int failed = 0;
    EXPECT_TRUE(CommitOutputs(outputs.files, 8, 0, &failed)) << failed;
    EXPECT_EQ(CountMatching(folder + "*.partial-*"), 0);
    ForgetRemembered();
    for (int i = 0; i < 8; i++) {
        HGLOBAL page = ReadImageFile(Wide(PageName(folder, i)).c_str());
        ASSERT_TRUE(page != NULL) << i;
        EXPECT_EQ(((BITMAPINFOHEADER *)GlobalLock(page))->biWidth, 300 + 40 * i) << i;
        GlobalUnlock(page);
        GlobalFree(page);
    }
    std::vector<unsigned char> mine = {'m', 'i', 'n', 'e'};
    EXPECT_EQ(ReadFileBytes(folder + "page03.partial.png"), mine);
    RemoveFolder(folder);
}

TEST(HostPageWriter, CleanUpTakesBackOnlyWhatTheRunMade)
{
    std::string folder = MakeTempFolder("cleanup");
    ASSERT_TRUE(WriteFileBytes(folder + "page00.partial.png", "mine", 4));
    ASSERT_TRUE(WriteFileBytes(folder + "page01.png", "earlier", 7));
    std::vector<FileState> before = FolderState(folder);
    Outputs outputs(folder, 5);
    PageWriter writer;
    ASSERT_TRUE(StartPageWriter(&writer));
    for (int i = 0; i < outputs.count; i++)
        ASSERT_EQ(SubmitPage(&writer, MakeSamplePicture(1200, 900), &outputs.files[i], NULL, ImagePng, 90,
                             NULL, 0), i);
    for (int i = 0; i < outputs.count; i++)
        EXPECT_EQ(PageResult(&writer, i, 1), 1) << "page " << i;
    StopPageWriter(&writer);
    EXPECT_EQ(CountMatching(folder + "*.partial-*.png"), outputs.count);
    CleanUpRemembered();
    EXPECT_EQ("", StateChanges(before, FolderState(folder)));
    RemoveFolder(folder);
}

// Holds a file open as a viewer does: sharing reading only, so that it can
// be neither replaced nor renamed.
static HANDLE HoldOpen(const std::string &path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

// Earlier files under all five names; the partials are written, then one
// name is made impossible to take. The commit fails at that output and
// every earlier file is back, byte for byte; the run's clean-up then leaves
// the folder exactly as it was.
TEST(HostPageWriter, CommitIsWholeOrUndone)
{
    const struct {
        const char *label;
        int blocked;      // the output that cannot take its name
        bool folder;      // a folder takes the name; else the earlier file is held open
        DWORD want;
    } cases[] = {
        {"first held open", 0, false, ERROR_SHARING_VIOLATION},
        {"fourth held open", 3, false, ERROR_SHARING_VIOLATION},
        {"last held open", 4, false, ERROR_SHARING_VIOLATION},
        {"a folder in the way", 2, true, ERROR_ALREADY_EXISTS},
    };
    for (const auto &c : cases) {
        std::string folder = MakeTempFolder("commit");
        for (int i = 0; i < 5; i++)
            if (!(c.folder && i == c.blocked)) {
                std::string bytes = "earlier " + std::to_string(i);
                ASSERT_TRUE(WriteFileBytes(PageName(folder, i), bytes.data(), bytes.size()));
            }
        if (c.folder) {
            ASSERT_TRUE(CreateDirectoryA(PageName(folder, c.blocked).c_str(), NULL));
        }
        std::vector<FileState> before = FolderState(folder);
        Outputs outputs(folder, 5);
        HGLOBAL page = MakeSamplePicture(64, 48);
        for (int i = 0; i < 5; i++)
            ASSERT_TRUE(WritePartialOutput(&outputs.files[i], (BYTE *)GlobalLock(page), ImagePng, 90)) << c.label;
        GlobalUnlock(page);
        GlobalFree(page);
        HANDLE held = c.folder ? INVALID_HANDLE_VALUE : HoldOpen(PageName(folder, c.blocked));
        ASSERT_TRUE(c.folder || held != INVALID_HANDLE_VALUE) << c.label;
        int failed = -2;
        EXPECT_FALSE(CommitOutputs(outputs.files, 5, 0, &failed)) << c.label;
        EXPECT_EQ(c.blocked, failed) << c.label;
        EXPECT_EQ(c.want, outputs.files[c.blocked].error) << c.label;
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        for (int i = 0; i < 5; i++)
            if (!(c.folder && i == c.blocked)) {
                std::string bytes = "earlier " + std::to_string(i);
                EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()),
                          ReadFileBytes(PageName(folder, i))) << c.label << ": page " << i;
            }
        CleanUpRemembered();
        EXPECT_EQ("", StateChanges(before, FolderState(folder))) << c.label;
        RemoveFolder(folder);
    }
}

// Partial names never take a file: one of the old spelling, or ones a run
// with this process's id left (the first fifty numbers), are stepped over.
TEST(HostPageWriter, PartialNamesTakeNothing)
{
    std::string folder = MakeTempFolder("partial");
    ASSERT_TRUE(WriteFileBytes(folder + "page00.partial.png", "a", 1));
    char taken[64];
    for (int n = 1; n <= 50; n++) {
        sprintf(taken, "page00.partial-%lu-%d.png", GetCurrentProcessId(), n);
        ASSERT_TRUE(WriteFileBytes(folder + taken, "b", 1));
    }
    std::vector<FileState> before = FolderState(folder);
    Outputs outputs(folder, 1);
    HGLOBAL page = MakeSamplePicture(64, 48);
    for (int i = 0; i < 6; i++)
        EXPECT_TRUE(WritePartialOutput(&outputs.files[0], (BYTE *)GlobalLock(page), ImagePng, 90)) << i;
    GlobalUnlock(page);
    GlobalFree(page);
    EXPECT_EQ(CountMatching(folder + "page00.partial-*.png"), 51) << "the fifty in the way and one of the run";
    CleanUpRemembered();
    EXPECT_EQ("", StateChanges(before, FolderState(folder)));
    RemoveFolder(folder);
}

// What a run killed in the middle of its commit leaves, as its journal names
// it: January moved aside and the new January placed, February's partial
// not yet placed, and March placed but changed since. The next run's sweep
// puts the earlier January back and deletes the partial; March, no longer
// as the run left it, and the user's own file stay.
TEST(HostPageWriter, SweepUndoesAKilledCommit)
{
    std::string folder = MakeTempFolder("sweep");
    const struct { const char *name, *bytes; } files[] = {
        {"2027-01.earlier-9-1.png", "earlier January"}, {"2027-01.png", "new January"},
        {"2027-02.partial-9-2.png", "new February"}, {"2027-02.png", "earlier February"},
        {"2027-03.png", "March, changed since"}, {"mine.png", "the user's"},
    };
    for (const auto &f : files)
        ASSERT_TRUE(WriteFileBytes(folder + f.name, f.bytes, strlen(f.bytes)));
    std::wstring wide = Wide(folder);
    wchar_t stamp[64];
    FileStamp((wide + L"2027-01.png").c_str(), stamp, 64);
    std::wstring journal = L"+4\t" + wide + L"2027-01.earlier-9-1.png\t" + wide + L"2027-01.png\n" +
                           L"+3\t" + wide + L"2027-01.png\t" + stamp + L"\n" +
                           L"+0\t" + wide + L"2027-02.partial-9-2.png\t\n" +
                           L"+3\t" + wide + L"2027-03.png\t00000000000000ff-0000000000000000\n" +
                           L"+0\t" + wide + L"2027-04.partial-9-3.png\t\n-\t" + wide + L"2027-04.partial-9-3.png\t\n";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring runs = std::wstring(temp) + L"kvhost-runs";
    std::wstring journalName = runs + L"\\9-0000000000000000.journal";
    // Process 9 was made at time 0: no live process is it. Another kvhost's
    // sweep may remove the emptied folder between making it and the journal.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 20 && file == INVALID_HANDLE_VALUE; tries++) {
        CreateDirectoryW(runs.c_str(), NULL);
        file = CreateFileW(journalName.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    }
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD put = 0;
    WriteFile(file, journal.data(), (DWORD)(journal.size() * sizeof(wchar_t)), &put, NULL);
    CloseHandle(file);
    // Any kvhost starting meanwhile (ctest runs them side by side) sweeps the
    // same folder and may take the journal first; then this sweep finds it
    // held, and the check waits for that one to finish. Either way the result
    // must be the same.
    SweepDeadRuns();
    for (int waited = 0; waited < 400 && GetFileAttributesW(journalName.c_str()) != INVALID_FILE_ATTRIBUTES; waited++)
        Sleep(50);
    std::vector<std::string> want = {"2027-01.png", "2027-02.png", "2027-03.png", "mine.png"};
    EXPECT_EQ(want, ListFolder(folder));
    const struct { const char *name, *bytes; } after[] = {
        {"2027-01.png", "earlier January"}, {"2027-02.png", "earlier February"},
        {"2027-03.png", "March, changed since"}, {"mine.png", "the user's"},
    };
    for (const auto &f : after)
        EXPECT_EQ(std::vector<unsigned char>(f.bytes, f.bytes + strlen(f.bytes)), ReadFileBytes(folder + f.name))
            << f.name;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(journalName.c_str()))
        << "the journal is gone with what it named";
    RemoveFolder(folder);
}
