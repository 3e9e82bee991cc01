// kvhost year of twelve different photos, decoded ahead of the painting:
// each month's page is its own photo's single application, a photo that
// cannot be read fails the run at its own month with the plain reason and
// leaves nothing, and an interrupt while photos are being decoded takes
// everything back.
#include "host/pictures/picture_formats.h"
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace {

std::string Q(const std::string &path) { return QuotedArgument(path); }

class HostYearPhotos : public testing::Test {
protected:
    std::string root, user, out;
    CalendarSettings record;
    std::vector<std::string> photos;
    void SetUp() override
    {
        SetDefaultSettings(&record);
        record.layout = 1;
        record.shadowOffset = 0;
        record.fontSize = 18;
        ASSERT_TRUE(MakeSettingsFolder("yearphotos", record, &root, &user));
        out = root + "out\\";
    }
    void TearDown() override { RemoveFolder(root); }
    // Twelve JPEG photos p00.jpg ... of sizes that grow from width x height.
    void MakePhotos(int width, int height)
    {
        for (int i = 0; i < 12; i++) {
            char name[32];
            sprintf(name, "p%02d.jpg", i);
            photos.push_back(root + name);
            ASSERT_TRUE(WriteTintedPhoto(photos.back(), width + 8 * i, height + 4 * i, ImageJpeg, i)) << name;
        }
    }
    std::string Year(const std::string &options = "")
    {
        std::string command = "year 2027";
        for (const std::string &photo : photos)
            command += " " + Q(photo);
        return command + " --out " + Q(out) + " --dir " + Q(user) + options;
    }
};

TEST_F(HostYearPhotos, EachPageIsItsPhotosSingleApplication)
{
    MakePhotos(200, 150);
    std::string output;
    ASSERT_EQ(0, RunHost(Year(), &output, 180000)) << output;
    std::string single = root + "single\\";
    CreateDirectoryA(single.c_str(), NULL);
    size_t last = 0;
    for (int month = 1; month <= 12; month++) {
        char name[32], line[64];
        sprintf(name, "2027-%02d.png", month);
        sprintf(line, "page %2d/12: ", month);
        size_t at = output.find(line);
        EXPECT_TRUE(at != std::string::npos && at >= last) << "page lines in order: " << output;
        last = at == std::string::npos ? last : at;
        CalendarSettings dated = record;
        dated.year = 2027;
        dated.month = month;
        ASSERT_TRUE(WriteFileBytes(single + "kv_calen.dat", &dated, sizeof dated));
        std::string reference = root + "reference.png", applied;
        ASSERT_EQ(0, RunHost("apply " + Q(photos[month - 1]) + " " + Q(reference) + " --dir " + Q(single), &applied))
            << applied;
        std::vector<BYTE> page = PicturePixels(out + name);
        ASSERT_FALSE(page.empty()) << name;
        EXPECT_TRUE(page == PicturePixels(reference)) << name << " is not its photo's single application";
    }
}

// The cover's photo is read by the readers before the months' ones and
// painted first, while they decode the months' photos: a whole one (large
// enough that its block goes back to the system once freed) gives the
// cover's line before the first page's; one cut in half fails the run
// there, before any page, with the plain reason and leaves nothing.
TEST_F(HostYearPhotos, TheCoversPhotoIsReadBeforeTheMonths)
{
    MakePhotos(320, 240);
    std::string cover = root + "cover.jpg";
    ASSERT_TRUE(WriteTintedPhoto(cover, 2400, 1800, ImageJpeg, 5));
    const struct { const char *label; bool cut; int exit; const char *says; } cases[] = {
        {"whole", false, 0, "cover: "},
        {"cut in half", true, 2, "kvhost year: cannot read the cover's photo "},
    };
    for (const auto &c : cases) {
        if (c.cut) {
            std::vector<unsigned char> whole = ReadFileBytes(cover);
            ASSERT_TRUE(WriteFileBytes(cover, whole.data(), whole.size() / 2)) << c.label;
        }
        RemoveFolder(out);
        std::vector<FileState> before = FolderState(root);
        std::string output;
        EXPECT_EQ(c.exit, RunHost(Year(" --cover " + Q(cover)), &output, 180000)) << c.label << ": " << output;
        size_t said = output.find(c.says), first = output.find("page  1/12");
        EXPECT_TRUE(said != std::string::npos && (c.cut ? first == std::string::npos : said < first))
            << c.label << ": expected \"" << c.says << "\" before any page's line, got " << output;
        if (c.cut) {
            EXPECT_TRUE(Contains(output, cover + ": truncated")) << output;
            EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label;
        } else {
            EXPECT_FALSE(PicturePixels(out + "cover.png").empty()) << c.label << ": no cover";
        }
    }
}

// The seventh and the eighth photos are cut in half (their headers whole,
// so that they pass the checks): the run fails at July with the seventh's
// reason, whichever of the two the readers met first, paints no July and
// takes back the folder it made.
TEST_F(HostYearPhotos, ABrokenPhotoFailsAtItsOwnMonth)
{
    MakePhotos(320, 240);
    for (int i = 6; i <= 7; i++) {
        std::vector<unsigned char> whole = ReadFileBytes(photos[i]);
        ASSERT_TRUE(WriteFileBytes(photos[i], whole.data(), whole.size() / 2));
    }
    std::vector<FileState> before = FolderState(root);
    std::string output;
    EXPECT_EQ(2, RunHost(Year(), &output, 180000));
    EXPECT_TRUE(Contains(output, "kvhost year: cannot read the photo " + photos[6] + ": truncated")) << output;
    EXPECT_FALSE(Contains(output, photos[7])) << "the eighth photo told before its month: " << output;
    EXPECT_FALSE(Contains(output, "page  7/12")) << output;
    EXPECT_FALSE(FileExists(out)) << "the folder the run made is taken back";
    EXPECT_EQ("", StateChanges(before, FolderState(root)));
}

// Interrupted at its first page, while the readers decode the photos after
// it: the run ends 130 and every file is as it was. December's photo is a
// large one, so the readers keep only two in hand and its decode, page and
// encoding come well after the first page's line, however many processors
// take the others at once.
TEST_F(HostYearPhotos, InterruptedWhilePhotosAreDecodedLeavesNothing)
{
    MakePhotos(2400, 1800);
    ASSERT_TRUE(WriteTintedPhoto(photos.back(), 8000, 6000, ImageJpeg, 11));
    std::string log = MakeTempFolder("yearphotos_log") + "year.txt", tmp = root + "tmp\\";
    CreateDirectoryA(tmp.c_str(), NULL);
    std::vector<FileState> before = FolderState(root);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(StartHostInGroup(Year(" --format jpg"), log, tmp, &process));
    std::string text;
    bool reached = false;
    for (DWORD start = GetTickCount(); !reached && GetTickCount() - start < 120000; Sleep(5)) {
        std::vector<unsigned char> bytes = ReadFileBytes(log);
        text.assign(bytes.begin(), bytes.end());
        reached = Contains(text, "page  1/12");
    }
    EXPECT_TRUE(reached) << "no first page: " << text;
    DWORD code = InterruptHostAndWait(&process);
    std::vector<unsigned char> bytes = ReadFileBytes(log);
    text.assign(bytes.begin(), bytes.end());
    EXPECT_EQ(130u, code) << text;
    EXPECT_FALSE(Contains(text, "page 12/12")) << "interrupted too late to count: " << text;
    EXPECT_EQ("", StateChanges(before, FolderState(root)));
    RemoveFolder(log.substr(0, log.rfind('\\') + 1));
}

}  // namespace
