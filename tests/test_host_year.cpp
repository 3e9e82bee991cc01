// kvhost year: twelve pages equal to twelve single applications of the same
// months, the user's settings file never written, and clean failures.
#include "settings/settings.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

// Everything in the folder counts: a stray subfolder is as wrong as a file.
// The year's list of what it wrote (.kvhost-year) is one of them.
static int CountFiles(const std::string &folder)
{
    return (int)ListFolder(folder).size();
}
// Twelve pages and the list the run keeps beside them.
enum { PagesAndList = 13 };

class HostYear : public testing::Test {
protected:
    std::string root, user, out;
    CalendarSettings record;
    void SetUp() override
    {
        SetDefaultSettings(&record);
        record.layout = 1;
        record.shadowOffset = 0;
        record.fontSize = 18;
        record.year = 1999;
        record.month = 4;
        ASSERT_TRUE(MakeSettingsFolder("year", record, &root, &user));
        out = root + "out\\";
        ASSERT_TRUE(WriteSamplePhoto(root + "photo.png", 320, 240));
    }
    void TearDown() override { RemoveFolder(root); }
};

TEST_F(HostYear, TwelvePagesEqualSingleApplications)
{
    // Taken before the run, so the comparison afterwards covers the file's every byte, the stored
    // date included.
    std::vector<unsigned char> before = ReadFileBytes(user + "kv_calen.dat");
    std::string output;
    int code = RunProcess(HostCommand() + "year 2027 \"" + root + "photo.png\" --out " + QuotedArgument(out) +
                              " --dir " + QuotedArgument(user), &output, 180000);
    ASSERT_EQ(0, code) << output;
    EXPECT_EQ(before, ReadFileBytes(user + "kv_calen.dat")) << "the user's settings were written";
    EXPECT_EQ(PagesAndList, CountFiles(out)) << "no stray or partial files";
    // Starts empty, so January differs from it as long as it has pixels; from February on it holds
    // the page before.
    std::vector<BYTE> previous;
    for (int month = 1; month <= 12; month++) {
        char name[32];
        sprintf(name, "2027-%02d.png", month);
        EXPECT_NE(std::string::npos, output.find(name)) << "progress line for " << name;
        std::vector<BYTE> page = PicturePixels(out + name);
        // Without this stop, a page and a reference that both failed to read would be two empty
        // vectors and count as equal.
        ASSERT_FALSE(page.empty()) << name;

        // The same month through a single apply with a settings file of the
        // user's record and that date.
        std::string single = root + "single\\";
        // From the second month on the folder is already there and the call fails, which does no
        // harm: only the settings file in it is replaced.
        CreateDirectoryA(single.c_str(), NULL);
        // Only the date changes, so layout, shadow and font size are the same on both sides of the
        // comparison.
        CalendarSettings dated = record;
        dated.year = 2027;
        dated.month = month;
        ASSERT_TRUE(WriteFileBytes(single + "kv_calen.dat", &dated, sizeof dated));
        std::string reference = root + "reference.png", applied;
        ASSERT_EQ(0, RunProcess(HostCommand() + "apply \"" + root + "photo.png\" \"" + reference +
                                    "\" --dir " + QuotedArgument(single), &applied));
        EXPECT_TRUE(page == PicturePixels(reference)) << name << " differs from a single apply";
        // Catches a run that paints the same month again under a new name, which the file count
        // alone would miss.
        EXPECT_TRUE(page != previous) << name << " equals the month before";
        previous = page;
    }
}

// The photos grow by eight pixels in width, from 100 to 188, so a page's width tells which photo
// it was made from. The sheet goes to the root and not to the output folder, so the count there
// stays at thirteen.
TEST_F(HostYear, TwelvePhotosAndBmpFormat)
{
    std::string command = HostCommand() + "year 1850";
    for (int i = 0; i < 12; i++) {
        char name[32];
        sprintf(name, "p%02d.bmp", i);
        ASSERT_TRUE(WriteSamplePhoto(root + name, 100 + 8 * i, 90));
        command += " \"" + root + name + "\"";
    }
    std::string output;
    ASSERT_EQ(0, RunProcess(command + " --format bmp --out " + QuotedArgument(out) + " --dir " + QuotedArgument(user) +
                                " --sheet " + QuotedArgument(root + "sheet.png"),
                            &output, 180000)) << output;
    EXPECT_EQ(PagesAndList, CountFiles(out));
    std::vector<BYTE> sheet = PicturePixels(root + "sheet.png");
    // The vector starts with a BITMAPINFOHEADER of 40 bytes; a shorter one would make the copy
    // below read past its end.
    ASSERT_GT(sheet.size(), 40u) << "no contact sheet";
    BITMAPINFOHEADER sheetHeader;
    memcpy(&sheetHeader, sheet.data(), sizeof sheetHeader);
    // Four columns of 320 with five gaps of 12 give 1340, and three rows of 240 with four gaps
    // give 768: twelve pages and no cover.
    EXPECT_EQ(4 * 320 + 5 * 12, sheetHeader.biWidth);
    EXPECT_EQ(3 * 240 + 4 * 12, sheetHeader.biHeight);
    std::vector<BYTE> december = PicturePixels(out + "1850-12.bmp");
    ASSERT_GT(december.size(), 40u);
    BITMAPINFOHEADER header;
    memcpy(&header, december.data(), sizeof header);
    EXPECT_EQ(100 + 8 * 11, header.biWidth) << "December takes the twelfth photo";
}

TEST_F(HostYear, BadInputsFailCleanly)
{
    WriteFileBytes(root + "broken.png", "not a picture", 13);
    // A plain file with this name makes it impossible to create the folder blocker\sub beneath it.
    WriteFileBytes(root + "blocker", "x", 1);
    std::string photo = " \"" + root + "photo.png\"";
    std::string out12 = " --out " + QuotedArgument(out) + " --dir " + QuotedArgument(user);
    // Two photos fail because a year takes either one photo or twelve.
    const struct { const char *label; std::string arguments; } cases[] = {
        {"missing photo", "year 2027 \"" + root + "nothing.png\"" + out12},
        {"unreadable photo", "year 2027 \"" + root + "broken.png\"" + out12},
        {"two photos", "year 2027" + photo + photo + out12},
        {"no photo", "year 2027" + out12},
        {"year too small", "year 99" + photo + out12},
        {"year too large", "year 2501" + photo + out12},
        {"year not a number", "year 20x7" + photo + out12},
        {"no output folder", "year 2027" + photo + " --dir " + QuotedArgument(user)},
        {"unwritable output", "year 2027" + photo + " --out " + QuotedArgument(root + "blocker\\sub") + " --dir " + QuotedArgument(user)},
        {"unknown format", "year 2027" + photo + " --format gif" + out12},
    };
    std::vector<unsigned char> before = ReadFileBytes(user + "kv_calen.dat");
    for (const auto &c : cases) {
        std::string output;
        int code = RunProcess(HostCommand() + c.arguments, &output);
        EXPECT_NE(0, code) << c.label;
        EXPECT_NE(std::string::npos, output.find("kvhost year: ")) << c.label << ": " << output;
        // The folder is not emptied between cases, so a file left by one of them also fails those
        // that follow.
        EXPECT_EQ(0, CountFiles(out)) << c.label;
        EXPECT_EQ(before, ReadFileBytes(user + "kv_calen.dat")) << c.label;
    }
}

// A folder in the way of the eighth page is found before any page is
// painted; the earlier run's pages stay as they were.
TEST_F(HostYear, FolderInTheWayKeepsTheEarlierPages)
{
    std::string output, command = HostCommand() + "year 2027 \"" + root + "photo.png\" --out " +
                                  QuotedArgument(out) + " --dir " + QuotedArgument(user);
    ASSERT_EQ(0, RunProcess(command, &output, 180000)) << output;
    ASSERT_TRUE(CreateDirectoryA((root + "keep").c_str(), NULL));
    // The real page moves out of the output folder and a folder takes its name, so the second run
    // meets an obstacle it cannot replace with a file.
    ASSERT_TRUE(MoveFileA((out + "2027-08.png").c_str(), (root + "keep\\2027-08.png").c_str()));
    ASSERT_TRUE(CreateDirectoryA((out + "2027-08.png").c_str(), NULL));
    // Listed after the swap, so the second run must leave exactly these names, the obstructing
    // folder among them.
    std::vector<std::string> names = ListFolder(out);
    std::vector<unsigned char> january = ReadFileBytes(out + "2027-01.png");
    // The first run's progress lines must not be left here, or the search for page 1/12 below
    // could find them.
    output.clear();
    EXPECT_EQ(2, RunProcess(command, &output, 180000)) << output;
    EXPECT_NE(std::string::npos, output.find("a folder is in the way of an output")) << output;
    EXPECT_EQ(std::string::npos, output.find("page  1/12")) << "found only after painting: " << output;
    EXPECT_EQ(january, ReadFileBytes(out + "2027-01.png")) << "the earlier January was replaced";
    EXPECT_EQ(names, ListFolder(out)) << output;
}

// Twelve photos are checked by their headers alone and each is decoded for
// its own page: a seventh photo whose pixels are cut off passes the check
// and fails at its page (the pages before it painted, some of them
// reported), and the run leaves nothing.
TEST_F(HostYear, EachPhotoIsDecodedAtItsPage)
{
    std::string command = HostCommand() + "year 2027";
    for (int i = 0; i < 12; i++) {
        char name[32];
        sprintf(name, "p%02d.bmp", i);
        ASSERT_TRUE(WriteSamplePhoto(root + name, 320, 240));
        command += " " + QuotedArgument(root + name);
    }
    std::vector<unsigned char> whole = ReadFileBytes(root + "p06.bmp");
    // Numbering starts at p00, so p06 is the seventh photo. The first half of a BMP keeps the
    // header with its size, which is why the check before painting accepts it.
    ASSERT_TRUE(WriteFileBytes(root + "p06.bmp", whole.data(), whole.size() / 2));
    std::string output;
    EXPECT_EQ(2, RunProcess(command + " --out " + QuotedArgument(out) + " --dir " + QuotedArgument(user), &output,
                            180000));
    EXPECT_NE(std::string::npos, output.find("cannot read the photo " + root + "p06.bmp: truncated")) << output;
    // The failing page must not be reported as done. Nothing is asked about the earlier pages'
    // lines.
    EXPECT_EQ(std::string::npos, output.find("page  7/12")) << output;
    EXPECT_FALSE(FileExists(out)) << "the folder the run made is taken back";
}

// The year's list is UTF-8 text, without a byte-order mark; a list an
// earlier kvhost wrote in UTF-16 still makes its pages the year's own, and
// the run that replaces them writes the list in UTF-8.
TEST_F(HostYear, YearListIsUtf8AndAnOldUtf16ListIsHonoured)
{
    std::string output, command = HostCommand() + "year --from 2027-09 \"" + root +
                                  "photo.png\" --out " + QuotedArgument(out) + " --dir " +
                                  QuotedArgument(user);
    ASSERT_EQ(0, RunProcess(command, &output, 180000)) << output;
    std::vector<unsigned char> list = ReadFileBytes(out + ".kvhost-year");
    std::string text(list.begin(), list.end());
    const std::string header = "kvhost year: the files written here\r\n";
    EXPECT_EQ(header, text.substr(0, header.size())) << "a list in UTF-8: " << text;
    EXPECT_EQ(std::string::npos, text.find('\0')) << "no UTF-16 bytes";
    EXPECT_NE(std::string::npos, text.find("2028-08.png")) << text;

    // The same list as the earlier kvhost wrote it.
    int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0);
    std::vector<wchar_t> utf16(wide);
    MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), utf16.data(), wide);
    ASSERT_TRUE(WriteFileBytes(out + ".kvhost-year", utf16.data(), utf16.size() * 2));
    output.clear();
    EXPECT_EQ(0, RunProcess(command, &output, 180000))
        << "the pages of a UTF-16 list are not the year's own: " << output;
    list = ReadFileBytes(out + ".kvhost-year");
    text.assign(list.begin(), list.end());
    EXPECT_EQ(header, text.substr(0, header.size())) << "rewritten in UTF-8: " << text;
    EXPECT_EQ(std::string::npos, text.find('\0')) << "rewritten in UTF-8";
    EXPECT_NE(std::string::npos, text.find("2027-09.png")) << text;
}
