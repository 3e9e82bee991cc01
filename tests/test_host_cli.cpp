// kvhost's command line as people use it: a mistake is refused with its
// message and exit 2 before any file is touched; no spelling of the input
// is taken as the output; the page options paint what a settings file made
// by hand paints; `settings` lists what the plug-in will use; an interrupted
// year leaves nothing behind; settings folders outside the code page work.
#include "host/cli/option_table.h"
#include "host/cli/version.h"
#include "host/commands/command_table.h"
#include "settings/settings.h"
#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/host_settings_folder.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string.h>

// Runs kvhost command lines against a throwaway folder tree and judges them by exit code, printed
// text, decoded pixels and what changed on disk. HostCli builds that tree for a test: a settings
// folder, a photo and an older page, which its tests extend with more folders and lists. Most
// tests walk a table of cases, take a FolderState snapshot once the inputs are in place and
// compare it again after a run, so files added later than the snapshot would count as changes.
// Page comparisons go through Applied, which returns pixels rather than file bytes. HostCliHelp
// needs no files and checks the help against the option and command tables themselves.
static std::string Q(const std::string &path) { return QuotedArgument(path); }

// output has a line that starts with line, followed by its end or a note.
static bool HasLine(const std::string &output, const std::string &line)
{
    // A hit in the middle of a line does not count, so the search goes on one character further
    // until a hit passes both tests or none is left.
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) {
        size_t end = at + line.size();
        // The text must begin the output or follow a line feed, and must be followed by a carriage
        // return, a space or the end. So "month: 2" is found in "month: 2 (this month" but not in
        // "month: 29". A bare line feed after the text is not taken as its end.
        if ((at == 0 || output[at - 1] == '\n') && (end == output.size() || output[end] == '\r' || output[end] == ' '))
            return true;
    }
    return false;
}

// Reads the bitmap header at the start of a decoded picture. A buffer too short to hold one, such
// as an empty one, gives a header of zeros, so a size comparison fails with 0 instead of reading
// past the buffer. The copy also avoids looking at bytes through a pointer that may not be
// aligned.
static BITMAPINFOHEADER HeaderOf(const std::vector<BYTE> &picture)
{
    BITMAPINFOHEADER header = {};
    if (picture.size() >= sizeof header)
        memcpy(&header, picture.data(), sizeof header);
    return header;
}

// Gives a test its own folder tree, made in SetUp and removed in TearDown, so that tests cannot
// see one another's pages or settings. Handles on files in the tree have to be closed before the
// test ends, since Windows does not delete a file that is held open without delete sharing.
class HostCli : public testing::Test {
protected:
    // root and user are folder paths that end in a backslash, so file names are appended directly.
    // user lies directly below root: one case reaches the photo as user + "..\\my holiday
    // photo.png".
    std::string root, user, photo, page;
    // The settings stored in the user folder. Tests copy it and edit the copy; a test that changes
    // record itself must write it again, because SetUp has already stored the earlier values.
    CalendarSettings record;
    void SetUp() override
    {
        // The defaults fill the fields that are not set below. The three values set afterwards are
        // ones the tests expect back in words and numbers, such as "April 1999", "month: 4" and
        // the font size 18 that an option repeats to change nothing.
        SetDefaultSettings(&record);
        record.fontSize = 18;
        record.year = 1999;
        record.month = 4;
        // A failed ASSERT in SetUp keeps the test's body from running, so the tests may take the
        // folders and both pictures as present.
        ASSERT_TRUE(MakeSettingsFolder("cli", record, &root, &user));
        // The spaces in the name mean that each command line naming the photo depends on Q;
        // without the quotes it would arrive as three arguments.
        photo = root + "my holiday photo.png";
        page = root + "page.png";
        // The 4:3 size is what the expected page sizes are worked out from, for example 100 × 75
        // for a long side of 100. Another size here changes the tables that name 320 × 240, and
        // the hint that speaks of the page's 240.
        ASSERT_TRUE(WriteSamplePhoto(photo, 320, 240));
        ASSERT_TRUE(WriteSamplePhoto(page, 64, 48));   // an earlier page, in the way
    }
    void TearDown() override { RemoveFolder(root); }
    static bool WriteSettings(const std::string &folder, const CalendarSettings &settings)
    {
        return WriteSettingsFolder(folder, settings);
    }
    // The page of `apply` on the photo with the settings folder and options.
    std::vector<BYTE> Applied(const std::string &folder, const std::string &options = "")
    {
        // options is joined on as it stands, so a non-empty value must begin with a space. The
        // output has the same name on each call; what survives is the returned pixels, not the
        // file.
        std::string out = root + "applied.png", output;
        // The page of an earlier call has to go first: if this run wrote nothing, the old file
        // would be read below and pass for the new page.
        DeleteFileA(out.c_str());
        int code = RunHost("apply " + Q(photo) + " " + Q(out) + " --dir " + Q(folder) + options, &output);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns one. After a failure the function still goes on
        // to read the page.
        EXPECT_EQ(0, code) << options << ": " << output;
        return PicturePixels(out);
    }
};

TEST_F(HostCli, MistakesAreRefusedAndTouchNothing)
{
    char shortName[MAX_PATH] = "";
    // The 8.3 name shares little with the long one as text, so comparing path strings would not
    // show that they are one file. On a volume that keeps no short names the call gives the long
    // name, and the case then repeats plain OUT = IN.
    GetShortPathNameA(photo.c_str(), shortName, MAX_PATH);
    std::string slashed = photo;
    for (char &c : slashed)
        if (c == '\\')
            c = '/';
    std::string upper = photo;
    CharUpperA(&upper[0]);
    CreateDirectoryA((root + "album").c_str(), NULL);
    // `year 2027` calls its January page 2027-01.png, so a photo of that name in the output folder
    // is one that a page would land on. The command line never names that output file; the clash
    // shows only once the page names are worked out.
    ASSERT_TRUE(CopyFileA(photo.c_str(), (root + "album\\2027-01.png").c_str(), FALSE));
    // A hard link is a second directory entry for the same file. Neither its path nor its full
    // form leads back to the photo's name, so only the identity of the file itself can tell that
    // they are the same. The volume must support hard links, or the test stops here.
    ASSERT_TRUE(CreateHardLinkA((root + "link.png").c_str(), photo.c_str(), NULL));

    // P, O and D each carry their own leading space so that they can be joined in any order, or
    // left out to make an argument missing.
    const std::string P = " " + Q(photo), O = " " + Q(page), D = " --dir " + Q(user);
    // These two lines are complete and valid, so a case that appends one option to them is refused
    // for that option alone.
    const std::string apply = "apply" + P + O + D, year = "year 2027" + P + " --out " + Q(root + "pages") + D;
    // Range cases sit just outside the limit: 101 for a font size up to 100, 129 for a shadow up
    // to 128, 256 for a colour part up to 255. `--margin -1` also shows that a value beginning
    // with a dash is read as the option's value. The help cases at the top expect 0 and must leave
    // the folder alone as well.
    const struct {
        const char *label;
        std::string arguments;
        int want;
        // A piece of the message, looked for anywhere in the output, so the wording around it may
        // change without touching the table.
        const char *message;
    } cases[] = {
        {"no arguments: help", "", 0, "kvhost apply IN OUT"},
        {"--help", "--help", 0, "Examples:"},
        {"-h", "-h", 0, "Page options"},
        {"/?", "/?", 0, "kvhost year YEAR PHOTO"},
        {"apply --help", "apply" + P + " --help", 0, "usage: kvhost apply IN OUT"},
        {"output forgotten", "apply" + P + D, 2, "give IN and OUT (or --sample OUT)"},
        {"nothing to apply", "apply" + D, 2, "an argument is missing"},
        {"sample and two", "apply --sample" + P + O, 2, "with --sample give only OUT"},
        {"unknown command", "paint" + P, 2, "unknown command paint"},
        {"unknown option", apply + " --colour red", 2, "unknown option --colour"},
        {"option of year", apply + " --out x", 2, "--out is not an option of apply"},
        {"value missing", apply + " --month", 2, "--month needs a value"},
        {"font size", apply + " --font-size 101", 2, "fontSize is a whole number from 2 to 100"},
        {"month", apply + " --month 13", 2, "month is a whole number from 1 to 12"},
        {"month no number", apply + " --month 2x", 2, "month is a whole number from 1 to 12"},
        {"year", apply + " --year 99", 2, "year is a whole number from 100 to 2500"},
        {"margin", apply + " --margin -1", 2, "margin is a whole number from 0 to 100"},
        {"shadow", apply + " --shadow 129", 2, "shadowOffset from 0 to 128"},
        {"shadow blur", apply + " --shadow 2,11", 2, "shadowBlur from 0 to 10"},
        {"two numbers for a colour", apply + " --line-colour 1,2", 2, "give R,G,B, each from 0 to 255"},
        {"colour past 255", apply + " --shadow-colour 0,0,256", 2, "give R,G,B"},
        {"layout", apply + " --layout 2", 2, "give one of 0, 1"},
        {"language", apply + " --language fr", 2, "give one of en, kanji"},
        {"lines", apply + " --lines x", 2, "give one of h, v, hv"},
        {"numbers", apply + " --numbers left", 2, "give one of centred"},
        {"first day", apply + " --first-day 7", 2, "0 (Sunday) to 6"},
        {"holiday list missing", apply + " --holidays jp,none.txt", 2, "no holiday list none.txt"},
        {"note list missing", apply + " --notes none.txt", 2, "--notes: no note list none.txt"},
        {"unknown locale", apply + " --locale xx-QQQ", 2, "not a locale the system knows"},
        {"locale outside ASCII", apply + " --locale fr-FR\xC3\xA9", 2, "not a locale the system knows"},
        {"note colour", apply + " --note-colour 1,2,300", 2, "give R,G,B"},
        {"face too long", apply + " --font " + std::string(32, 'F'), 2, "1 to 31 bytes"},
        {"fit", apply + " --fit 0x100", 2, "WIDTHxHEIGHT"},
        {"long side", apply + " --long-side big", 2, "the long side"},
        {"quality", apply + " --quality 0", 2, "from 1 to 100"},
        {"format", apply + " --format gif", 2, "give one of bmp, png, jpg/jpeg"},
        {"out extension", "apply" + P + " " + Q(root + "page.gif") + D, 2,
         "name the format by the extension (bmp, png, jpg/jpeg)"},
        {"format against extension", apply + " --format jpg", 2, "another format"},
        {"out in no folder", "apply" + P + " " + Q(root + "nowhere\\page.png") + D, 2, "no such folder"},
        {"out is a folder", "apply" + P + " " + Q(user) + D, 2, "is a folder"},
        {"no settings folder", "apply" + P + O + " --dir " + Q(root + "nowhere"), 2,
         "no such settings folder"},
        {"OUT = IN", "apply" + P + P, 2, "is an input"},
        {"OUT = IN in capitals", "apply" + P + " " + Q(upper), 2, "is an input"},
        {"OUT = IN through .\\", "apply" + P + " " + Q(root + ".\\my holiday photo.png"), 2, "is an input"},
        {"OUT = IN through ..", "apply" + P + " " + Q(user + "..\\my holiday photo.png"), 2, "is an input"},
        {"OUT = IN with slashes", "apply" + P + " " + Q(slashed), 2, "is an input"},
        {"OUT = IN by short name", "apply" + P + " " + Q(shortName), 2, "is an input"},
        {"OUT = IN by another link", "apply" + P + " " + Q(root + "link.png"), 2, "is an input"},
        {"year: month", year + " --month 2", 2, "not an option of year"},
        {"year: sheet extension", year + " --sheet " + Q(root + "sheet.gif"), 2, "name the format"},
        {"year: sheet in no folder", year + " --sheet " + Q(root + "nowhere\\sheet.png"), 2, "no such folder"},
        {"year: sheet on the photo", year + " --sheet" + P, 2, "is an input"},
        {"year: page on the photo",
         "year 2027 " + Q(root + "album\\2027-01.png") + " --out " + Q(root + "album") + D, 2,
         "a page would overwrite the photo"},
        {"year: no settings folder", "year 2027" + P + " --out " + Q(root + "pages") + " --dir " + Q(root + "nowhere"),
         2, "no such settings folder"},
        {"settings: no folder", "settings --dir " + Q(root + "nowhere"), 2, "no such settings folder"},
        {"sample extension", "sample " + Q(root + "sample.gif"), 2, "name the format"},
    };
    // Taken after the album and the link are made, so they belong to the starting state. It is not
    // renewed between cases: a file written by one case is reported for that case and for those
    // after it.
    std::vector<FileState> before = FolderState(root);
    for (const auto &c : cases) {
        std::string output;
        // EXPECT lets the remaining cases run after a failure, and the label tells which line of
        // the table it was.
        EXPECT_EQ(c.want, RunHost(c.arguments, &output)) << c.label << ": " << output;
        EXPECT_NE(std::string::npos, output.find(c.message)) << c.label << ": " << output;
        EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label;
    }
}

// A mistake anywhere on the line is found before any file is read: with
// the photo held open against every reader, the mistake is what is said,
// never that the photo cannot be read (which the same line without the
// mistake says).
TEST_F(HostCli, ArgumentsAreCheckedBeforeAnyFileIsRead)
{
    // A share mode of 0 makes other attempts to open the photo for reading fail until the handle
    // is closed. That turns "was the file read yet?" into something visible in the message.
    HANDLE held = CreateFileA(photo.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const std::string P = " " + Q(photo), O = " " + Q(page), D = " --dir " + Q(user);
    const std::string apply = "apply" + P + O + D, year = "year 2027" + P + " --out " + Q(root + "pages") + D;
    // The first two cases are the control: the lines without a mistake must say "cannot read". If
    // they did not, the lock would not be working and the other cases would prove nothing about
    // the order of the checks.
    const struct {
        const char *label;
        std::string arguments;
        int want;
        const char *message;
    } cases[] = {
        {"apply as it is", apply, 2, "cannot read"},
        {"year as it is", year, 2, "cannot read"},
        {"a month out of range after IN and OUT", apply + " --month 13", 2, "month is a whole number"},
        {"a layout before IN", "apply --layout 5" + P + O + D, 2, "give one of 0, 1"},
        {"an unknown option at the end", apply + " --colour red", 2, "unknown option --colour"},
        {"a quality out of range", apply + " --quality 101", 2, "from 1 to 100"},
        {"year: lines", year + " --lines x", 2, "give one of h, v, hv"},
        {"year: its YEAR", "year 99999" + P + " --out " + Q(root + "pages") + D, 2, "the year must be a number"},
        {"year: two photos", "year 2027" + P + P + " --out " + Q(root + "pages") + D, 2,
         "give one photo for every month or twelve"},
        {"year: thirteen photos", "year 2027" + P + P + P + P + P + P + P + P + P + P + P + P + P +
         " --out " + Q(root + "pages") + D, 2, "give one photo for every month or twelve, one per month (13 given)"},
        {"year: YEAR beside --from", year + " --from 2027-09", 2, "--from replaces YEAR"},
        {"a value after = out of range", apply + " --month=13", 2, "--month 13: month is a whole number"},
        {"a mistyped option", apply + " --mont 2", 2, "unknown option --mont; did you mean --month?"},
    };
    std::vector<FileState> before = FolderState(root);
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(c.want, RunHost(c.arguments, &output)) << c.label << ": " << output;
        EXPECT_NE(std::string::npos, output.find(c.message)) << c.label << ": " << output;
        // The pointers may differ for equal texts, so the control cases are told apart by strcmp.
        // For the others the absence of "cannot read" matters as much as the expected message,
        // since both could be printed by one run.
        if (strcmp(c.message, "cannot read") != 0) {
            EXPECT_EQ(std::string::npos, output.find("cannot read")) << c.label << ": " << output;
        }
        EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label;
    }
    // The loop uses EXPECT only, so a failed case still reaches this line. With the handle left
    // open, TearDown could not delete the photo.
    CloseHandle(held);
}

TEST_F(HostCli, PageOptionsPaintAsSettingsMadeByHand)
{
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // that captured a local variable would not convert to it.
    typedef void (*Edit)(CalendarSettings *);
    static const Edit none = [](CalendarSettings *) {};
    // The hand-made settings: the record edited, and a kv_calen.ini when the
    // options are the calendar's extensions (ini null: no such file).
    const struct {
        const char *label;
        // Begins with a space, as Applied needs. Options may repeat or undo one another, and the
        // last one counts: `--holiday-names` followed later by `--no-holiday-names` must paint
        // like HolidayNames=0.
        const char *options;
        Edit edit;
        // Cases that leave this member out get a null pointer, as C++ fills the missing members of
        // a braced list with zeros.
        const char *ini;
    } cases[] = {
        {"layout and month", " --layout 1 --month 2", [](CalendarSettings *s) { s->layout = 1; s->month = 2; }},
        {"date and kanji", " --year 2027 --month 12 --language kanji",
         [](CalendarSettings *s) { s->year = 2027; s->month = 12; s->language = 1; }},
        {"lettering", " --font-size 30 --bold --no-italic --shadow 3,1 --shadow-colour 200,0,0",
         [](CalendarSettings *s) {
             s->fontSize = 30; s->bold = 1; s->italic = 0; s->shadowOffset = 3; s->shadowBlur = 1;
             s->shadowRed = 200; s->shadowGreen = 0; s->shadowBlue = 0;
         }},
        {"grid", " --lines hv --line-colour 255,0,0 --margin 30 --numbers corner",
         [](CalendarSettings *s) {
             s->horizontalLines = 1; s->verticalLines = 1; s->lineRed = 255; s->lineGreen = 0;
             s->lineBlue = 0; s->margin = 30; s->numberPosition = 1;
         }},
        {"face", " --font \"DejaVu Sans\" --lines none",
         [](CalendarSettings *s) {
             memset(s->faceName, 0, sizeof s->faceName);
             strcpy(s->faceName, "DejaVu Sans");
             s->horizontalLines = 0; s->verticalLines = 0;
         }},
        {"Golden Week from Monday", " --year 2027 --month 5 --first-day 1 --holidays jp --saturday-colour 0,0,255 --title-year",
         [](CalendarSettings *s) { s->year = 2027; s->month = 5; },
         "[Calendar]\r\nFirstDay=1\r\nHolidays=jp\r\nSaturdayColour=0,0,255\r\nTitleYear=1\r\n"},
        {"inks and size", " --holiday-colour 0,128,0 --sunday-colour 0,0,200 --holidays jp --auto-size", none,
         "[Calendar]\r\nHolidayColour=0,128,0\r\nSundayColour=0,0,200\r\nHolidays=jp\r\nAutoSize=1\r\n"},
        {"one's own days", " --locale de-DE --week-numbers --holiday-names --holidays jp --note-colour 0,99,0 --no-holiday-names",
         none,
         "[Calendar]\r\nLocale=de-DE\r\nWeekNumbers=1\r\nHolidays=jp\r\nNoteColour=0,99,0\r\nHolidayNames=0\r\n"},
    };
    // The page without options is the yardstick for the check that an option had an effect.
    std::vector<BYTE> plain = Applied(user);
    // Two pages that could not be read would be two empty vectors and compare equal, so the test
    // goes no further without a real page.
    ASSERT_FALSE(plain.empty());
    std::vector<FileState> before = FolderState(user);
    for (const auto &c : cases) {
        std::vector<BYTE> chosen = Applied(user, c.options);
        // A fresh copy for each case, so that the edits of one case do not carry over into the
        // next.
        CalendarSettings edited = record;
        c.edit(&edited);
        ASSERT_TRUE(WriteSettings(root + "hand\\", edited));
        std::string handIni = root + "hand\\kv_calen.ini";
        // The hand folder serves all the cases in turn. Deleting the ini keeps the keys of an
        // earlier case out of a case that has none, whatever order the table is in.
        DeleteFileA(handIni.c_str());
        if (c.ini) {
            ASSERT_TRUE(WriteFileBytes(handIni, c.ini, strlen(c.ini)));
        }
        // The options went in on the left, the edited files on the right, and the pixels must
        // agree exactly. Comparing pixels and not files leaves out differences in how the picture
        // was packed.
        EXPECT_TRUE(chosen == Applied(root + "hand\\")) << c.label << ": differs from the hand-made settings";
        // Without this, a case whose option and hand-made setting were both ignored would pass, as
        // both pages would simply be the plain one.
        EXPECT_TRUE(chosen != plain) << c.label << ": the options changed nothing";
        // The options apply to the one run; the user's own folder must not take them over.
        EXPECT_EQ("", StateChanges(before, FolderState(user))) << c.label;
    }
}

TEST_F(HostCli, SettingsListAndPrivateCopy)
{
    std::string odd = root + "odd\\";
    CalendarSettings stored = record;
    // 500 lies above the range of 2 to 100. The listing must show the stored number and the one
    // used, "fontSize: 500 (out of 2-100: used as 100)". Layout 2 is likewise a value that
    // `--layout` refuses but a stored record can hold.
    stored.fontSize = 500;
    stored.layout = 2;
    ASSERT_TRUE(WriteSettings(odd, stored));
    const char ini[] = "[Calendar]\r\nHolidays=de.txt, jp\r\nFirstDay=3\r\n";
    // sizeof counts the string's closing zero byte, and the - 1 keeps that byte out of the file.
    ASSERT_TRUE(WriteFileBytes(odd + "kv_calen.ini", ini, sizeof ini - 1));
    ASSERT_TRUE(WriteFileBytes(odd + "de.txt", "12-26\r\n", 7));
    // The length is counted by hand: 20 + 12 + 8 = 40 bytes, so it has to change with the text.
    // The first two lines are notes and the third has no date, which gives "2 notes read, 1 line
    // skipped".
    ASSERT_TRUE(WriteFileBytes(odd + "notes.txt", "07-04 *1950 Grandma\n12-25 Party\nno date\n", 40));
    // What the plug-in ignores: a face without its end, keys it cannot
    // parse, list lines that are not dates.
    std::string more = odd + "more\\";
    CalendarSettings endless = record;
    // Fills the whole field and leaves no terminating zero. The listing is expected to stop at 31
    // letters instead of running on into the next field.
    memset(endless.faceName, 'F', sizeof endless.faceName);
    ASSERT_TRUE(WriteSettings(more, endless));
    const char moreIni[] = "[Calendar]\r\nFirstDay=Monday\r\nSaturdayColour=#0000ff\r\nHolidays=bad.txt,gone.txt\r\n";
    ASSERT_TRUE(WriteFileBytes(more + "kv_calen.ini", moreIni, sizeof moreIni - 1));
    // Five lines, of which one is a date. The second lacks its leading zeros and the third uses
    // slashes, so these are the "2 lines skipped"; the comment line and the empty line are not
    // counted as skipped.
    const char bad[] = "2027-07-04 Independence Day\r\n2027-7-5\r\n2027/07/06\r\n# a note\r\n\r\n";
    ASSERT_TRUE(WriteFileBytes(more + "bad.txt", bad, sizeof bad - 1));
    const std::string tmp = root + "tmp\\";
    // Left empty on purpose of the "no file" case: with no kv_calen.dat in it, the listing has to
    // give the defaults, 24 for the font size and 12 for the margin, and not record's 18.
    CreateDirectoryA(tmp.c_str(), NULL);
    const std::string D = " --dir " + Q(odd);
    const struct {
        const char *label;
        std::string arguments;
        // Lines that must be present, in no particular order; the listing may hold others. The two
        // leading spaces of a line about a list or a locale are part of what is compared.
        std::vector<std::string> lines;
    } cases[] = {
        {"as stored", "settings" + D,
         {"file: kv_calen.dat, 332 bytes", "year: 1999", "month: 4", "fontSize: 500 (out of 2-100: used as 100)",
          "layout: 2", "italic: 1", "kv_calen.ini FirstDay: 3", "kv_calen.ini Holidays: de.txt, jp"}},
        {"with options", "settings" + D + " --first-day 1 --auto-size --title-year --saturday-colour 0,0,255 --month 9",
         {"month: 9", "fontSize: 500", "kv_calen.ini FirstDay: 1", "kv_calen.ini Holidays: de.txt,jp",
          "kv_calen.ini AutoSize: 1", "kv_calen.ini TitleYear: 1", "kv_calen.ini SaturdayColour: 0,0,255"}},
        {"holidays given", "settings" + D + " --holidays \"jp, de.txt\" --holiday-colour 0,128,0 --sunday-colour 9,9,9",
         {"kv_calen.ini Holidays: jp,de.txt", "kv_calen.ini HolidayColour: 0,128,0",
          "kv_calen.ini SundayColour: 9,9,9", "kv_calen.ini FirstDay: 3"}},
        {"one's own days", "settings" + D + " --locale ko-KR --notes notes.txt --week-numbers",
         {"kv_calen.ini Locale: ko-KR", "  the month's and weekdays' names from the system's locale ko-KR",
          "kv_calen.ini Notes: notes.txt", "  notes.txt: 2 notes read, 1 line skipped (no date or no text)",
          "kv_calen.ini WeekNumbers: 1"}},
        {"no file", "settings --dir " + Q(tmp), {"file: none, the defaults", "fontSize: 24", "margin: 12"}},   // the date: NewUserPaintsThisMonth
        {"what the plug-in ignores", "settings --dir " + Q(more),
         {"faceName: " + std::string(31, 'F'), "kv_calen.ini FirstDay: Monday (ignored: not a number 0\u20136)",
          "kv_calen.ini SaturdayColour: #0000ff (ignored: give R,G,B, each 0\u2013255)",
          "kv_calen.ini Holidays: bad.txt,gone.txt", "  bad.txt: 1 date read, 2 lines skipped (not a date)",
          "  gone.txt: cannot be read: no holidays from it"}},
        {"a face not installed", "settings --dir " + Q(more) + " --font NoSuchFace",
         {"kvhost: warning: --font NoSuchFace: no such TrueType face here; the lettering is in",
          "faceName: NoSuchFace (not installed: the lettering is in"}},
    };
    std::vector<FileState> before = FolderState(odd);
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHost(c.arguments, &output)) << c.label << ": " << output;
        // HasLine wants the text to end where the line or a note begins. The second test accepts a
        // line that merely starts with the text, whatever follows, so a case can give just the
        // opening of a long line. It needs a line feed before it and so does not match the first
        // line of the output.
        for (const std::string &line : c.lines)
            EXPECT_TRUE(HasLine(output, line) || output.find("\n" + line) != std::string::npos)
                << c.label << ": no line \"" << line << "\" in\n" << output;
        EXPECT_EQ("", StateChanges(before, FolderState(odd))) << c.label;
    }
}

TEST_F(HostCli, PageSizeAndFormat)
{
    // The photo is 320 × 240. A box of 160 × 160 halves it to 160 × 120; a long side of 100 gives
    // 240 * 100 / 320 = 75 for the height; a box of 1000 × 1000 leaves the size alone.
    const struct {
        const char *label;
        const char *out;
        const char *options;
        int width, height;
        bool jpeg;
    } cases[] = {
        {"fit", "fit.png", " --fit 160x160", 160, 120, false},
        {"long side", "long.bmp", " --long-side 100", 100, 75, false},
        {"fit never enlarges", "big.png", " --fit 1000x1000", 320, 240, false},
        {"jpeg by the name", "page.jpg", "", 320, 240, true},
        {"jpeg by --format", "page.jpeg", " --format jpg --quality 50", 320, 240, true},
    };
    for (const auto &c : cases) {
        std::string out = root + c.out, output;
        EXPECT_EQ(0, RunHost("apply " + Q(photo) + " " + Q(out) + " --dir " + Q(user) + c.options, &output))
            << c.label << ": " << output;
        // The size is taken from the decoded output file and not from what the command prints.
        // biHeight is compared with its sign, so the decoded picture is expected bottom-up.
        BITMAPINFOHEADER header = HeaderOf(PicturePixels(out));
        EXPECT_EQ(c.width, header.biWidth) << c.label;
        EXPECT_EQ(c.height, header.biHeight) << c.label;
        // The raw bytes tell the format, which the extension alone would not prove. A JPEG file
        // starts with FF D8, and the cases for png and bmp must not. The length is tested first so
        // that the two bytes exist.
        std::vector<unsigned char> bytes = ReadFileBytes(out);
        EXPECT_EQ(c.jpeg, bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) << c.label;
    }
}

// After `result: N`, one line says what the page is, with the output's name
// as given; lettering too small for the page gets a hint.
TEST_F(HostCli, ApplySaysWhatItPainted)
{
    const std::string out = root + "out\\";
    CreateDirectoryA(out.c_str(), NULL);
    // The full path is kept because the output must repeat it as it was given: the expected line
    // is this string followed directly by ": April 1999" and so on.
    const std::string said = out + "said.png";
    const struct {
        const char *label;
        std::string options;
        std::string line;
        bool hint;
    } cases[] = {
        {"from the settings", "", ": April 1999, picture on top, 320 \u00d7 240 (month from the settings; --year/--month choose)", false},
        {"month and layout chosen", " --month 2 --layout 1", ": February 1999, semi-transparent, 320 \u00d7 240 (--month)", false},
        {"year and month chosen", " --year 2027 --month 12", ": December 2027, picture on top, 320 \u00d7 240 (--year, --month)", false},
        {"fitted", " --long-side 100", ": April 1999, picture on top, 100 \u00d7 75 (month from the settings; --year/--month choose)", false},
        {"tiny lettering", " --font-size 2", ": April 1999", true},
        {"tiny lettering sized", " --font-size 2 --auto-size", ": April 1999", false},
    };
    std::vector<FileState> before = FolderState(user);
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHost("apply " + Q(photo) + " " + Q(said) + " --dir " + Q(user) + c.options, &output)) << c.label;
        EXPECT_TRUE(HasLine(output, "result: 1")) << c.label << ": " << output;
        EXPECT_NE(std::string::npos, output.find("\n" + said + c.line)) << c.label << ": " << output;
        // A lettering of 2 pixels is under 1 % of a 240 pixel page, which is 2.4, while the stored
        // 18 is well above it. The comparison works both ways, so a hint in a case that expects
        // none fails too; `--auto-size` with the same small size is such a case.
        EXPECT_EQ(c.hint, output.find("hint: the lettering is 2 pixels high, under 1 % of the page's 240; "
                                      "--auto-size sizes it to the page") != std::string::npos)
            << c.label << ": " << output;
        EXPECT_EQ("", StateChanges(before, FolderState(user))) << c.label;
    }
}

// Notes that find no room in their cells are counted in a hint, by page
// for apply and over the pages for year; AutoSize makes room for them.
TEST_F(HostCli, NotesWithoutRoomGetAHint)
{
    // Two notes fall in April, one in May and none in June. That gives the plural and the singular
    // wording for apply, silence for June, and for the year 3 notes on 2 pages.
    const char notes[] = "04-01 Dentist\n04-02 *1950 Grandma\n05-03 Swim\n";
    ASSERT_TRUE(WriteFileBytes(user + "notes.txt", notes, sizeof notes - 1));
    const std::string said = root + "room.png", pages = root + "room-year";
    const std::string tail = "; --auto-size, a smaller --font-size or a larger picture makes room";
    const struct {
        const char *label;
        std::string command;
        std::string hint;   // empty: none
    } cases[] = {
        {"apply", "apply " + Q(photo) + " " + Q(said) + " --month 4 --notes notes.txt",
         "hint: 2 notes and holiday names of the month have no room in their cells" + tail},
        {"apply, one", "apply " + Q(photo) + " " + Q(said) + " --month 5 --notes notes.txt",
         "hint: 1 note or holiday name of the month has no room in their cells" + tail},
        {"apply, AutoSize", "apply " + Q(photo) + " " + Q(said) + " --month 4 --notes notes.txt --auto-size", ""},
        {"apply, no notes that month", "apply " + Q(photo) + " " + Q(said) + " --month 6 --notes notes.txt", ""},
        {"year", "year 2027 " + Q(photo) + " --out " + Q(pages) + " --notes notes.txt --overwrite",
         "hint: 3 notes and holiday names on 2 pages have no room in their cells" + tail},
    };
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHost(c.command + " --dir " + Q(user), &output)) << c.label << ": " << output;
        // An empty hint rules out hints of any kind, not just the one about room, so a hint of
        // another sort would also fail these cases.
        if (c.hint.empty())
            EXPECT_EQ(std::string::npos, output.find("hint:")) << c.label << ": " << output;
        else
            EXPECT_TRUE(HasLine(output, c.hint)) << c.label << ": " << output;
    }
}

// The no-room hint names only what would make room on that page: AutoSize
// and a smaller font while the font has a fixed size (given, stored or
// AutoSize turned off), a larger picture, or on paper a larger sheet and
// more pixels per inch (unless at the most).
TEST_F(HostCli, TheNoRoomHintNamesWhatHelps)
{
    // Five long notes on one day. They are too much for a cell even with AutoSize, so each case
    // gets the hint and the table can look at its wording alone.
    const char crowded[] = "04-01 Dentist appointment at the clinic downtown\n"
                           "04-01 Lunch with the whole family at grandma's house\n"
                           "04-01 Call the plumber about the kitchen sink leak\n"
                           "04-01 Pick up the dry cleaning before six\n"
                           "04-01 Yoga class in the evening at the hall\n";
    const std::string sized = root + "sized\\";
    const char ini[] = "[Calendar]\r\nAutoSize=1\r\n";
    ASSERT_TRUE(WriteSettings(sized, record));
    ASSERT_TRUE(WriteFileBytes(sized + "kv_calen.ini", ini, sizeof ini - 1));
    // `--notes crowded.txt` is a bare name that belongs to the settings folder of the run, so both
    // folders need their own copy.
    for (const std::string &folder : {user, sized})
        ASSERT_TRUE(WriteFileBytes(folder + "crowded.txt", crowded, sizeof crowded - 1));
    const std::string out = root + "crowded.png", pages = root + "crowded-year";
    const std::string apply = "apply " + Q(photo) + " " + Q(out) + " --month 4 --notes crowded.txt";
    // The expected remedies follow from what is still free to change. `--auto-size` in force
    // removes both font remedies; `--paper` replaces "a larger picture" by the sheet and the dpi.
    // 60x40mm at 50 dpi is about 118 by 79 dots, a very small page. At 1200 dpi the hint must no
    // longer offer a higher one.
    const struct {
        const char *label;
        std::string command;
        // A reference to the local strings user or sized, which outlive the table. AutoSize comes
        // from the folder here, so the folder is part of the case.
        const std::string &folder;
        const char *tail;
    } cases[] = {
        {"stored font size", apply, user, "--auto-size, a smaller --font-size or a larger picture makes room"},
        {"a font size given", apply + " --font-size 30", user,
         "--auto-size, a smaller --font-size or a larger picture makes room"},
        {"--auto-size", apply + " --auto-size", user, "a larger picture makes room"},
        {"AutoSize stored", apply, sized, "a larger picture makes room"},
        {"AutoSize stored, turned off", apply + " --no-auto-size", sized,
         "--auto-size, a smaller --font-size or a larger picture makes room"},
        {"paper", apply + " --paper 60x40mm --dpi 50", user, "a larger --paper or a higher --dpi makes room"},
        {"paper and a font size", apply + " --paper 60x40mm --dpi 50 --font-size 20", user,
         "--auto-size, a smaller --font-size, a larger --paper or a higher --dpi makes room"},
        {"paper at the most dots", apply + " --paper 10x10mm --dpi 1200", user, "a larger --paper makes room"},
        {"year on paper", "year 2027 " + Q(photo) + " --out " + Q(pages) + " --notes crowded.txt --paper 60x40mm --dpi 50",
         user, "a larger --paper or a higher --dpi makes room"},
    };
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHost(c.command + " --dir " + Q(c.folder), &output)) << c.label << ": " << output;
        size_t at = output.find("no room in their cells; ");
        // This one stops the test, because the next line calculates with the position and would
        // take a meaningless one if nothing was found.
        ASSERT_NE(std::string::npos, at) << c.label << ": " << output;
        // 24 is the length of "no room in their cells; ", so the text begins right after it and
        // runs to the end of the line. If no line end follows, substr takes what is left of the
        // output.
        std::string line = output.substr(at + 24, output.find_first_of("\r\n", at) - at - 24);
        // Compared as a whole and not searched for, so a remedy too many fails just as one too few
        // does.
        EXPECT_EQ(line, c.tail) << c.label;
    }
}

// Eight holiday lists in a settings folder of 158 characters: their full
// names would pass the 1,023 bytes the plug-in takes, so they are handed
// over under short names and paint as from a short folder; a Holidays value
// that stays too long even so is refused by name.
TEST_F(HostCli, HolidayListsFromALongFolder)
{
    std::string deep = root;
    // Adds folders of up to 60 letters and a backslash until the length is exactly 158. From a
    // root of 40 characters, for example: 60 + 1 makes 101, then 158 - 101 - 1 = 56 letters and a
    // backslash make 158. The root itself must be shorter than that, which the next check
    // confirms.
    while (deep.size() < 158)
        deep += std::string(std::min<size_t>(60, 158 - deep.size() - 1), 'd') + "\\";
    ASSERT_EQ(158u, deep.size());
    const std::string folders[] = {user, deep};
    std::string names, many;
    // In the deep folder a full name is 158 + 9 = 167 bytes. Eight of them with seven commas come
    // to 1,343, past the limit of 1,023, while the bare names joined are far below it.
    for (int i = 1; i <= 8; i++)
        names += (i > 1 ? "," : "") + std::string("list") + std::to_string(i) + ".txt";
    // Seventy names of 39 or 40 bytes with their commas make 2,859 bytes, too many before any
    // folder is put in front of them.
    for (int i = 0; i < 70; i++)
        many += (i ? "," : "") + std::string("a-list-with-a-name-of-some-length-") + std::to_string(i) + ".txt";
    // Holds the pages in the order of folders: first the short user folder, then the deep one.
    std::vector<std::vector<BYTE>> pages;
    for (const std::string &folder : folders) {
        // CreateDirectoryA makes one level at a time, so the path is walked from the root and cut
        // at each backslash in turn. The closing backslash brings the loop to its end. For the
        // user folder the call fails because the folder exists, which does no harm.
        for (size_t at = root.size(); at < folder.size(); at = folder.find('\\', at) + 1)
            CreateDirectoryA(folder.substr(0, folder.find('\\', at)).c_str(), NULL);
        ASSERT_TRUE(WriteSettings(folder, record));
        std::string ini = "[Calendar]\r\nHolidays=" + names + "\r\n";
        ASSERT_TRUE(WriteFileBytes(folder + "kv_calen.ini", ini.data(), ini.size()));
        for (int i = 1; i <= 8; i++) {
            // One day from each list, 1 to 8 April 1999, in the month that record shows. A list
            // lost on the way would leave its own day unmarked and so make the two pages differ.
            std::string date = "1999-04-0" + std::to_string(i) + "\r\n";
            ASSERT_TRUE(WriteFileBytes(folder + "list" + std::to_string(i) + ".txt", date.data(), date.size()));
        }
        // The files exist, though empty, so that the refusal must be about the length of the list
        // and not about a holiday list that is missing.
        for (int i = 0; i < 70; i++)
            ASSERT_TRUE(WriteFileBytes(folder + "a-list-with-a-name-of-some-length-" + std::to_string(i) + ".txt", "", 0));
        std::vector<FileState> before = FolderState(folder);
        pages.push_back(Applied(folder, " --layout 0"));
        std::string output;
        EXPECT_EQ(2, RunHost("apply " + Q(photo) + " " + Q(root + "many.png") + " --dir " + Q(folder) +
                                 " --holidays " + Q(many), &output)) << output;
        EXPECT_NE(std::string::npos, output.find("--holidays: the holiday lists are more than the plug-in takes")) << output;
        // The refusal has to come before the output is opened; not even an empty file may be left.
        EXPECT_FALSE(FileExists(root + "many.png"));
        EXPECT_EQ("", StateChanges(before, FolderState(folder))) << folder;
    }
    EXPECT_TRUE(pages[0] == pages[1]) << "the long folder's page differs from the short one's";
    EXPECT_TRUE(pages[0] != Applied(user, " --holidays jp")) << "the lists painted no holidays";
}

TEST_F(HostCli, PageThatDrawsNothingIsReported)
{
    CalendarSettings blank = record;
    // The options offer only layouts 0 and 1, so this value can come only from a stored record.
    blank.layout = 2;
    ASSERT_TRUE(WriteSettings(root + "blank\\", blank));
    std::string output, out = root + "blank.png";
    // The exit code is 1 here and not the 2 of a refused line: the run went through and wrote its
    // output, but there is no calendar on it.
    EXPECT_EQ(1, RunHost("apply " + Q(photo) + " " + Q(out) + " --dir " + Q(root + "blank\\"), &output));
    EXPECT_NE(std::string::npos, output.find("the page drew nothing: the stored layout is 2")) << output;
    // The output exists and is the photo, pixel for pixel.
    EXPECT_TRUE(PicturePixels(out) == PicturePixels(photo));
    output.clear();
    // An option takes the place of the stored value for this run, so the same folder that drew
    // nothing now gives a page.
    EXPECT_EQ(0, RunHost("apply " + Q(photo) + " " + Q(out) + " --dir " + Q(root + "blank\\") + " --layout 0", &output))
        << "--layout puts it right: " << output;
}

// The run is interrupted from its console after its first page (whose line
// reaches the log file while the run goes on: progress is flushed): the
// pages of the run, the output folder it made, its private settings and the
// plug-in's temporary files all go.
TEST_F(HostCli, InterruptedYearLeavesNothing)
{
    // The log lies in a temporary folder of its own, outside root. Inside root it would grow after
    // the snapshot and be reported as something the run left behind.
    std::string big = root + "big.bmp", log = MakeTempFolder("cli_log") + "year.txt";
    // This folder is handed to the run for its temporary files and lies inside root, so any that
    // stay behind show up in the comparison.
    std::string tmp = root + "tmp\\";
    CreateDirectoryA(tmp.c_str(), NULL);
    // Twelve megapixels for each of twelve pages keep the run busy long enough to be interrupted
    // while it is still painting.
    ASSERT_TRUE(WriteSamplePhoto(big, 4000, 3000));
    std::vector<FileState> before = FolderState(root);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(StartHostInGroup("year 2027 " + Q(big) + " --out " + Q(root + "pages") + " --dir " + Q(user) +
                                     " --layout 1",
                                 log, tmp, &process));
    bool started = false;
    // Looks at the log every 20 ms for at most two minutes. The difference of two tick counts is
    // unsigned and stays right even when the counter wraps to zero in between.
    for (DWORD start = GetTickCount(); !started && GetTickCount() - start < 120000; Sleep(20)) {
        std::vector<unsigned char> text = ReadFileBytes(log);
        started = std::string(text.begin(), text.end()).find("page  1/12") != std::string::npos;
    }
    // EXPECT and not ASSERT: if no page came, the process must still be stopped by the next line
    // and the log folder removed.
    EXPECT_TRUE(started) << "no first page";
    DWORD code = InterruptHostAndWait(&process);
    std::vector<unsigned char> text = ReadFileBytes(log);
    // 130 tells an interrupted run from a refused line, which gives 2. The log's text is shown on
    // failure, since the run's output went there.
    EXPECT_EQ(130u, code) << std::string(text.begin(), text.end());
    EXPECT_EQ("", StateChanges(before, FolderState(root)));
    // Cuts the file name off and keeps the closing backslash. TearDown removes only root, so this
    // folder has to be removed here.
    RemoveFolder(log.substr(0, log.rfind('\\') + 1));
}

// Folder names outside code page 932 reach the plug-in by their short
// names: the page is the one of the same settings in a plain folder.
TEST_F(HostCli, SettingsFolderOutsideTheCodePage)
{
    // Layout 1 and February are neither record's April nor its layout, so a run that missed the
    // folder and fell back on other settings would not paint the reference page.
    CalendarSettings chosen = record;
    chosen.layout = 1;
    chosen.month = 2;
    ASSERT_TRUE(WriteSettings(root + "plain\\", chosen));
    std::vector<BYTE> reference = Applied(root + "plain\\");
    // Written as escapes so that the names do not depend on the encoding in which this source is
    // saved or compiled.
    const wchar_t *names[] = {L"sett\u00e9", L"\u65e5\u66c6\u8a2d\u5b9a"};
    for (const wchar_t *name : names) {
        std::wstring folder = Wide(root) + name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), NULL));
        // The file is made with the wide calls because WriteSettings takes a narrow path, which
        // cannot carry these names.
        HANDLE file = CreateFileW((folder + L"\\kv_calen.dat").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD put = 0;
        // kv_calen.dat is the bare CalendarSettings structure, with nothing before or after it. A
        // change to the structure's layout is therefore a change to the file format.
        WriteFile(file, &chosen, sizeof chosen, &put, NULL);
        CloseHandle(file);
        std::string output, out = root + "unicode.png";
        EXPECT_EQ(0, RunHostW(L"apply " + Wide(Q(photo) + " " + Q(out)) + L" --dir \"" + folder + L"\"", &output))
            << output;
        EXPECT_TRUE(PicturePixels(out) == reference) << "the folder's settings were not used";
        EXPECT_EQ(0, RunHostW(L"settings --dir \"" + folder + L"\"", &output)) << output;
        EXPECT_TRUE(HasLine(output, "month: 2")) << output;
        // The support's ANSI clean-up cannot spell these names.
        DeleteFileW((folder + L"\\kv_calen.dat").c_str());
        // RemoveDirectoryW removes only an empty folder, so the file had to be deleted first.
        RemoveDirectoryW(folder.c_str());
    }
}

// Keys that give the page no text (an empty list, a missing one, names
// without holidays) paint the page of the folder without them, whether the
// plug-in reads the folder itself or kvhost's private copy of it.
TEST_F(HostCli, ListsThatReadAsNothingPaintAsWithout)
{
    record.numberPosition = 0;
    // SetUp stored record before numberPosition was changed, so the folder is written again.
    ASSERT_TRUE(WriteSettings(user, record));
    ASSERT_TRUE(WriteFileBytes(user + "none.txt", "", 0));
    ASSERT_TRUE(WriteFileBytes(user + "kv_calen.ini", "[Calendar]\r\n", 12));
    // 18 is the size already stored, so this option changes nothing on the page but sends the run
    // through the private copy. The two ways get a reference each, and a later page is compared
    // with the one made the same way.
    std::vector<BYTE> plain = Applied(user), plainCopy = Applied(user, " --font-size 18");
    ASSERT_FALSE(plain.empty());
    const struct {
        const char *label, *ini;
    } cases[] = {
        {"an empty note list", "[Calendar]\r\nNotes=none.txt\r\n"},
        {"a missing note list", "[Calendar]\r\nNotes=missing.txt\r\n"},
        {"holiday names without holidays", "[Calendar]\r\nHolidayNames=1\r\n"},
    };
    for (const auto &c : cases) {
        // The ini differs from the one behind the references just by its one key, so a difference
        // in the page can come from nothing else.
        ASSERT_TRUE(WriteFileBytes(user + "kv_calen.ini", c.ini, strlen(c.ini)));
        EXPECT_TRUE(Applied(user) == plain) << c.label << ": the plug-in on the folder";
        EXPECT_TRUE(Applied(user, " --font-size 18") == plainCopy) << c.label << ": the private copy";
    }
}

// A list past the byte limit is named on apply, year and settings, as the
// user spelt it; the lines within the limit still make the page.
TEST_F(HostCli, ListsPastTheLimitAreNamed)
{
    std::string notes = "04-10 Within the limit\n";
    // Each filler line is 2 + 97 + 1 = 100 bytes. The first note takes 23, so the limit of
    // 4,194,304 bytes falls 81 bytes into a filler line. What is cut off there still begins with
    // "#" and is not counted as a skipped line. The extra 1,000 bytes put the last note clearly
    // past the limit.
    while (notes.size() < 4 * 1024 * 1024 + 1000)
        notes += "# " + std::string(97, '.') + "\n";
    notes += "04-11 Past the limit\n";
    ASSERT_TRUE(WriteFileBytes(user + "big notes.txt", notes.data(), notes.size()));
    std::string ini = "[Calendar]\r\nNotes=big notes.txt\r\n";
    ASSERT_TRUE(WriteFileBytes(user + "kv_calen.ini", ini.data(), ini.size()));
    const std::string hint = "hint: note list big notes.txt is larger than 4 MiB: only its first 4 MiB were read";
    const struct {
        const char *label;
        // `settings` must count 1 note: the one at the start is read, the one past the limit is
        // not. The other cases look for the hint, with the list's name as the ini or the option
        // spells it and without a folder.
        std::string arguments, want;
    } cases[] = {
        {"apply", "apply " + Q(photo) + " " + Q(root + "a.png") + " --dir " + Q(user), hint},
        {"apply, private copy", "apply " + Q(photo) + " " + Q(root + "b.png") + " --font-size 20 --dir " + Q(user), hint},
        {"apply --notes", "apply " + Q(photo) + " " + Q(root + "c.png") + " --notes " + Q("big notes.txt") +
             " --dir " + Q(user), hint},
        {"year", "year 1999 " + Q(photo) + " --out " + Q(root + "pages") + " --dir " + Q(user), hint},
        {"settings", "settings --dir " + Q(user),
         "  big notes.txt: 1 note read, 0 lines skipped (no date or no text); it is larger than 4 MiB"},
    };
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHost(c.arguments, &output)) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.want)) << c.label << ": got " << output << "\nwanted " << c.want;
    }
}

// A full temporary folder (KV_FULL_TEMP, a volume the script fills) and
// one too small for the picture's backup (KV_SMALL_TEMP): the backup has
// no room, or the run's journal and private copy cannot be written there
// (the profile calls answer success all the same); each is refused with the
// system's reason before a page is painted, and nothing is written.
TEST_F(HostCli, FullTemporaryFolderIsRefused)
{
    char full[MAX_PATH] = "", small[MAX_PATH] = "";
    // Each name must be set, or the test is skipped rather than failed, since it cannot make small
    // volumes by itself.
    if (!GetEnvironmentVariableA("KV_FULL_TEMP", full, MAX_PATH) ||
        !GetEnvironmentVariableA("KV_SMALL_TEMP", small, MAX_PATH))
        GTEST_SKIP() << "KV_FULL_TEMP and KV_SMALL_TEMP name no small volumes";
    char tmp[MAX_PATH] = "", temp[MAX_PATH] = "";
    // Kept so that both variables can be put back after each run.
    GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
    GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    const std::string backup = "not enough free space for the plug-in's backup of the picture";
    ASSERT_TRUE(WriteFileBytes(user + "kv_calen.ini", "[Calendar]\r\nTitleYear=1\r\n", 25));
    const struct {
        const char *label;
        // Points at one of the two arrays above. On the full volume a run that needs a private
        // copy already fails on that with "Disk full"; on the small one the private copy fits and
        // the backup of the picture is what finds no room.
        const char *tmp;
        std::string arguments, want;
    } cases[] = {
        {"apply: the backup", full, "apply " + Q(photo) + " " + Q(root + "out.png") + " --dir " + Q(user),
         backup},
        {"apply: the backup, private copy made", small, "apply " + Q(photo) + " " + Q(root + "out.png") +
             " --locale fr-FR --dir " + Q(user), backup},
        {"apply: the private copy", full, "apply " + Q(photo) + " " + Q(root + "out.png") +
             " --layout 1 --locale fr-FR --dir " + Q(user), "Disk full"},
        {"year: the private copy", full, "year 2027 " + Q(photo) + " --out " + Q(root + "pages") +
             " --layout 1 --first-day 1 --holidays jp --dir " + Q(user), "Disk full"},
        {"year: the backup", small, "year 2027 " + Q(photo) + " --out " + Q(root + "pages") + " --dir " + Q(user),
         backup},
    };
    for (const auto &c : cases) {
        std::vector<FileState> before = FolderState(root);
        // The variables are changed in this process and reach kvhost because a child inherits its
        // parent's environment. Both are set, since Windows looks at TMP first and then at TEMP.
        SetEnvironmentVariableA("TMP", c.tmp);
        SetEnvironmentVariableA("TEMP", c.tmp);
        std::string output;
        int code = RunHost(c.arguments, &output);
        // Put back right after the run and before the checks, so that neither the snapshot below
        // nor a later test works with the small volume as its temporary folder.
        SetEnvironmentVariableA("TMP", tmp);
        SetEnvironmentVariableA("TEMP", temp);
        EXPECT_EQ(2, code) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.want)) << c.label << ": got " << output << "\nwanted " << c.want;
        EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label;
    }
}

// A temporary folder that the plug-in cannot take its backup in: one that
// is not there (its room cannot be known, so the page is painted and
// looked at: the photo area left white is refused), or a path longer than
// the plug-in's buffer (refused before painting). Nothing is written.
TEST_F(HostCli, PageWithoutItsPhotoIsRefused)
{
    char tmp[MAX_PATH] = "", temp[MAX_PATH] = "";
    GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
    GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    // Neither folder is created. The first is merely absent; the second has 200 letters after the
    // root and so is longer than the 199 that the message names, whatever the root is.
    std::string missing = root + "no such folder\\", longPath = root + std::string(200, 'd') + "\\";
    const std::string left = "the plug-in painted the page without its photo";
    const std::string apply = "apply " + Q(photo) + " " + Q(root + "out.png") + " --dir " + Q(user);
    const struct {
        const char *label;
        std::string tmp;
        // An empty text still writes a kv_calen.ini, one without any keys. Writing it for each
        // case also replaces the PhotoArea key of the case before.
        const char *ini;
        std::string want;
    } cases[] = {
        {"no such folder", missing, "", left},
        {"no such folder, the wall page", missing, "[Calendar]\r\nPhotoArea=TopHalf\r\n", left},
        {"a path too long", longPath, "", "the plug-in takes at most 199"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteFileBytes(user + "kv_calen.ini", c.ini, strlen(c.ini)));
        // Taken after the ini is written, because user lies inside root and the new ini would
        // otherwise be reported as a change.
        std::vector<FileState> before = FolderState(root);
        SetEnvironmentVariableA("TMP", c.tmp.c_str());
        SetEnvironmentVariableA("TEMP", c.tmp.c_str());
        std::string output;
        int code = RunHost(apply, &output);
        SetEnvironmentVariableA("TMP", tmp);
        SetEnvironmentVariableA("TEMP", temp);
        EXPECT_EQ(2, code) << c.label << ": " << output;
        EXPECT_TRUE(Contains(output, c.want)) << c.label << ": got " << output << "\nwanted " << c.want;
        EXPECT_EQ("", StateChanges(before, FolderState(root))) << c.label;
    }
}

// kvhost help COMMAND prints that command's usage, what it does, the
// options it takes (and no other command's) and its examples; COMMAND
// --help and -h print the same. The whole help names every command, the
// version and the picture formats read, the phone formats among them.
TEST(HostCliHelp, EachCommandsHelp)
{
    std::vector<const HostOption *> options;
    for (int i = 0; i < hostOptionCount; i++)
        options.push_back(&hostOptions[i]);
    for (int i = 0; i < hostCommandCount; i++) {
        const struct HostCommand &command = hostCommands[i];   // the struct, not the support's routine
        // Copies wide characters one by one into narrow ones, which keeps a name intact only as
        // long as it is plain ASCII, as command and option names are.
        std::string name(command.name, command.name + wcslen(command.name)), output;
        ASSERT_EQ(0, RunHost("help " + name, &output)) << name << ": " << output;
        // The tables hold their texts with bare line feeds, while the output has carriage returns
        // as well. Without this, a help text of several lines would not be found in it.
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
        // 7 is the length of "usage: ". The help must begin with the usage, not just contain it.
        EXPECT_EQ(output.compare(0, 7 + strlen(command.usage), std::string("usage: ") + command.usage), 0)
            << name << ": " << output;
        EXPECT_TRUE(Contains(output, command.help)) << name << ": " << output;
        for (const HostOption *option : options) {
            std::string optionName(option->name, option->name + wcslen(option->name));
            // An option belongs to a command when the command's bit is set in commands and not in
            // refusedBy. With commands 3 and refusedBy 2, for example, the command with bit 1
            // takes it and the one with bit 2 does not.
            bool takes = (option->commands & ~option->refusedBy & command.bit) != 0;
            // The line start, the two spaces and the space after the name keep "--font" from being
            // found in "--font-size". The check runs both ways: an option the command does not
            // take must be absent.
            EXPECT_EQ(takes, Contains(output, "\n  " + optionName + " "))
                << name << ": " << optionName << (takes ? " missing" : " shown") << "\n" << output;
        }
        // Either text may be null or empty, and the inner loop then does nothing. Every example,
        // the last one included, must end in a line feed, because the loop steps on from the one
        // it finds.
        for (const char *examples : {command.examples, command.moreExamples})
            for (const char *at = examples; at && *at; at = strchr(at, '\n') + 1) {
                std::string example(at, (const char *)strchr(at, '\n'));
                EXPECT_TRUE(Contains(output, "  " + example + "\n")) << name << ": " << example << "\n" << output;
            }
        if (name != "year")
            continue;
        for (const char *form : {" --help", " -h"}) {
            std::string other;
            ASSERT_EQ(0, RunHost(name + form, &other)) << name << form;
            other.erase(std::remove(other.begin(), other.end(), '\r'), other.end());
            EXPECT_EQ(other, output) << name << form;
        }
    }
    std::string whole, version;
    ASSERT_EQ(0, RunHost("--help", &whole));
    whole.erase(std::remove(whole.begin(), whole.end(), '\r'), whole.end());
    for (int i = 0; i < hostCommandCount; i++)
        EXPECT_TRUE(Contains(whole, hostCommands[i].usage)) << hostCommands[i].usage;
    EXPECT_TRUE(Contains(whole, "Pictures in: BMP, PNG, JPEG, GIF, TIFF (WebP, HEIC and AVIF through "
                                "scripts/kvhost on Linux); out: bmp, png, jpg/jpeg."))
        << whole;
    ASSERT_EQ(0, RunHost("--version", &version));
    // Only the first line is compared, up to its line end, and it must match exactly.
    EXPECT_EQ(version.substr(0, version.find_first_of("\r\n")), "kvhost " KVHOST_VERSION);
}

// A settings folder without kv_calen.dat (a new user's) gives this month's
// page, as a stored record of that month paints it, and the line says why;
// --year or --month chooses its part; a stored record's month is its own.
// `settings` lists the same date.
TEST_F(HostCli, NewUserPaintsThisMonth)
{
    static const char *const months[12] = {"January", "February", "March", "April", "May", "June",
                                           "July", "August", "September", "October", "November",
                                           "December"};
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string fresh = root + "fresh\\", dated = root + "dated\\";
    CreateDirectoryA(fresh.c_str(), NULL);
    CalendarSettings today;
    // The starting point is the defaults and not record: a folder without kv_calen.dat is painted
    // with the defaults, so the stored record may differ from them in nothing but the date. With
    // record's font size of 18 the two pages could not be equal.
    SetDefaultSettings(&today);
    today.year = now.wYear;
    today.month = now.wMonth;
    ASSERT_TRUE(WriteSettings(dated, today));
    const std::string thisMonth = std::string(months[now.wMonth - 1]) + " " + std::to_string(now.wYear);
    const std::string thisYear = std::to_string(now.wYear);
    const struct {
        const char *label;
        // line is what apply prints after the output's name; year and month are what `settings`
        // prints after "year: " and "month: ". A given option takes away the reason for its own
        // part only: with `--year 2031` the year stands bare and the month still says why.
        std::string folder, options, line, year, month;
    } cases[] = {
        {"no kv_calen.dat", fresh, "", ": " + thisMonth + ", picture on top, 320 \u00d7 240 (this month: no "
         "kv_calen.dat in the settings folder; --year/--month choose)",
         thisYear + " (this year: no kv_calen.dat in the settings folder)",
         std::to_string(now.wMonth) + " (this month: no kv_calen.dat in the settings folder)"},
        {"no kv_calen.dat, --year", fresh, " --year 2031", ": " + std::string(months[now.wMonth - 1]) +
         " 2031, picture on top, 320 \u00d7 240 (--year, this month: no kv_calen.dat in the settings folder)",
         "2031", std::to_string(now.wMonth) + " (this month: no kv_calen.dat in the settings folder)"},
        {"no kv_calen.dat, --month", fresh, " --month 2", ": February " + thisYear + ", picture on top, "
         "320 \u00d7 240 (--month, this year: no kv_calen.dat in the settings folder)",
         thisYear + " (this year: no kv_calen.dat in the settings folder)", "2"},
        {"a stored record", user, "", ": April 1999, picture on top, 320 \u00d7 240 (month from the settings; "
         "--year/--month choose)", "1999", "4"},
    };
    std::vector<FileState> before = FolderState(root + "fresh");
    for (const auto &c : cases) {
        std::string output, out = root + "new.png";
        EXPECT_EQ(0, RunHost("apply " + Q(photo) + " " + Q(out) + " --dir " + Q(c.folder) + c.options, &output))
            << c.label;
        EXPECT_NE(std::string::npos, output.find("\n" + out + c.line)) << c.label << ": " << output;
        output.clear();
        EXPECT_EQ(0, RunHost("settings --dir " + Q(c.folder) + c.options, &output)) << c.label;
        EXPECT_TRUE(HasLine(output, "year: " + c.year)) << c.label << ": " << output;
        EXPECT_TRUE(HasLine(output, "month: " + c.month)) << c.label << ": " << output;
    }
    // The page of the folder without a record must be exactly that of a folder whose record holds
    // today's year and month.
    EXPECT_EQ(Applied(dated), Applied(fresh)) << "this month's page differs from a stored record's";
    EXPECT_EQ("", StateChanges(before, FolderState(root + "fresh"))) << "the new user's folder was written";
}

// The holidays of --locale (or --holidays auto) are its country's: Japan's
// built in; another country's from the list scripts/kvhost makes and names
// in KVHOST_AUTO_HOLIDAYS ("CC<tab>PATH", set here as the script sets it),
// painted as the same list given by --holidays; without it, or where the
// list maker made none, the page goes on without and the line says why.
// The user's own Holidays, and --holidays with files, stand as they are.
TEST_F(HostCli, LocaleBringsItsCountrysHolidays)
{
    const std::string dated = root + "dated\\", own = root + "own\\";
    // January 2027 has holidays in both countries compared here, 1 and 6 January in the Polish
    // list, so the choice of list shows on this one page.
    CalendarSettings january = record;
    january.year = 2027;
    january.month = 1;
    ASSERT_TRUE(WriteSettings(dated, january));
    ASSERT_TRUE(WriteSettings(own, january));
    ASSERT_TRUE(WriteFileBytes(own + "kv_calen.ini", "[Calendar]\r\nHolidays=ours.txt\r\n", 31));
    // 20 January is in neither the Polish list nor Japan's holidays, so the page of this folder
    // can be told from theirs.
    ASSERT_TRUE(WriteFileBytes(own + "ours.txt", "2027-01-20 ours\r\n", 17));
    const std::string list = root + "holidays-PL.txt";
    const char polish[] = "# made by the list maker\n2027-01-01 Nowy Rok\n2027-01-06 \xC5\x9Awi\xC4\x99to Trzech Kr\xC3\xB3li\n";
    ASSERT_TRUE(WriteFileBytes(list, polish, sizeof polish - 1));
    // The country code before the tab is checked against the locale: the same file announced as
    // "DE" is not used for pl-PL, and the line then reads as if no list had been made.
    const std::string made = "PL\t" + list;
    const struct {
        const char *label;
        std::string folder, options, env, failed;
        const char *line;   // null: no holidays line
    } cases[] = {
        {"Japan", dated, " --locale ja-JP", "", "", "holidays: Japan (built in)"},
        {"Poland, the list made", dated, " --locale pl-PL", made, "", "holidays: Poland (date-holidays, Polish names)"},
        {"Poland, auto asked for", dated, " --locale pl-PL --holidays auto", made, "",
         "holidays: Poland (date-holidays, Polish names)"},
        {"Poland, no list made", dated, " --locale pl-PL", "", "",
         "holidays: none: the public holidays of Poland come from scripts/holidays (scripts/holidays PL YEAR "
         "--language pl -o holidays.txt, then --holidays holidays.txt)"},
        {"Poland, another country's list", dated, " --locale pl-PL", "DE\t" + list, "",
         "holidays: none: the public holidays of Poland come from scripts/holidays"},
        {"a country the list maker does not know", dated, " --locale ps-AF", "",
         "no country \"AF\" is known", "holidays: none: scripts/holidays made no list for Afghanistan (AF): "
         "no country \"AF\" is known"},
        {"a region that is no country", dated, " --locale en-001 --holidays auto", "", "",
         "holidays: none: the locale en-001 names no country"},
        {"lists given", dated, " --locale pl-PL --holidays " + Q(list), made, "", NULL},
        {"the user's own Holidays", own, " --locale pl-PL", made, "", NULL},
    };
    for (const auto &c : cases) {
        // A null value removes the variable, which is not the same as setting it to an empty text.
        // Both variables are set anew for each case, so nothing is carried over from the one
        // before.
        SetEnvironmentVariableA("KVHOST_AUTO_HOLIDAYS", c.env.empty() ? NULL : c.env.c_str());
        SetEnvironmentVariableA("KVHOST_AUTO_HOLIDAYS_FAILED", c.failed.empty() ? NULL : c.failed.c_str());
        std::string output, out = root + "auto.png";
        EXPECT_EQ(0, RunHost("apply " + Q(photo) + " " + Q(out) + " --dir " + Q(c.folder) + c.options, &output))
            << c.label << ": " << output;
        // With lists given or the user's own Holidays there must be no "holidays:" line at all,
        // even though a Polish list is on offer in the environment.
        if (c.line)
            EXPECT_NE(std::string::npos, output.find("\n" + std::string(c.line))) << c.label << ": " << output;
        else
            EXPECT_EQ(std::string::npos, output.find("holidays:")) << c.label << ": " << output;
    }
    SetEnvironmentVariableA("KVHOST_AUTO_HOLIDAYS_FAILED", NULL);
    // The variables belong to the whole test process. Left set, they would reach the runs below
    // and those of later tests.
    SetEnvironmentVariableA("KVHOST_AUTO_HOLIDAYS", NULL);
    std::vector<BYTE> japan = Applied(dated, " --locale ja-JP");
    EXPECT_EQ(Applied(dated, " --locale ja-JP --holidays jp"), japan) << "--locale ja-JP alone";
    EXPECT_NE(Applied(own, " --locale ja-JP"), japan) << "the Japanese holidays are not on the page";
    // The list is on offer for this one run. The next two go without it: one names the same file
    // by `--holidays` and must paint the same page, the other has no list and must differ.
    SetEnvironmentVariableA("KVHOST_AUTO_HOLIDAYS", made.c_str());
    std::vector<BYTE> poland = Applied(dated, " --locale pl-PL --holiday-names");
    SetEnvironmentVariableA("KVHOST_AUTO_HOLIDAYS", NULL);
    EXPECT_EQ(Applied(dated, " --locale pl-PL --holiday-names --holidays " + Q(list)), poland)
        << "--locale pl-PL with its list made";
    EXPECT_NE(Applied(dated, " --locale pl-PL --holiday-names"), poland) << "the list is not on the page";
}

// What scripts/kvhost is told to make for auto: the country, the names'
// language and every year the command paints; nothing where no list is
// needed (Japan's are built in, files given, no locale).
TEST_F(HostCli, HolidayPlanNamesTheYearsPainted)
{
    const std::string fresh = root + "fresh\\";
    CreateDirectoryA(fresh.c_str(), NULL);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Ends in " --dir ", so the case must go on with a folder.
    const std::string out = " " + Q(root + "plan.png") + " --dir ";
    const struct {
        const char *label;
        // The whole expected output without its line end: country, language, then the years.
        // Twelve months from 2027-09 reach August 2028, hence two years. From 2500-01 they end in
        // December 2500, the last year allowed, while from 2500-02 they would run into 2501, and
        // the plan is empty.
        std::string arguments, plan;
    } cases[] = {
        {"apply, the stored year", "apply " + Q(photo) + out + Q(user) + " --locale pl-PL", "PL pl 1999"},
        {"apply, --year", "apply " + Q(photo) + out + Q(user) + " --locale de-DE --year 2030", "DE de 2030"},
        {"apply, a new user's", "apply " + Q(photo) + out + Q(fresh) + " --locale fr-FR",
         "FR fr " + std::to_string(now.wYear)},
        {"year from September", "year --from 2027-09 " + Q(photo) + " --out " + Q(root + "o") + " --dir " + Q(user) +
         " --locale pl-PL", "PL pl 2027 2028"},
        {"a calendar year", "year 2027 " + Q(photo) + " --out " + Q(root + "o") + " --dir " + Q(user) +
         " --locale pl-PL --holidays auto", "PL pl 2027"},
        {"settings", "settings --dir " + Q(user) + " --locale en-GB --year 2029", "GB en 2029"},
        {"Japan's are built in", "apply " + Q(photo) + out + Q(user) + " --locale ja-JP", ""},
        {"lists given", "apply " + Q(photo) + out + Q(user) + " --locale pl-PL --holidays jp", ""},
        {"no locale, no auto", "apply " + Q(photo) + out + Q(user), ""},
        {"a line refused", "apply " + Q(photo) + out + Q(user) + " --locale pl-PL --month 13", ""},
        // YEAR and --from as the run reads them: none for one it refuses.
        {"a --from past the last year", "year --from 2500-02 " + Q(photo) + " --out " + Q(root + "o") +
         " --dir " + Q(user) + " --locale pl-PL", ""},
        {"a --from without its month's zero", "year --from 2027-9 " + Q(photo) + " --out " +
         Q(root + "o") + " --dir " + Q(user) + " --locale pl-PL", ""},
        {"the last --from", "year --from 2500-01 " + Q(photo) + " --out " + Q(root + "o") + " --dir " +
         Q(user) + " --locale pl-PL", "PL pl 2500"},
    };
    for (const auto &c : cases) {
        std::string output;
        // The exit code is 0 even for a line that kvhost would refuse when run, such as `--month
        // 13`; the sign of it is that nothing is printed.
        EXPECT_EQ(0, RunHost("--holiday-plan " + c.arguments, &output)) << c.label;
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
        EXPECT_EQ(c.plan.empty() ? "" : c.plan + "\n", output) << c.label;
    }
}

// A list of dated lines only, none in a year the command paints, is named
// in a hint; a list with yearly lines (MM-DD), or with dates in every year
// painted, is not.
TEST_F(HostCli, HolidayListWithoutAPaintedYearIsNamed)
{
    // The lengths given are the bytes of the text, here two lines of 14, and must change with it.
    ASSERT_TRUE(WriteFileBytes(user + "only2027.txt", "2027-01-01 a\r\n2027-12-24 b\r\n", 28));
    // One date in 2027 and one yearly line. The yearly line also covers 2028, so this list gets no
    // hint although its only full date lies in 2027.
    ASSERT_TRUE(WriteFileBytes(user + "yearly.txt", "2027-05-03 a\r\n01-01 new year\r\n", 30));
    ASSERT_TRUE(WriteFileBytes(user + "both.txt", "2027-12-24 a\r\n2028-01-01 b\r\n", 28));
    // The twelve months from September 2027 touch 2027 and 2028. Several cases paint into the same
    // folder, which is why `--overwrite` is part of the line.
    const std::string year = "year --from 2027-09 " + Q(photo) + " --out " + Q(root + "pages") + " --overwrite";
    const std::string apply = "apply " + Q(photo) + " " + Q(root + "one.png");
    const struct {
        const char *label;
        std::string arguments;
        const char *hint;   // null: none
    } cases[] = {
        {"a school year, a list of its first year", year + " --holidays only2027.txt",
         "hint: only2027.txt has no dates in 2028"},
        {"a school year, two lists", year + " --holidays both.txt,only2027.txt",
         "hint: only2027.txt has no dates in 2028"},
        {"a yearly line", year + " --holidays yearly.txt", NULL},
        {"both years", year + " --holidays both.txt", NULL},
        {"a calendar year", "year 2027 " + Q(photo) + " --out " + Q(root + "cal") + " --holidays only2027.txt", NULL},
        {"apply in the other year", apply + " --year 2028 --holidays only2027.txt",
         "hint: only2027.txt has no dates in 2028"},
        {"apply in the list's year", apply + " --year 2027 --holidays only2027.txt", NULL},
    };
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHost(c.arguments + " --dir " + Q(user), &output, 180000)) << c.label << ": " << output;
        // With two lists given, the line must name the one that lacks 2028 and not the one that
        // has both years.
        if (c.hint)
            EXPECT_TRUE(HasLine(output, c.hint)) << c.label << ": " << output;
        else
            EXPECT_EQ(std::string::npos, output.find("has no dates")) << c.label << ": " << output;
    }
}

// `settings` names the first day the page takes and where it comes from;
// the private copy holds FirstDay only where --first-day or the user's own
// kv_calen.ini gives it.
TEST_F(HostCli, SettingsNameTheLocalesWeek)
{
    // In the order FirstDay counts, from 0 for Sunday, so FirstDay=3 is Wednesday.
    static const char *const weekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    typedef int(WINAPI * LocaleInfoCall)(LPCWSTR, LCTYPE, LPWSTR, int);
    // Looked up by name while running, so the test still builds and starts where the function is
    // not declared or not there. The step through void * lets the address be cast to another
    // function type without a compiler warning.
    LocaleInfoCall call = (LocaleInfoCall)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                                 "GetLocaleInfoEx");
    wchar_t first[8] = L"";
    // A null pointer is caught before the call, so a system without the function fails here and
    // does not crash.
    ASSERT_TRUE(call && call(L"fr-FR", LOCALE_IFIRSTDAYOFWEEK, first, 8) > 0);
    // Windows counts this value from 0 for Monday to 6 for Sunday, while the table above begins
    // with Sunday. Adding one and taking the rest by 7 turns 0 into 1, Monday, and 6 into 0,
    // Sunday.
    const std::string french = weekdays[(first[0] - L'0' + 1) % 7];
    const std::string mine = root + "mine\\";
    ASSERT_TRUE(WriteSettings(mine, record));
    ASSERT_TRUE(WriteFileBytes(mine + "kv_calen.ini", "[Calendar]\r\nFirstDay=3\r\n", 24));
    const struct {
        const char *label;
        std::string folder, options, line;
        bool firstDayKey;
    } cases[] = {
        {"the locale alone", user, " --locale fr-FR", "  the week starts on " + french +
         ", the locale's own first day (FirstDay or --first-day chooses another)", false},
        {"--first-day 0", user, " --locale fr-FR --first-day 0", "  the week starts on Sunday, as FirstDay says", true},
        {"the user's own FirstDay", mine, " --locale fr-FR", "  the week starts on Wednesday, as FirstDay says", true},
    };
    for (const auto &c : cases) {
        std::string output;
        EXPECT_EQ(0, RunHost("settings --dir " + Q(c.folder) + c.options, &output)) << c.label;
        EXPECT_TRUE(HasLine(output, c.line)) << c.label << ": no line \"" << c.line << "\" in\n" << output;
        // For the locale alone the week's first day is known and named, yet no FirstDay key may be
        // listed. `--first-day 0` must list one: zero is a choice of Sunday and not the same as no
        // choice.
        EXPECT_EQ(c.firstDayKey, output.find("kv_calen.ini FirstDay:") != std::string::npos)
            << c.label << ": " << output;
    }
}
