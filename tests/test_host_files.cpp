// kvhost never loses a file: a command changes only the outputs it was
// named (year: only pages it wrote itself, unless --overwrite), partial
// names take nothing, and a run that fails, is interrupted or is killed
// leaves the folder as it found it. Every case compares every file of the
// folder (names and bytes) before and after.
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string.h>

// The tests build a kvhost command line, run it as a separate program over a folder made for the
// test, and compare that folder's state before and after. ChangesBesides takes the permitted
// changes out of the comparison, so an empty string is the passing answer. Most expectations sit
// in tables whose rows bring their own setup, command, exit code and message. The fixture holds
// the folder, the sample photo and at most one open file handle. Tests that stop a run midway
// start it in the background and read its log to know how far it has got. Pauses and temporary
// folders reach the program through the environment, so they are set before a start and cleared
// after it.
static std::string Q(const std::string &path) { return QuotedArgument(path); }

// The changes StateChanges lists that touch none of the allowed paths.
static std::string ChangesBesides(const std::string &changes, const std::vector<std::string> &allowed)
{
    // Each entry is a kind, a space and a path, closed by "; ". With "new C:\t\a.png; rewritten
    // C:\t\b.png; " and C:\t\a.png allowed, the result is "rewritten C:\t\b.png; ".
    std::string left;
    for (size_t at = 0; at < changes.size();) {
        size_t end = changes.find("; ", at);
        // When no separator is left, end is npos and the length is far too large; substr then
        // stops at the end of the text.
        std::string one = changes.substr(at, end - at);
        bool ok = false;
        // A path must match the entry's whole tail, and the space before it must be there too: an
        // allowed "a.png" does not excuse "new C:\t\a.png", where a backslash comes first.
        for (const std::string &path : allowed)
            ok |= one.size() >= path.size() && one.compare(one.size() - path.size(), path.size(), path) == 0 &&
                  one[one.size() - path.size() - 1] == ' ';
        if (!ok)
            left += one + "; ";
        // Steps over the two characters of the separator; after a last entry without one, the size
        // ends the loop.
        at = end == std::string::npos ? changes.size() : end + 2;
    }
    return left;
}

static BITMAPINFOHEADER HeaderOf(const std::string &path)
{
    // The bytes begin with the bitmap's header. A picture that gives too few bytes leaves the
    // header all zero, so a caller's width check fails instead of reading past the end.
    std::vector<BYTE> picture = PicturePixels(path);
    BITMAPINFOHEADER header = {};
    if (picture.size() >= sizeof header)
        memcpy(&header, picture.data(), sizeof header);
    return header;
}

// Holds a file open as a viewer does: sharing reading only, so that it can
// be neither replaced nor renamed.
static HANDLE HoldOpen(const std::string &path)
{
    // The caller owns the handle. The tests keep it in the fixture's held, so that TearDown closes
    // it even when a test ends early.
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

// The cases of the table reach the fixture through a pointer: its members
// are public.
// The system's words for an error, as kvhost gives them (no final period).
static std::string SystemWords(DWORD error)
{
    // Stays empty if the system has no text for the error; a test that searches for the words must
    // rule that out, since an empty text proves nothing.
    char reason[512] = "";
    // Some system messages contain placeholders such as %1. No arguments are passed for them, so
    // they must be left as they are.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error,
                   MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reason, sizeof reason, NULL);
    std::string words(reason);
    // The system ends its messages with a period and a line break: "in use.\r\n" becomes "in use",
    // so the words can be found inside a longer line.
    while (!words.empty() && strchr("\r\n .", words.back()))
        words.pop_back();
    return words;
}

// One folder with settings and a photo for each test. OnlyTheNamedOutputsChange also calls SetUp
// and TearDown itself, once a case, so both must work more than once on the same object.
class HostFiles : public testing::Test {
public:
    // root ends in a backslash, so names are appended directly. user is the settings folder that
    // the commands get as --dir. SetUp only composes pages and does not create it: a case that
    // needs it beforehand makes it.
    std::string root, user, photo, pages;
    // INVALID_HANDLE_VALUE means nothing is held. Whoever closes the handle before TearDown must
    // set it back to that value, or it would be closed twice.
    HANDLE held = INVALID_HANDLE_VALUE;
    void SetUp() override
    {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.layout = 1;
        ASSERT_TRUE(MakeSettingsFolder("files", record, &root, &user));
        photo = root + "photo.png";
        pages = root + "pages\\";
        // The width of 160 is checked later against January's page.
        ASSERT_TRUE(WriteSamplePhoto(photo, 160, 120));
    }
    void TearDown() override
    {
        // Closed before the folder goes: the handle does not share deletion, so the held file, and
        // with it the folder, could not be removed.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        RemoveFolder(root);
    }
    std::string Year(const std::string &options = "", const std::string &from = "")
    {
        // An empty from stands for the fixture's photo. The options are appended as they are, so
        // they bring their own leading space and quotes. The year stands at index 5, after "year
        // ", where some cases replace its four digits.
        return "year 2027 " + Q(from.empty() ? photo : from) + " --out " + Q(pages) + " --dir " + Q(user) + options;
    }
    void RunYear(const std::string &options = "")
    {
        std::string output;
        // A failed ASSERT leaves only this method, not the test that called it; the test is still
        // marked as failed.
        ASSERT_EQ(0, RunHost(Year(options), &output)) << output;
    }
    // The twelve pages' and the list's paths (for the allowed changes).
    std::vector<std::string> PageFiles(const char *extension = "png")
    {
        return YearPageFiles(pages, extension);
    }
};

TEST_F(HostFiles, OnlyTheNamedOutputsChange)
{
    // The rows hold functions of the fixture instead of ready strings, because each case gets a
    // new folder and its paths must be composed then.
    typedef std::function<void(HostFiles *)> Step;
    const Step none = [](HostFiles *) {};
    const struct {
        const char *label;
        Step setup;
        std::function<std::string(HostFiles *)> command;
        // The exit code: 0 for a run that did its work, 2 for one that refused or failed.
        int want;
        const char *message;
        // nullptr allows no change at all. It is called after the run and names full paths, as
        // ChangesBesides compares them.
        std::function<std::vector<std::string>(HostFiles *)> allowed;   // may change
        // Runs last, after the folder has been compared, so it may change files or the environment
        // to clean up; nullptr skips it.
        Step check;
    } cases[] = {
        {"year keeps the user's photo under a page's name",
         [](HostFiles *f) {
             // The folder has to exist before the photo can be put in it. With --format jpg,
             // 2027-03.jpg is exactly the name March's page needs.
             CreateDirectoryA(f->pages.c_str(), NULL);
             WriteSamplePhoto(f->pages + "2027-03.jpg", 64, 48);
         },
         [](HostFiles *f) { return f->Year(" --format jpg"); }, 2,
         "a file that kvhost year did not write is in the way", nullptr, nullptr},
        {"--overwrite replaces it",
         [](HostFiles *f) {
             // The same start as the case before; only the option differs, so the two together
             // show what --overwrite decides.
             CreateDirectoryA(f->pages.c_str(), NULL);
             WriteSamplePhoto(f->pages + "2027-03.jpg", 64, 48);
         },
         [](HostFiles *f) { return f->Year(" --format jpg --overwrite"); }, 0, "page 12/12",
         [](HostFiles *f) { return f->PageFiles("jpg"); }, nullptr},
        {"--overwrite never takes a photo",
         [](HostFiles *f) {
             CreateDirectoryA(f->pages.c_str(), NULL);
             // The run's input lies under the name of January's page. Without the refusal,
             // --overwrite would let the first page replace the very photo the year is made from.
             CopyFileA(f->photo.c_str(), (f->pages + "2027-01.png").c_str(), FALSE);
         },
         [](HostFiles *f) { return f->Year(" --overwrite", f->pages + "2027-01.png"); }, 2,
         "a page would overwrite the photo", nullptr, nullptr},
        {"a re-run replaces the year's own pages and sheet", [](HostFiles *f) { f->RunYear(" --sheet " + Q(f->root + "sheet.png")); },
         [](HostFiles *f) { return f->Year(" --sheet " + Q(f->root + "sheet.png")); }, 0, "sheet: ",
         [](HostFiles *f) {
             // The sheet lies in root, outside the pages folder, so it is not among the page files
             // and has to be allowed by itself.
             std::vector<std::string> files = f->PageFiles();
             files.push_back(f->root + "sheet.png");
             return files;
         },
         nullptr},
        {"the list keeps an earlier year's pages that a later one did not replace",
         [](HostFiles *f) {
             // Runs 2026, then 2027, and the case's command is 2026 again without --overwrite. It
             // can succeed only if the 2027 run kept the 2026 pages on the list as kvhost's own.
             std::string output, year2026 = f->Year();
             year2026.replace(5, 4, "2026");
             EXPECT_EQ(0, RunHost(year2026, &output)) << output;
             f->RunYear();
         },
         [](HostFiles *f) { return f->Year().replace(5, 4, "2026"); }, 0, "2026-12.png",
         [](HostFiles *f) {
             std::vector<std::string> files = f->PageFiles();
             // Turns ...\2027-12.png into ...\2026-12.png. A path without "2027-" stays as it is,
             // so the list remains allowed while a change to a 2027 page would be reported.
             for (std::string &name : files)
                 if (name.find("2027-") != std::string::npos)
                     name.replace(name.find("2027-"), 4, "2026");
             return files;
         },
         nullptr},
        {"a page changed since is no longer the year's",
         [](HostFiles *f) {
             f->RunYear();
             // One more byte at the end is enough: the page keeps its name, but its content is no
             // longer what the run wrote.
             FILE *file = fopen((f->pages + "2027-05.png").c_str(), "ab");
             fputc(0, file);
             fclose(file);
         },
         [](HostFiles *f) { return f->Year(); }, 2, "did not write is in the way", nullptr, nullptr},
        {"an earlier page held open by a viewer",
         [](HostFiles *f) {
             f->RunYear();
             // Held in the middle of the year, so other pages could be replaced before or after
             // it; the comparison shows that none of them is.
             f->held = HoldOpen(f->pages + "2027-05.png");
         },
         [](HostFiles *f) { return f->Year(); }, 2, "2027-05.png: ", nullptr, nullptr},
        {"the earlier sheet held open",
         [](HostFiles *f) {
             f->RunYear(" --sheet " + Q(f->root + "sheet.png"));
             // The pages themselves are free here. That they stay unchanged too shows that pages
             // and sheet are replaced together or not at all.
             f->held = HoldOpen(f->root + "sheet.png");
         },
         [](HostFiles *f) { return f->Year(" --sheet " + Q(f->root + "sheet.png")); }, 2, "cannot replace ",
         nullptr, nullptr},
        {"apply IN named as OUT's old partial name",
         [](HostFiles *f) { CopyFileA(f->photo.c_str(), (f->root + "photo.partial.png").c_str(), FALSE); },
         [](HostFiles *f) { return "apply " + Q(f->root + "photo.partial.png") + " " + Q(f->photo) + " --dir " + Q(f->user); },
         0, "result: ", [](HostFiles *f) { return std::vector<std::string>{f->photo}; }, nullptr},
        {"a page.partial.png beside OUT", [](HostFiles *f) { WriteFileBytes(f->root + "page.partial.png", "mine", 4); },
         [](HostFiles *f) { return "apply " + Q(f->photo) + " " + Q(f->root + "page.png") + " --dir " + Q(f->user); },
         0, "result: ", [](HostFiles *f) { return std::vector<std::string>{f->root + "page.png"}; }, nullptr},
        {"a photo named as a page's old partial name",
         [](HostFiles *f) {
             CreateDirectoryA(f->pages.c_str(), NULL);
             // The photo is both the input and a neighbour of March's page. It is not among the
             // allowed files, so the run must leave it in place.
             CopyFileA(f->photo.c_str(), (f->pages + "2027-03.partial.png").c_str(), FALSE);
         },
         [](HostFiles *f) { return f->Year("", f->pages + "2027-03.partial.png"); }, 0, "page 12/12",
         [](HostFiles *f) { return f->PageFiles(); }, nullptr},
        {"a sheet named as January's old partial name", none,
         [](HostFiles *f) { return f->Year(" --sheet " + Q(f->pages + "2027-01.partial.png")); }, 0, "sheet: ",
         [](HostFiles *f) {
             std::vector<std::string> files = f->PageFiles();
             files.push_back(f->pages + "2027-01.partial.png");
             return files;
         },
         [](HostFiles *f) {
             // The two widths tell the files apart: the page is as wide as the 160 pixel photo,
             // and the sheet comes to 4 * 320 + 5 * 12 = 1340. A page written under the sheet's
             // name, or the reverse, fails here.
             EXPECT_EQ(160, HeaderOf(f->pages + "2027-01.png").biWidth) << "January is a page";
             EXPECT_EQ(4 * 320 + 5 * 12, HeaderOf(f->pages + "2027-01.partial.png").biWidth) << "the sheet";
         }},
        {"a read-only OUT",
         [](HostFiles *f) {
             WriteFileBytes(f->root + "page.png", "old", 3);
             // The case's check takes the attribute off again, because Windows does not delete a
             // read-only file and the folder's clean-up would fail.
             SetFileAttributesA((f->root + "page.png").c_str(), FILE_ATTRIBUTE_READONLY);
         },
         [](HostFiles *f) { return "apply " + Q(f->photo) + " " + Q(f->root + "page.png") + " --dir " + Q(f->user); },
         2, "(the file is read-only)", nullptr,
         [](HostFiles *f) { SetFileAttributesA((f->root + "page.png").c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"a bad --sheet is found before the photo is read",
         [](HostFiles *f) { WriteFileBytes(f->root + "broken.png", "not a picture", 13); },
         [](HostFiles *f) { return f->Year(" --sheet " + Q(f->root + "nowhere\\sheet.png"), f->root + "broken.png"); },
         2, "no such folder", nullptr, nullptr},
        {"an unreadable photo is found by its header",
         [](HostFiles *f) { WriteFileBytes(f->root + "broken.png", "not a picture", 13); },
         [](HostFiles *f) { return f->Year("", f->root + "broken.png"); }, 2, "cannot read the photo", nullptr, nullptr},
        {"sample onto a file held open",
         [](HostFiles *f) {
             WriteFileBytes(f->root + "held.png", "old", 3);
             f->held = HoldOpen(f->root + "held.png");
         },
         [](HostFiles *f) { return "sample " + Q(f->root + "held.png"); }, 2, "cannot replace ", nullptr, nullptr},
        {"sample beside its old partial name", [](HostFiles *f) { WriteFileBytes(f->root + "s.partial.png", "mine", 4); },
         [](HostFiles *f) { return "sample " + Q(f->root + "s.png"); }, 0, "",
         [](HostFiles *f) { return std::vector<std::string>{f->root + "s.png"}; }, nullptr},
        // The file calls find a name whatever its case, and drop a final
        // dot or space: on a file system that tells them apart such a name
        // is another file.
        {"apply OUT beside the user's file spelt otherwise",
         [](HostFiles *f) { WriteFileBytes(f->root + "Holiday.png", "mine", 4); },
         [](HostFiles *f) { return "apply " + Q(f->photo) + " " + Q(f->root + "holiday.png") + " --dir " + Q(f->user); },
         2, "holiday.png: the folder holds Holiday.png", nullptr, nullptr},
        {"apply OUT beside both spellings of its name",
         [](HostFiles *f) {
             // The usual calls would open the first file again for the second name, so this helper
             // has to make the pair.
             EXPECT_TRUE(MakeUnixFiles({{f->root + "Holiday.png", "mine"}, {f->root + "holiday.png", "twin"}}));
         },
         [](HostFiles *f) { return "apply " + Q(f->photo) + " " + Q(f->root + "holiday.png") + " --dir " + Q(f->user); },
         2, "holiday.png: the folder holds Holiday.png", nullptr, nullptr},
        {"apply OUT with a final dot", [](HostFiles *f) { WriteFileBytes(f->root + "keep.png", "mine", 4); },
         [](HostFiles *f) { return "apply " + Q(f->photo) + " " + Q(f->root + "keep.png.") + " --format png --dir " + Q(f->user); },
         2, "keep.png.: the name ends in a dot", nullptr, nullptr},
        {"apply OUT with a final space", [](HostFiles *f) { WriteFileBytes(f->root + "keep.png", "mine", 4); },
         [](HostFiles *f) { return "apply " + Q(f->photo) + " " + Q(f->root + "keep.png ") + " --format png --dir " + Q(f->user); },
         2, "keep.png : the name ends in a space", nullptr, nullptr},
        {"year beside the user's page spelt otherwise, --overwrite",
         [](HostFiles *f) {
             // The page's name and the user's differ only in the case of the extension. Even
             // --overwrite covers only the name as kvhost spells it.
             CreateDirectoryA(f->pages.c_str(), NULL);
             WriteFileBytes(f->pages + "2027-03.PNG", "mine", 4);
         },
         [](HostFiles *f) { return f->Year(" --overwrite"); }, 2, "2027-03.png: the folder holds 2027-03.PNG", nullptr,
         nullptr},
        {"year --out with a final dot", [](HostFiles *f) { CreateDirectoryA(f->pages.c_str(), NULL); },
         [](HostFiles *f) { return "year 2027 " + Q(f->photo) + " --out " + Q(f->root + "pages.") + " --dir " + Q(f->user); },
         2, "pages.: the name ends in a dot", nullptr, nullptr},
        {"year --out beside the user's folder spelt otherwise", [](HostFiles *f) { CreateDirectoryA(f->pages.c_str(), NULL); },
         [](HostFiles *f) { return "year 2027 " + Q(f->photo) + " --out " + Q(f->root + "Pages") + " --dir " + Q(f->user); },
         2, "Pages: the folder holds pages", nullptr, nullptr},
        {"year --sheet with a final space", [](HostFiles *f) { WriteFileBytes(f->root + "sheet.png", "mine", 4); },
         [](HostFiles *f) { return f->Year(" --sheet " + Q(f->root + "sheet.png ")); }, 2, "sheet.png : the name ends in a space",
         nullptr, nullptr},
        {"--sheet naming the cover's photo, --overwrite",
         [](HostFiles *f) { CopyFileA(f->photo.c_str(), (f->root + "cover.png").c_str(), FALSE); },
         [](HostFiles *f) {
             // One file is both an input and an output here. As with the photo, --overwrite does
             // not lift the refusal.
             return f->Year(" --cover " + Q(f->root + "cover.png") + " --sheet " + Q(f->root + "cover.png") + " --overwrite");
         },
         2, "cover.png is an input (", nullptr, nullptr},
        {"messages name each file as it was typed",
         [](HostFiles *f) {
             CopyFileA(f->photo.c_str(), (f->root + "cat.png").c_str(), FALSE);
             // One pair a line: the full path, a tab, and the name to show for it. Both paths find
             // the same file, so the message proves that each is shown in its own spelling.
             std::string pairs = f->root + "cat.png\tcat.png\n" + f->root + "CAT.PNG\tCAT.PNG\n";
             // The program inherits the variable. The case's check removes it, or the runs after
             // this one would show these names too.
             SetEnvironmentVariableA("KVHOST_SHOWN_PATHS", pairs.c_str());
         },
         [](HostFiles *f) { return "apply " + Q(f->root + "cat.png") + " " + Q(f->root + "CAT.PNG") + " --dir " + Q(f->user); },
         2, "CAT.PNG is an input (cat.png)", nullptr, [](HostFiles *) { SetEnvironmentVariableA("KVHOST_SHOWN_PATHS", NULL); }},
    };
    for (const auto &c : cases) {
        // The test framework has already called SetUp once, so that folder is removed first. The
        // last case's folder is left to the framework's own TearDown.
        TearDown();
        SetUp();
        c.setup(this);
        // Taken after the setup, so that the files a case plants count as the user's earlier
        // files.
        std::vector<FileState> before = FolderState(root);
        std::string output;
        EXPECT_EQ(c.want, RunHost(c.command(this), &output)) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.message)) << c.label << ": " << output;
        // Let go here and marked as closed, so that the next round's TearDown does not close the
        // same handle again.
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
            held = INVALID_HANDLE_VALUE;
        }
        std::vector<std::string> allowed = c.allowed ? c.allowed(this) : std::vector<std::string>();
        EXPECT_EQ("", ChangesBesides(StateChanges(before, FolderState(root)), allowed)) << c.label << ": " << output;
        // The working names of unfinished files must not appear in what the user reads, in a
        // failure or a success.
        EXPECT_FALSE(Contains(output, ".partial-")) << c.label;
        if (c.check)
            c.check(this);
    }
}

// A failure says why in the system's words: a file held open, and the
// first failing output named.
TEST_F(HostFiles, FailuresSayWhy)
{
    RunYear();
    // This handle stays open to the end of the test; TearDown closes it.
    held = HoldOpen(pages + "2027-05.png");
    std::string output;
    EXPECT_EQ(2, RunHost(Year(), &output));
    std::string words = SystemWords(ERROR_SHARING_VIOLATION);
    // Without this check an empty text would let the next line pass on the path alone, with no
    // reason given.
    EXPECT_FALSE(words.empty());
    EXPECT_TRUE(Contains(output, "cannot replace " + pages + "2027-05.png: " + words)) << output;
}

// Interrupted at each stage of a re-run over an earlier year (of another
// photo, so that its pages differ): while the pages are painted and at the
// commit's first step the run ends 130 with every earlier file as it was;
// once the commit has kept the new files it ends 0 with the new year
// exactly as a run left alone makes it.
TEST_F(HostFiles, InterruptedAtAnyStageKeepsTheEarlierYear)
{
    // The log lies outside root because it changes while the run goes on. The run's temporary
    // folder lies inside, so anything left there shows in the comparison.
    std::string big = root + "big.bmp", tmp = root + "tmp\\", log = MakeTempFolder("files_log") + "year.txt";
    std::string sheet = " --sheet " + Q(root + "sheet.png"), output;
    // Large enough that painting takes a while, which leaves time to interrupt between the first
    // page and the last.
    ASSERT_TRUE(WriteSamplePhoto(big, 2400, 1800));
    CreateDirectoryA(tmp.c_str(), NULL);
    RunYear(sheet);
    // before is the earlier year, after is what an undisturbed run makes of it. Each stage must
    // end in one of the two.
    std::vector<FileState> before = FolderState(root);
    ASSERT_EQ(0, RunHost(Year(sheet, big), &output)) << output;
    std::vector<FileState> after = FolderState(root);
    const struct {
        const char *label;
        // Empty for the stage that needs no pause: the variable is then removed, and the interrupt
        // goes by the progress line instead.
        const char *pause;   // KVHOST_TEST_PAUSE
        const char *stage;   // the line the interrupt waits for
        DWORD want;
    } stages[] = {
        {"while the pages are painted", "", "page  1/12", 130},
        {"at the commit's first step", "commit", "kvhost: test pause: commit", 130},
        {"once the commit has kept the new files", "kept", "kvhost: test pause: kept", 0},
    };
    for (const auto &s : stages) {
        // The undisturbed run, or a stage that ended with the new files, has replaced the earlier
        // year, so it is put back first.
        RestoreState(before, root);
        SetEnvironmentVariableA("KVHOST_TEST_PAUSE", s.pause[0] ? s.pause : NULL);
        PROCESS_INFORMATION process = {};
        bool started = StartHostInGroup(Year(sheet, big), log, tmp, &process);
        // A program gets its environment when it starts, so the variable can go at once. It goes
        // before the ASSERT, which would otherwise leave it set for later runs.
        SetEnvironmentVariableA("KVHOST_TEST_PAUSE", NULL);
        ASSERT_TRUE(started) << s.label;
        bool reached = false;
        std::string text;
        // Gives up after two minutes. The unsigned difference holds even when the tick counter
        // wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
        for (DWORD start = GetTickCount(); !reached && GetTickCount() - start < 120000; Sleep(5)) {
            std::vector<unsigned char> bytes = ReadFileBytes(log);
            text.assign(bytes.begin(), bytes.end());
            reached = Contains(text, s.stage);
        }
        EXPECT_TRUE(reached) << s.label << ": " << text;
        DWORD code = InterruptHostAndWait(&process);
        // Read again, because the run may have written more after the interrupt than the loop saw.
        std::vector<unsigned char> bytes = ReadFileBytes(log);
        text.assign(bytes.begin(), bytes.end());
        EXPECT_EQ(s.want, code) << s.label << ": " << text;
        std::vector<FileState> now = FolderState(root);
        if (s.want == 130) {
            EXPECT_EQ("", StateChanges(before, now)) << s.label;
            // An interrupt must not be reported as though a file could not be written.
            EXPECT_FALSE(Contains(text, "cannot write")) << s.label << ": " << text;
        } else {
            // The list is handled apart from the pages: ContentChanges gets its name, and
            // ListHoldsYear checks what it says.
            EXPECT_EQ("", ContentChanges(after, now, "\\.kvhost-year")) << s.label;
            EXPECT_TRUE(ListHoldsYear(pages)) << s.label;
        }
    }
    // Keeps the path up to and including its last backslash, which is the log's own temporary
    // folder.
    RemoveFolder(log.substr(0, log.rfind('\\') + 1));
}

// A run killed outright (no handler runs) leaves its partial pages, the
// folder it made and its private settings; the next kvhost to start undoes
// exactly that. A live run's files are never touched.
TEST_F(HostFiles, KilledRunsAreSweptLiveOnesKept)
{
    std::string big = root + "big.bmp", tmp = root + "tmp\\", log = MakeTempFolder("files_log") + "year.txt";
    ASSERT_TRUE(WriteSamplePhoto(big, 2400, 1800));
    CreateDirectoryA(tmp.c_str(), NULL);
    // Taken before there is a pages folder, so a sweep that left even an empty one would be
    // noticed.
    std::vector<FileState> before = FolderState(root);
    // The killed run comes first. Its sweep must bring back the starting state, so the live run
    // can be measured against the same snapshot.
    for (int kill = 1; kill >= 0; kill--) {
        PROCESS_INFORMATION process = {};
        ASSERT_TRUE(StartHostInGroup(Year(" --layout 1", big), log, tmp, &process));
        bool started = false;
        for (DWORD start = GetTickCount(); !started && GetTickCount() - start < 120000; Sleep(10)) {
            std::vector<unsigned char> bytes = ReadFileBytes(log);
            // Once the first page is reported the run has files on disk, which the kill can leave
            // behind and a sweep could wrongly take.
            started = Contains(std::string(bytes.begin(), bytes.end()), "page  1/12");
        }
        EXPECT_TRUE(started);
        if (kill) {
            TerminateProcess(process.hProcess, 97);
            // TerminateProcess returns before the process is gone. Without the wait, its open
            // files could still be in the way of the snapshot and the sweep.
            WaitForSingleObject(process.hProcess, 60000);
            EXPECT_NE("", StateChanges(before, FolderState(root))) << "a killed run leaves its files";
        }
        // Another run starts (and sweeps) meanwhile, as the run's own.
        RedirectTempFolder(tmp);
        // The redirection makes this run use the temporary folder the first one was given;
        // elsewhere it would find nothing of that run to sweep.
        std::string output;
        EXPECT_EQ(0, RunHost("title", &output)) << output;
        RestoreTempFolder();
        if (kill) {
            EXPECT_EQ("", StateChanges(before, FolderState(root))) << "the sweep left something";
        } else {
            DWORD code = 0;
            // The live run is left to finish after the other has swept. Its exit code and its last
            // page show whether it kept all its files.
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 120000));
            GetExitCodeProcess(process.hProcess, &code);
            std::vector<unsigned char> bytes = ReadFileBytes(log);
            EXPECT_EQ(0u, code) << "the live run lost its files: " << std::string(bytes.begin(), bytes.end());
            EXPECT_EQ(2400, HeaderOf(pages + "2027-12.png").biWidth);
            // The temporary folder is compared as well, so a live run must also have cleared up
            // after itself there.
            EXPECT_EQ("", ChangesBesides(StateChanges(before, FolderState(root)), PageFiles()));
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    RemoveFolder(log.substr(0, log.rfind('\\') + 1));
}

// Everything under a folder given in the \\?\ form, gone (the support's
// ANSI clean-up stops at MAX_PATH).
static void RemoveLongFolder(const std::wstring &folder)
{
    // The folder is given without a final backslash, since one is added before the star and before
    // each name.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Following these two entries would lead back into the same folder or up into its
            // parent, and delete there.
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveLongFolder(folder + L"\\" + name);
            else
                DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(search, &found));
        // An open search keeps the folder in use, so it has to be closed before the folder can be
        // removed.
        FindClose(search);
    }
    // Removes only an empty folder, so it comes after the contents; each inner call removes its
    // own folder here.
    RemoveDirectoryW(folder.c_str());
}

static std::vector<std::wstring> LongNames(const std::wstring &folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that cannot be listed gives no names, which fails the callers' comparisons.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        if (wcscmp(found.cFileName, L".") && wcscmp(found.cFileName, L".."))
            names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    // The order of a search depends on the file system. Sorted by character, "page.png" comes
    // before "pages", because the dot is lower than "s"; the expected lists follow that order.
    std::sort(names.begin(), names.end());
    return names;
}

// A photo and its pages under a folder of 341 characters: apply with the
// long name as it is and in its \\?\ form, and a year into it.
TEST_F(HostFiles, LongPaths)
{
    std::wstring folder = Wide(root.substr(0, root.size() - 1));
    std::wstring prefixed = L"\\\\?\\" + folder;
    // Each step adds a backslash and up to 60 letters. From 50 characters the length goes 111,
    // 172, 233, 294, and the last step takes 46 letters to reach 341.
    while (folder.size() < 341) {
        std::wstring step = L"\\" + std::wstring(std::min<size_t>(60, 341 - folder.size() - 1), L'd');
        folder += step;
        prefixed += step;
        // Made one level at a time, as the call creates only the last part of a path, and through
        // the prefixed form, which is not bound by MAX_PATH.
        ASSERT_TRUE(CreateDirectoryW(prefixed.c_str(), NULL)) << folder.size();
    }
    ASSERT_EQ(341u, folder.size());
    ASSERT_TRUE(CopyFileW(Wide(photo).c_str(), (prefixed + L"\\photo.png").c_str(), FALSE));
    const struct {
        const char *label;
        std::wstring arguments;
        // The names add up, since each case leaves its output for the next; a case moved or added
        // changes the lists after it.
        std::vector<std::wstring> names;   // in the long folder afterwards
    } cases[] = {
        {"apply, the long name as given",
         L"apply \"" + folder + L"\\photo.png\" \"" + folder + L"\\page.png\" --dir " + Wide(Q(user)),
         {L"page.png", L"photo.png"}},
        {"apply, the \\\\?\\ form",
         L"apply \"" + prefixed + L"\\photo.png\" \"" + prefixed + L"\\page.jpg\" --dir " + Wide(Q(user)),
         {L"page.jpg", L"page.png", L"photo.png"}},
        {"year into the long folder",
         L"year 2027 \"" + folder + L"\\photo.png\" --out \"" + folder + L"\\pages\" --dir " + Wide(Q(user)) +
             L" --sheet \"" + folder + L"\\sheet.png\"",
         {L"page.jpg", L"page.png", L"pages", L"photo.png", L"sheet.png"}},
    };
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHostW(c.arguments, &output)) << c.label << ": " << output;
        EXPECT_EQ(c.names, LongNames(prefixed)) << c.label << ": " << output;
    }
    // Twelve pages and the list.
    EXPECT_EQ(13u, LongNames(prefixed + L"\\pages").size());
    HANDLE page = CreateFileW((prefixed + L"\\pages\\2027-12.png").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    EXPECT_NE(INVALID_HANDLE_VALUE, page);
    if (page != INVALID_HANDLE_VALUE) {
        // More than a bare header, so the last page was really written at this depth.
        EXPECT_GT(GetFileSize(page, NULL), 1000u);
        CloseHandle(page);
    }
    // Removes the first long level and all below it, before TearDown. Its name has the full 60
    // letters as long as root, without its backslash, is at most 280 characters.
    RemoveLongFolder(L"\\\\?\\" + Wide(root.substr(0, root.size() - 1)) + L"\\" +
                     std::wstring(60, L'd'));
}

// A folder on a small volume (tests/host_full_disk.cmake mounts one and names it
// in KV_FULL_DISK): pages that cannot fit are refused before any photo is
// decoded, and a page that runs out of room while it is written says so and
// leaves nothing.
TEST_F(HostFiles, FullDisk)
{
    char folder[MAX_PATH] = "";
    // The call returns 0 when the variable is not set, so an ordinary run of the tests skips this
    // one.
    if (!GetEnvironmentVariableA("KV_FULL_DISK", folder, MAX_PATH))
        GTEST_SKIP() << "KV_FULL_DISK names no small volume";
    std::string full = std::string(folder) + "\\";
    std::string noise = root + "noise.bmp";
    // Noise hardly compresses, so the page made from it stays large even as a PNG.
    ASSERT_TRUE(WriteNoisePhoto(noise, 400, 300));
    // This is the file the second case writes over. It must still hold these bytes after the disk
    // has run full.
    ASSERT_TRUE(WriteFileBytes(full + "earlier.png", "earlier", 7));
    ASSERT_TRUE(WriteFileBytes(root + "page.png", "earlier", 7));
    const struct {
        const char *label;
        std::string arguments;
        std::string message;
        bool fullTemp;   // the temporary folder on the volume, filled up: the journal cannot grow
    } cases[] = {
        {"twelve BMP pages", "year 2027 " + Q(photo) + " --out " + Q(full + "pages") + " --format bmp --dir " + Q(user),
         "not enough free space for the pages", false},
        {"a page bigger than the room", "apply " + Q(noise) + " " + Q(full + "earlier.png") + " --dir " + Q(user),
         "cannot write " + full + "earlier.png: " + SystemWords(ERROR_DISK_FULL), false},
        {"a full temporary folder", "apply " + Q(photo) + " " + Q(root + "page.png") + " --dir " + Q(user),
         "cannot write " + root + "page.png: the run's journal in " + full + "tmp\\kvhost-runs cannot be written: " +
             SystemWords(ERROR_DISK_FULL),
         true},
    };
    for (const auto &c : cases) {
        if (c.fullTemp) {
            CreateDirectoryA((full + "tmp").c_str(), NULL);
            // One MiB is meant to be more than the volume has left. The write is expected to fall
            // short, so its result is not checked.
            std::vector<unsigned char> filler(1 << 20, 'f');
            WriteFileBytes(full + "filler", filler.data(), filler.size());   // as much as fits
            RedirectTempFolder(full + "tmp\\");
        }
        // Both places are compared, because the outputs lie on the small volume in some cases and
        // in root in the last. The filler is already there and counts as an earlier file.
        std::vector<FileState> before = FolderState(full), beforeHere = FolderState(root);
        std::string output;
        EXPECT_EQ(2, RunHost(c.arguments, &output)) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.message)) << c.label << ": " << output;
        EXPECT_EQ("", StateChanges(before, FolderState(full))) << c.label;
        EXPECT_EQ("", StateChanges(beforeHere, FolderState(root))) << c.label;
        if (c.fullTemp) {
            // The temporary folder is set back before the one on the volume is removed, so that
            // nothing later is sent to a folder that is gone.
            RestoreTempFolder();
            DeleteFileA((full + "filler").c_str());
            RemoveDirectoryA((full + "tmp").c_str());
        }
    }
}
