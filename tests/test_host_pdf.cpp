// kvhost's --pdf is one of the run's outputs: it never lands on a photo, the
// cover's photo, the sheet or a page (under any spelling), replaces only a
// PDF an earlier year wrote unless --overwrite, is refused before any photo
// is decoded, and takes its name with the pages or not at all. Every case
// compares every file of the folders involved before and after (names and
// bytes). The PDF's structure is read back by poppler and qpdf in
// tests/kvhost_print.sh.
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <functional>
#include <string.h>

// These tests run kvhost as a command through RunHost and judge it by its exit code, its printed
// text and the files it leaves. The fixture lays out a folder with photos and settings, and Year
// puts a command line together from those paths. FolderState is taken before and after a run,
// Without drops the files that may change from both lists, and StateChanges must then give an
// empty text. The refused commands name a file that is no picture, so a run that went on to decode
// it would print "cannot read". The tests for a full disk and an interrupt use the same comparison
// on runs that fail or stop part way.
static std::string Q(const std::string &path) { return QuotedArgument(path); }

// The state without the files and folders that may change.
static std::vector<FileState> Without(std::vector<FileState> state, const std::vector<std::string> &allowed)
{
    std::vector<FileState> kept;
    for (const FileState &file : state) {
        bool skip = false;
        // Case is ignored, as Windows does with file names, and the whole path must match:
        // allowing a folder does not allow the files inside it, so those have to be listed
        // themselves.
        for (const std::string &path : allowed)
            skip |= _stricmp(file.path.c_str(), path.c_str()) == 0;
        if (!skip)
            kept.push_back(file);
    }
    return kept;
}

// The size is tested first, so memcmp stays inside the bytes: a file of the 4 bytes "mine" is
// shorter than the 8 of "%PDF-1.4" and gives false without a comparison, as does an empty vector.
static bool StartsWith(const std::vector<unsigned char> &bytes, const char *head)
{
    return bytes.size() >= strlen(head) && memcmp(bytes.data(), head, strlen(head)) == 0;
}

class HostPdf : public testing::Test {
public:
    // root and pages end in a backslash, because names are joined to them as they stand. SetUp
    // makes neither pages nor pdf; the runs do.
    std::string root, user, photo, broken, cover, pages, pdf;
    void SetUp() override
    {
        CalendarSettings record;
        SetDefaultSettings(&record);
        // The case of the year's own earlier PDF makes its first run with --layout 0, so the run
        // that replaces the PDF has another layout than the one that wrote it.
        record.layout = 1;
        ASSERT_TRUE(MakeSettingsFolder("pdf", record, &root, &user));
        photo = root + "photo.png";
        broken = root + "broken.png";   // read only by a run that got past its checks
        cover = root + "cover.png";
        pages = root + "pages\\";
        pdf = root + "cal.pdf";
        ASSERT_TRUE(WriteSamplePhoto(photo, 160, 120));
        ASSERT_TRUE(WriteSamplePhoto(cover, 120, 160));
        ASSERT_TRUE(WriteFileBytes(broken, "not a picture", 13));
    }
    void TearDown() override { RemoveFolder(root); }
    // An empty from stands for the good photo; the refused cases pass broken instead. options is
    // added as it stands, so it has to begin with a space.
    std::string Year(const std::string &options, const std::string &from = "")
    {
        return "year 2027 " + Q(from.empty() ? photo : from) + " --out " + Q(pages) + " --dir " + Q(user) + options;
    }
    // What a whole year may change: its pages, the list, the folder, the PDF.
    std::vector<std::string> YearFiles(const std::string &thePdf)
    {
        std::vector<std::string> files = YearPageFiles(pages);
        files.push_back(thePdf);
        return files;
    }
};

TEST_F(HostPdf, OnlyTheNamedPdfChanges)
{
    // The steps take the fixture as an argument and read its paths when called. The table is built
    // once, before the loop runs SetUp again for each case, so paths joined here would be those of
    // the first SetUp.
    typedef std::function<void(HostPdf *)> Step;
    const Step none = [](HostPdf *) {};
    const struct {
        const char *label;
        Step setup;
        std::function<std::string(HostPdf *)> command;
        int want;
        const char *message;
        // Left null, it means that no file at all may change.
        std::function<std::vector<std::string>(HostPdf *)> allowed;   // may change
    } cases[] = {
        {"the photo", none, [](HostPdf *f) { return f->Year(" --pdf " + Q(f->broken), f->broken); }, 2,
         "the PDF would overwrite the photo", nullptr},
        {"the photo spelt in capitals", none,
         [](HostPdf *f) { return f->Year(" --pdf " + Q(f->root + "BROKEN.PNG"), f->broken); }, 2,
         "the PDF would overwrite the photo", nullptr},
        {"another of twelve photos", none,
         [](HostPdf *f) {
             // Twelve photos with the broken one seventh, at index 6, so the check has to look
             // past the first photo; the PDF's name differs from it in the case of one letter.
             std::string photos;
             for (int i = 0; i < 12; i++)
                 photos += " " + Q(i == 6 ? f->broken : f->photo);
             return "year 2027" + photos + " --out " + Q(f->pages) + " --dir " + Q(f->user) + " --pdf " +
                    Q(f->root + "Broken.png");
         },
         2, "the PDF would overwrite the photo", nullptr},
        {"the cover's photo", none,
         [](HostPdf *f) { return f->Year(" --cover " + Q(f->cover) + " --pdf " + Q(f->cover), f->broken); }, 2,
         "the PDF would overwrite the cover's photo", nullptr},
        {"a page of the run", none,
         [](HostPdf *f) { return f->Year(" --pdf " + Q(f->pages + "2027-03.PNG"), f->broken); }, 2,
         "the PDF would overwrite a page", nullptr},
        {"the cover page", none,
         [](HostPdf *f) { return f->Year(" --cover " + Q(f->cover) + " --pdf " + Q(f->pages + "cover.png"), f->broken); },
         2, "the PDF would overwrite another output", nullptr},
        {"the sheet", none,
         [](HostPdf *f) { return f->Year(" --sheet " + Q(f->root + "sheet.png") + " --pdf " + Q(f->root + "sheet.png"), f->broken); },
         2, "the PDF would overwrite another output", nullptr},
        {"apply's IN", none,
         [](HostPdf *f) { return "apply " + Q(f->broken) + " " + Q(f->root + "page.png") + " --dir " + Q(f->user) + " --pdf " + Q(f->root + "BROKEN.png"); },
         2, "is an input", nullptr},
        {"apply's OUT", none,
         [](HostPdf *f) { return "apply " + Q(f->broken) + " " + Q(f->root + "page.png") + " --dir " + Q(f->user) + " --pdf " + Q(f->root + "Page.png"); },
         2, "the PDF would overwrite OUT", nullptr},
        {"a folder under a file", none,
         [](HostPdf *f) { return f->Year(" --pdf " + Q(f->photo + "\\cal.pdf"), f->broken); }, 2, "no such folder", nullptr},
        {"a folder that takes no file", none,
         [](HostPdf *f) { return f->Year(" --pdf Z:\\proc\\cal.pdf", f->broken); }, 2, "cannot make a file in the folder",
         nullptr},
        {"the user's file", [](HostPdf *f) { WriteFileBytes(f->pdf, "mine", 4); },
         [](HostPdf *f) { return f->Year(" --pdf " + Q(f->pdf), f->broken); }, 2,
         "a file that kvhost year did not write is in the way", nullptr},
        {"the user's file with --overwrite", [](HostPdf *f) { WriteFileBytes(f->pdf, "mine", 4); },
         [](HostPdf *f) { return f->Year(" --overwrite --pdf " + Q(f->pdf)); }, 0, "pdf: ",
         [](HostPdf *f) { return f->YearFiles(f->pdf); }},
        {"the year's own earlier PDF",
         [](HostPdf *f) {
             std::string output;
             EXPECT_EQ(0, RunHost(f->Year(" --pdf " + Q(f->pdf) + " --layout 0"), &output)) << output;
         },
         [](HostPdf *f) { return f->Year(" --pdf " + Q(f->pdf)); }, 0, "pdf: ",
         [](HostPdf *f) { return f->YearFiles(f->pdf); }},
        {"an earlier PDF changed since", [](HostPdf *f) {
             // A real run writes the PDF first. The four bytes put over it afterwards are what
             // turn it from the year's own file into one that is in the way.
             std::string output;
             EXPECT_EQ(0, RunHost(f->Year(" --pdf " + Q(f->pdf)), &output)) << output;
             WriteFileBytes(f->pdf, "mine", 4);
         },
         [](HostPdf *f) { return f->Year(" --pdf " + Q(f->pdf)); }, 2, "did not write is in the way", nullptr},
        {"inside the --out folder not made yet", none,
         [](HostPdf *f) { return f->Year(" --pdf " + Q(f->pages + "cal.pdf")); }, 0, "pdf: ",
         [](HostPdf *f) { return f->YearFiles(f->pages + "cal.pdf"); }},
        {"apply replaces an earlier PDF as it does OUT", [](HostPdf *f) { WriteFileBytes(f->pdf, "old", 3); },
         [](HostPdf *f) { return "apply " + Q(f->photo) + " " + Q(f->root + "page.jpg") + " --dir " + Q(f->user) + " --pdf " + Q(f->pdf); },
         0, "pdf: ", [](HostPdf *f) { return std::vector<std::string>{f->pdf, f->root + "page.jpg"}; }},
    };
    for (const auto &c : cases) {
        // gtest has already called SetUp once for the whole test, so the folder is removed and
        // made anew here; no case sees the pages or the PDF of the case before it.
        TearDown();
        SetUp();
        // The setup comes before the snapshot, so the files it writes count as there before and
        // have to survive a refusal.
        c.setup(this);
        std::vector<FileState> before = FolderState(root);
        std::string output;
        EXPECT_EQ(c.want, RunHost(c.command(this), &output)) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.message)) << c.label << ": got " << output << "expected " << c.message;
        EXPECT_FALSE(Contains(output, "cannot read")) << c.label << ": a photo was read: " << output;
        std::vector<std::string> allowed = c.allowed ? c.allowed(this) : std::vector<std::string>();
        // Both lists lose the allowed files, so whether those were made, replaced or left out does
        // not show here; the loop below looks at the PDF itself.
        EXPECT_EQ("", StateChanges(Without(before, allowed), Without(FolderState(root), allowed)))
            << c.label << ": " << output;
        // The pages and the list are passed over and the PDF alone is opened. The test for more
        // than 4 characters keeps size() - 4 from wrapping round on a shorter name.
        for (const std::string &made : allowed)
            if (made.size() > 4 && made.compare(made.size() - 4, 4, ".pdf") == 0) {
                EXPECT_TRUE(StartsWith(ReadFileBytes(made), "%PDF-1.4")) << c.label << ": " << made;
            }
    }
}

// A PDF that runs out of room: refused by its estimate before any photo is
// decoded, or, written past the room, a failure that names the PDF with the
// system's reason and leaves both folders as they were (KV_FULL_DISK names
// a small volume, tests/host_full_disk.cmake).
TEST_F(HostPdf, FullDisk)
{
    char folder[MAX_PATH] = "";
    // The call returns 0 when the variable is not set, and the test is then skipped, not failed.
    if (!GetEnvironmentVariableA("KV_FULL_DISK", folder, MAX_PATH))
        GTEST_SKIP() << "KV_FULL_DISK names no small volume";
    std::string full = std::string(folder) + "\\";
    // Noise hardly compresses, so the pages and the PDF made from it stay large enough to outgrow
    // a small volume.
    std::string noise = root + "noise.bmp";
    ASSERT_TRUE(WriteNoisePhoto(noise, 400, 300));
    // Both files that apply would replace are there beforehand with known bytes. Had the page been
    // put in place although its PDF failed, or the old PDF been cut short, the comparison would
    // show it.
    ASSERT_TRUE(WriteFileBytes(root + "page.png", "earlier", 7));
    ASSERT_TRUE(WriteFileBytes(full + "earlier.pdf", "earlier", 7));
    const struct {
        const char *label;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"twelve pages' PDF", Year(" --pdf " + Q(full + "cal.pdf"), noise), "not enough free space for the PDF"},
        {"a year's JPEG pages past the room", Year(" --format jpg --pdf " + Q(full + "cal.pdf"), noise),
         "cannot write the PDF " + full + "cal.pdf: "},
        {"a page's PDF bigger than the room",
         "apply " + Q(noise) + " " + Q(root + "page.png") + " --dir " + Q(user) + " --pdf " + Q(full + "earlier.pdf"),
         "cannot write the PDF " + full + "earlier.pdf: "},
    };
    for (const auto &c : cases) {
        // The PDF goes to the small volume and the pages to root, so each folder needs a snapshot
        // of its own.
        std::vector<FileState> fullBefore = FolderState(full), rootBefore = FolderState(root);
        std::string output;
        EXPECT_EQ(2, RunHost(c.arguments, &output)) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.message)) << c.label << ": got " << output << "expected " << c.message;
        EXPECT_EQ("", StateChanges(fullBefore, FolderState(full))) << c.label;
        EXPECT_EQ("", StateChanges(rootBefore, FolderState(root))) << c.label;
    }
}

// Interrupted just after the last page, and just after the PDF's line: the
// run ends 130 with every file as it was, or 0 with the pages and the PDF
// all in place; never 0 without the PDF.
TEST_F(HostPdf, InterruptedNeverKeepsPagesWithoutThePdf)
{
    // The log has a folder of its own, as it grows during the run and would otherwise count as a
    // change in root. tmp lies inside root on purpose: a file left behind there shows in the
    // comparison.
    std::string big = root + "big.bmp", tmp = root + "tmp\\", log = MakeTempFolder("pdf_log") + "year.txt";
    ASSERT_TRUE(WriteSamplePhoto(big, 2400, 1800));
    CreateDirectoryA(tmp.c_str(), NULL);
    const char *stages[] = {"page 12/12", "pdf: "};
    for (const char *stage : stages) {
        // Each stage starts without pages and PDF, since the first stage may have ended with exit
        // 0 and left them all in place.
        RemoveFolder(pages);
        DeleteFileA(pdf.c_str());
        std::vector<FileState> before = FolderState(root);
        PROCESS_INFORMATION process = {};
        ASSERT_TRUE(StartHostInGroup(Year(" --pdf " + Q(pdf), big), log, tmp, &process));
        bool reached = false;
        std::string text;
        // The log is polled about every millisecond for up to two minutes. The subtraction is
        // unsigned, so it holds when the tick count wraps: from 0xFFFFFF00 to 0x100 gives 0x200,
        // or 512 ms.
        for (DWORD start = GetTickCount(); !reached && GetTickCount() - start < 120000; Sleep(1)) {
            std::vector<unsigned char> bytes = ReadFileBytes(log);
            text.assign(bytes.begin(), bytes.end());
            reached = Contains(text, stage);
        }
        EXPECT_TRUE(reached) << stage << ": " << text;
        // The interrupt is sent even when the stage was not seen, so that the process does not
        // outlive the test.
        DWORD code = InterruptHostAndWait(&process);
        std::vector<unsigned char> bytes = ReadFileBytes(log);
        text.assign(bytes.begin(), bytes.end());
        // Either code is right, because the run goes on between the moment its line is seen and
        // the moment the interrupt arrives. What matters is that the files agree with the code.
        EXPECT_TRUE(code == 130 || code == 0) << stage << ": got exit " << code << ": " << text;
        if (code == 130) {
            EXPECT_EQ("", StateChanges(before, FolderState(root))) << stage;
        } else {
            EXPECT_TRUE(StartsWith(ReadFileBytes(pdf), "%PDF-1.4")) << stage << ": exit 0 without the PDF";
            EXPECT_EQ("", StateChanges(Without(before, YearFiles(pdf)), Without(FolderState(root), YearFiles(pdf))))
                << stage;
        }
    }
    // The log's name is cut off after its last backslash, which leaves its folder. TearDown
    // removes root alone, so this one has to go here.
    RemoveFolder(log.substr(0, log.rfind('\\') + 1));
}
