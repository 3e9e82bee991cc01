// kvhost's command line parsed in-process: argument vectors through the one
// parser and the option table, to the record the commands get or to the
// exact refusal (exit 2) that kvhost prints. No process is started and no
// file is touched: the parser reads nothing from disk.
#include "host/cli/command_line.h"
#include "host/cli/option_table.h"
#include "host/commands/command_table.h"
#include "settings/ini_keys.h"
#include "settings/settings_record.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <ctype.h>
#include <stddef.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// The words of a command line, split at spaces; "kvhost" goes in front.
struct Argv {
    std::vector<std::wstring> words;
    std::vector<wchar_t *> pointers;
    explicit Argv(const std::string &line)
    {
        words.push_back(L"kvhost");
        size_t at = 0;
        while (at < line.size()) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos)
                end = line.size();
            if (end > at)
                words.push_back(std::wstring(line.begin() + at, line.begin() + end));
            at = end + 1;
        }
        for (std::wstring &word : words)
            pointers.push_back(&word[0]);
    }
    int Count() const { return (int)pointers.size(); }
};

CommandLine line;   // large; one at a time
Argv *words;        // the words line points into, kept until the next parse

int Parse(const std::string &text)
{
    delete words;
    words = new Argv(text);
    return ParseCommandLine(hostCommands, hostCommandCount, words->Count(), words->pointers.data(),
                            &line);
}

std::string Narrow(const wchar_t *text)
{
    std::string out;
    for (; text && *text; text++)
        out += (char)*text;
    return out;
}

std::string FirstLine(const char *text)
{
    std::string all(text);
    return all.substr(0, all.find('\n'));
}

const char *FieldName(size_t offset)
{
    static const struct {
        size_t offset;
        const char *name;
    } names[] = {
        {offsetof(CalendarSettings, year), "year"}, {offsetof(CalendarSettings, month), "month"},
        {offsetof(CalendarSettings, fontSize), "fontSize"},
        {offsetof(CalendarSettings, layout), "layout"},
        {offsetof(CalendarSettings, horizontalLines), "horizontalLines"},
        {offsetof(CalendarSettings, verticalLines), "verticalLines"},
        {offsetof(CalendarSettings, shadowOffset), "shadowOffset"},
        {offsetof(CalendarSettings, shadowBlur), "shadowBlur"},
        {offsetof(CalendarSettings, numberPosition), "numberPosition"},
        {offsetof(CalendarSettings, margin), "margin"},
        {offsetof(CalendarSettings, shadowRed), "shadowRed"},
        {offsetof(CalendarSettings, shadowGreen), "shadowGreen"},
        {offsetof(CalendarSettings, shadowBlue), "shadowBlue"},
        {offsetof(CalendarSettings, lineRed), "lineRed"},
        {offsetof(CalendarSettings, lineGreen), "lineGreen"},
        {offsetof(CalendarSettings, lineBlue), "lineBlue"},
        {offsetof(CalendarSettings, italic), "italic"}, {offsetof(CalendarSettings, bold), "bold"},
        {offsetof(CalendarSettings, language), "language"},
    };
    for (const auto &n : names)
        if (n.offset == offset)
            return n.name;
    return "?";
}

// The parsed record in words: only what was set, in a fixed order.
std::string Describe(const HostArguments &a)
{
    std::string out;
    auto add = [&out](const std::string &part) { out += (out.empty() ? "" : " ") + part; };
    for (int i = 0; i < a.count; i++)
        add("[" + Narrow(a.positional[i]) + "]");
    if (a.dir) add("dir=" + Narrow(a.dir));
    if (a.out) add("out=" + Narrow(a.out));
    if (a.format) add("format=" + std::to_string(a.format));
    if (a.quality) add("quality=" + std::to_string(a.quality));
    if (a.sheet) add("sheet=" + Narrow(a.sheet));
    if (a.sample) add("sample");
    if (a.overwrite) add("overwrite");
    if (a.from) add("from=" + Narrow(a.from));
    if (a.cover) add("cover=" + Narrow(a.cover));
    if (a.pdf) add("pdf=" + Narrow(a.pdf));
    const PageChoices &p = a.page;
    for (int i = 0; i < p.changeCount; i++)
        add(std::string(FieldName(p.changes[i].offset)) + "=" + std::to_string(p.changes[i].value));
    if (p.faceName[0]) add(std::string("face=") + p.faceName);
    for (int i = 0; i < p.iniCount; i++)
        add(std::string("ini:") + p.ini[i].key + "=" + p.ini[i].value);
    if (p.holidays) add("holidays=" + Narrow(p.holidays));
    if (p.notes) add("notes=" + Narrow(p.notes));
    if (p.fitWidth) add("fit=" + std::to_string(p.fitWidth) + "x" + std::to_string(p.fitHeight));
    if (p.paperShort) add("paper=" + std::to_string(p.paperShort) + "x" + std::to_string(p.paperLong));
    if (p.orientation) add("orientation=" + std::to_string(p.orientation));
    if (p.dpi) add("dpi=" + std::to_string(p.dpi));
    for (int i = 0; i <= 12; i++)
        if (p.captions[i]) add("caption" + std::to_string(i) + "=" + Narrow(p.captions[i]));
    return out;
}

} // namespace

// Every option with a good value, alone or with others, into the record.
TEST(HostCommandLine, OptionsFillTheRecord)
{
    const struct {
        const char *line;
        const char *want;
    } cases[] = {
        {"apply in.jpg out.png", "[in.jpg] [out.png]"},
        {"apply --sample out.png", "[out.png] sample"},
        {"apply in.jpg out.png --dir D --format jpg --quality 50", "[in.jpg] [out.png] dir=D format=3 quality=50"},
        {"apply in.jpg out.png --format BMP", "[in.jpg] [out.png] format=1"},
        {"apply in.jpg out.png --format jpeg", "[in.jpg] [out.png] format=3"},
        {"apply in.jpg out.png --year 2027 --month 2", "[in.jpg] [out.png] year=2027 month=2"},
        {"apply in.jpg out.png --month 2 --month 3", "[in.jpg] [out.png] month=3"},
        {"apply in.jpg out.png --layout 1 --language kanji", "[in.jpg] [out.png] layout=1 language=1"},
        {"apply in.jpg out.png --language EN", "[in.jpg] [out.png] language=0"},
        {"apply in.jpg out.png --font Arial --font-size 20", "[in.jpg] [out.png] fontSize=20 face=Arial"},
        {"apply in.jpg out.png --bold --italic", "[in.jpg] [out.png] bold=1 italic=1"},
        {"apply in.jpg out.png --bold --no-bold --no-italic", "[in.jpg] [out.png] bold=0 italic=0"},
        {"apply in.jpg out.png --shadow 3", "[in.jpg] [out.png] shadowOffset=3"},
        {"apply in.jpg out.png --shadow 3,2", "[in.jpg] [out.png] shadowOffset=3 shadowBlur=2"},
        {"apply in.jpg out.png --shadow-colour 1,2,3",
         "[in.jpg] [out.png] shadowRed=1 shadowGreen=2 shadowBlue=3"},
        {"apply in.jpg out.png --lines v", "[in.jpg] [out.png] horizontalLines=0 verticalLines=1"},
        {"apply in.jpg out.png --lines vh", "[in.jpg] [out.png] horizontalLines=1 verticalLines=1"},
        {"apply in.jpg out.png --lines none", "[in.jpg] [out.png] horizontalLines=0 verticalLines=0"},
        {"apply in.jpg out.png --line-colour 4,5,6 --margin 7",
         "[in.jpg] [out.png] lineRed=4 lineGreen=5 lineBlue=6 margin=7"},
        {"apply in.jpg out.png --numbers corner", "[in.jpg] [out.png] numberPosition=1"},
        {"apply in.jpg out.png --numbers centered", "[in.jpg] [out.png] numberPosition=0"},
        {"apply in.jpg out.png --first-day 1", "[in.jpg] [out.png] ini:FirstDay=1"},
        {"apply in.jpg out.png --holidays jp,mine.txt", "[in.jpg] [out.png] holidays=jp,mine.txt"},
        {"apply in.jpg out.png --holiday-colour 9,9,9 --saturday-colour 0,0,255 --sunday-colour 255,0,0",
         "[in.jpg] [out.png] ini:HolidayColour=9,9,9 ini:SaturdayColour=0,0,255 ini:SundayColour=255,0,0"},
        {"apply in.jpg out.png --title-year --no-title-year", "[in.jpg] [out.png] ini:TitleYear=0"},
        {"apply in.jpg out.png --auto-size --holiday-names --week-numbers",
         "[in.jpg] [out.png] ini:AutoSize=1 ini:HolidayNames=1 ini:WeekNumbers=1"},
        {"apply in.jpg out.png --no-auto-size --no-holiday-names --no-week-numbers",
         "[in.jpg] [out.png] ini:AutoSize=0 ini:HolidayNames=0 ini:WeekNumbers=0"},
        {"apply in.jpg out.png --notes a.txt --note-colour 1,1,1",
         "[in.jpg] [out.png] ini:NoteColour=1,1,1 notes=a.txt"},
        {"apply in.jpg out.png --fit 800x600", "[in.jpg] [out.png] fit=800x600"},
        {"apply in.jpg out.png --long-side 3000", "[in.jpg] [out.png] fit=3000x3000"},
        {"apply in.jpg out.png --photo-area top-half", "[in.jpg] [out.png] ini:PhotoArea=TopHalf"},
        {"apply in.jpg out.png --photo-area quarter", "[in.jpg] [out.png] ini:PhotoArea=Quarter"},
        {"apply in.jpg out.png --mini-months", "[in.jpg] [out.png] ini:MiniMonths=1"},
        {"apply in.jpg out.png --caption Minka", "[in.jpg] [out.png] caption0=Minka"},
        // Every month's, then the third and the twelfth page's own; a value
        // whose '=' follows no place is a caption as it is.
        {"year 2027 p.jpg --caption All --caption 3=Minka --caption=12=Rex --caption 1+1=2",
         "[2027] [p.jpg] caption0=1+1=2 caption3=Minka caption12=Rex"},
        {"apply in.jpg out.png --dpi 200", "[in.jpg] [out.png] ini:Dpi=200 dpi=200"},
        // Paper implies AutoSize unless a font size or AutoSize is chosen.
        {"apply in.jpg out.png --paper A4", "[in.jpg] [out.png] ini:Dpi=300 ini:AutoSize=1 ini:Focus=auto paper=2100x2970"},
        {"apply in.jpg out.png --paper a4 --font-size 20", "[in.jpg] [out.png] fontSize=20 ini:Dpi=300 ini:Focus=auto paper=2100x2970"},
        {"apply in.jpg out.png --paper A4 --no-auto-size", "[in.jpg] [out.png] ini:AutoSize=0 ini:Dpi=300 ini:Focus=auto paper=2100x2970"},
        {"apply in.jpg out.png --paper 100x50mm --landscape --dpi 150",
         "[in.jpg] [out.png] ini:Dpi=150 ini:AutoSize=1 ini:Focus=auto paper=500x1000 orientation=2 dpi=150"},
        {"apply in.jpg out.png --portrait", "[in.jpg] [out.png] orientation=1"},
        {"year 2027 p.jpg --out pages --sheet s.png --cover c.jpg --overwrite --format bmp",
         "[2027] [p.jpg] out=pages format=1 sheet=s.png overwrite cover=c.jpg"},
        {"year --from 2027-09 p.jpg --out pages", "[p.jpg] out=pages from=2027-09"},
        {"year 2027 p.jpg --out pages --pdf y.pdf", "[2027] [p.jpg] out=pages pdf=y.pdf"},
        {"apply in.jpg out.jpg --pdf page.pdf", "[in.jpg] [out.jpg] pdf=page.pdf"},
        {"settings --dir D --month 2 --first-day 1", "dir=D month=2 ini:FirstDay=1"},
        {"options --dir D", "dir=D"},
        {"view in.jpg --dir D", "[in.jpg] dir=D"},
        {"view", ""},
        {"sample out.jpg --format jpg --quality 100", "[out.jpg] format=3 quality=100"},
        {"title", ""},
        // A lone "-" is an argument, not an option.
        {"apply in.jpg -", "[in.jpg] [-]"},
        // A value after "=" as after a blank: numbers, words, paths, lists;
        // only the first "=" splits.
        {"apply in.jpg out.png --month=2 --layout=1 --shadow=3,2",
         "[in.jpg] [out.png] month=2 layout=1 shadowOffset=3 shadowBlur=2"},
        {"apply in.jpg out.png --dir=D --holidays=jp,a=b.txt --notes=n.txt --format=jpg",
         "[in.jpg] [out.png] dir=D format=3 holidays=jp,a=b.txt notes=n.txt"},
        {"year 2027 p.jpg --out=pages --sheet=s.png --cover=c.jpg --auto-size",
         "[2027] [p.jpg] out=pages sheet=s.png cover=c.jpg ini:AutoSize=1"},
        {"year --from=2027-09 p.jpg --out=pages", "[p.jpg] out=pages from=2027-09"},
        {"apply in.jpg out.png --month=2 --month 3", "[in.jpg] [out.png] month=3"},
        // YEAR, one photo or twelve; a photo named by digits and more is no YEAR.
        {"year --from 2027-09 2027.jpg --out o", "[2027.jpg] out=o from=2027-09"},
        {"year 2027 1 2 3 4 5 6 7 8 9 10 11 12 --out o",
         "[2027] [1] [2] [3] [4] [5] [6] [7] [8] [9] [10] [11] [12] out=o"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Parse(c.line), LineRuns) << c.line << ": " << line.refusal;
        EXPECT_EQ(Describe(line.arguments), c.want) << c.line;
        EXPECT_EQ(Narrow(line.command->name), std::string(c.line).substr(0, std::string(c.line).find(' ')))
            << c.line;
    }
}

// Each mistake refused with kvhost's first line of it (the usage follows).
TEST(HostCommandLine, MistakesAreRefusedWithTheirReason)
{
    const struct {
        const char *line;
        const char *want;
    } cases[] = {
        {"bogus", "kvhost: unknown command bogus (kvhost --help lists them)"},
        {"apply", "kvhost apply: an argument is missing"},
        {"apply a.png", "kvhost apply: give IN and OUT (or --sample OUT)"},
        {"apply a.png b.png c.png", "kvhost apply: too many arguments"},
        {"apply --sample", "kvhost apply: an argument is missing"},
        {"apply --sample a.png b.png", "kvhost apply: with --sample give only OUT"},
        {"apply a b --year 99", "kvhost apply: --year 99: year is a whole number from 100 to 2500"},
        {"apply a b --year 2027x", "kvhost apply: --year 2027x: year is a whole number from 100 to 2500"},
        {"apply a b --month 13", "kvhost apply: --month 13: month is a whole number from 1 to 12"},
        {"apply a b --layout 2", "kvhost apply: --layout 2: give one of 0, 1"},
        {"year 2027 p.jpg --caption 13=x",
         "kvhost year: --caption 13=x: give TEXT or N=TEXT, N the page 1-12, at most 120 characters"},
        {"year 2027 p.jpg --caption 3=",
         "kvhost year: --caption 3=: give TEXT or N=TEXT, N the page 1-12, at most 120 characters"},
        {"apply a b --language fr", "kvhost apply: --language fr: give one of en, kanji"},
        {"apply a b --font-size 1", "kvhost apply: --font-size 1: fontSize is a whole number from 2 to 100"},
        {"apply a b --font ThirtyTwoBytesLongFaceNameXXXXXXX",
         "kvhost apply: --font ThirtyTwoBytesLongFaceNameXXXXXXX: a face name of 1 to 31 bytes in the "
         "system's code page"},
        {"apply a b --shadow 1,99",
         "kvhost apply: --shadow 1,99: give OFFSET[,BLUR]: shadowOffset from 0 to 128 (0: no shadow), "
         "shadowBlur from 0 to 10"},
        {"apply a b --shadow 1,2,3",
         "kvhost apply: --shadow 1,2,3: give OFFSET[,BLUR]: shadowOffset from 0 to 128 (0: no shadow), "
         "shadowBlur from 0 to 10"},
        {"apply a b --shadow-colour 1,2", "kvhost apply: --shadow-colour 1,2: give R,G,B, each from 0 to 255"},
        {"apply a b --shadow-colour 1,2,", "kvhost apply: --shadow-colour 1,2,: give R,G,B, each from 0 to 255"},
        {"apply a b --lines q", "kvhost apply: --lines q: give one of h, v, hv, vh, none"},
        {"apply a b --line-colour 1,2,300", "kvhost apply: --line-colour 1,2,300: give R,G,B, each from 0 to 255"},
        {"apply a b --margin -1", "kvhost apply: --margin -1: margin is a whole number from 0 to 100"},
        {"apply a b --numbers middle", "kvhost apply: --numbers middle: give one of centred, centered, corner"},
        {"apply a b --first-day 7", "kvhost apply: --first-day 7: the first column's weekday, 0 (Sunday) to 6"},
        {"apply a b --holiday-colour x", "kvhost apply: --holiday-colour x: give R,G,B, each from 0 to 255"},
        {"apply a b --saturday-colour 1,2,3,4",
         "kvhost apply: --saturday-colour 1,2,3,4: give R,G,B, each from 0 to 255"},
        {"apply a b --sunday-colour ,", "kvhost apply: --sunday-colour ,: give R,G,B, each from 0 to 255"},
        {"apply a b --note-colour 256,0,0", "kvhost apply: --note-colour 256,0,0: give R,G,B, each from 0 to 255"},
        {"apply a b --locale xx-notreal",
         "kvhost apply: --locale xx-notreal: not a locale the system knows; give a name such as fr-FR, "
         "de-DE or ko-KR"},
        {"apply a b --fit 10", "kvhost apply: --fit 10: give WIDTHxHEIGHT, each from 1 to 60000 pixels"},
        {"apply a b --fit 0x10", "kvhost apply: --fit 0x10: give WIDTHxHEIGHT, each from 1 to 60000 pixels"},
        {"apply a b --long-side 70000",
         "kvhost apply: --long-side 70000: give the long side, each from 1 to 60000 pixels"},
        {"apply a b --photo-area half", "kvhost apply: --photo-area half: give one of quarter, top-half"},
        {"apply a b --paper B9",
         "kvhost apply: --paper B9: give A5, A4, A3, Letter, Legal, Tabloid or WxHmm (each side 10-2000 mm)"},
        {"apply a b --dpi 10", "kvhost apply: --dpi 10: a whole number from 50 to 1200"},
        {"apply a b --format gif", "kvhost apply: --format gif: give one of bmp, png, jpg/jpeg"},
        {"apply a b --quality 0", "kvhost apply: --quality 0: a whole number from 1 to 100"},
        {"apply a b --quality 101x", "kvhost apply: --quality 101x: a whole number from 1 to 100"},
        {"sample a --pdf x.pdf", "kvhost sample: --pdf is not an option of sample"},
        {"apply a b --pdf", "kvhost apply: --pdf needs a value"},
        {"apply a b --bogosity", "kvhost apply: unknown option --bogosity"},
        {"apply a b --no-bogosity", "kvhost apply: unknown option --no-bogosity"},
        // Only flags have a --no- form.
        {"apply a b --no-layout", "kvhost apply: unknown option --no-layout"},
        {"apply a b --no-portrait", "kvhost apply: unknown option --no-portrait"},
        {"apply a b --no-dir", "kvhost apply: unknown option --no-dir"},
        // No end-of-options word: "--" and names that begin with "-" are options.
        {"apply a b -- c", "kvhost apply: unknown option --"},
        {"apply -in.jpg b", "kvhost apply: unknown option -in.jpg"},
        {"year 2027 p.jpg --out o --year 2000",
         "kvhost year: --year: not an option of year, which paints every month of its year"},
        {"year 2027 p.jpg --out o --month 2",
         "kvhost year: --month: not an option of year, which paints every month of its year"},
        // The value is looked for before the command refuses the option.
        {"year 2027 p.jpg --out o --year", "kvhost year: --year needs a value"},
        {"year", "kvhost year: an argument is missing"},
        {"year 1 2 3 4 5 6 7 8 9 10 11 12 13 14",
         "kvhost year: give one photo for every month or twelve, one per month (13 given)"},
        {"year 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
         "kvhost year: give one photo for every month or twelve, one per month (16 given)"},
        {"options x", "kvhost options: too many arguments"},
        {"view a b", "kvhost view: too many arguments"},
        {"sample", "kvhost sample: an argument is missing"},
        {"sample a b", "kvhost sample: too many arguments"},
        {"title x", "kvhost title: too many arguments"},
        // "=" gives a value to an option that takes one, and only there.
        {"apply a b --month=", "kvhost apply: --month needs a value after ="},
        {"apply a b --dir=", "kvhost apply: --dir needs a value after ="},
        {"apply a b --month=13", "kvhost apply: --month 13: month is a whole number from 1 to 12"},
        {"apply a b --bold=1",
         "kvhost apply: --bold=1: --bold takes no value; give --bold for on, --no-bold for off"},
        {"apply a b --no-week-numbers=0",
         "kvhost apply: --no-week-numbers=0: --no-week-numbers takes no value; give --week-numbers "
         "for on, --no-week-numbers for off"},
        {"apply --sample=yes a", "kvhost apply: --sample=yes: --sample takes no value; give --sample alone"},
        {"apply a b --out=o", "kvhost apply: --out is not an option of apply"},
        {"apply a b --bogosity=1", "kvhost apply: unknown option --bogosity"},
        {"apply a b --focus 3=top",
         "kvhost apply: --focus N=FOCUS is for a page of a year; apply paints one page: give the "
         "focus without N="},
        {"year 2027 p.jpg --out o --year=2000",
         "kvhost year: --year: not an option of year, which paints every month of its year"},
        // The first mistake is the one told.
        {"apply a b --month 13 --bogus", "kvhost apply: --month 13: month is a whole number from 1 to 12"},
        {"apply a b --bogosity --month 13", "kvhost apply: unknown option --bogosity"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Parse(c.line), LineRefused) << c.line;
        EXPECT_EQ(FirstLine(line.refusal), c.want) << c.line;
    }
}

TEST(HostCommandLine, ARefusalEndsWithTheCommandsUsage)
{
    ASSERT_EQ(Parse("sample a b"), LineRefused);
    EXPECT_STREQ(line.refusal, "kvhost sample: too many arguments\nusage: kvhost sample OUT\n"
                               "(kvhost --help tells more)\n");
    ASSERT_EQ(Parse("bogus --dir x"), LineRefused);
    EXPECT_STREQ(line.refusal, "kvhost: unknown command bogus (kvhost --help lists them)\n");
}

// A help word anywhere asks for help, unless a mistake came before it.
TEST(HostCommandLine, HelpWords)
{
    const struct {
        const char *line;
        int want;
    } cases[] = {
        {"", LineHelp},
        {"--help", LineHelp},
        {"-h", LineHelp},
        {"/?", LineHelp},
        {"apply --help", LineHelp},
        {"year 2027 -h --bogus", LineHelp},
        {"apply a b --bogus --help", LineRefused},
        {"help", LineRuns},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Parse(c.line), c.want) << "[" << c.line << "]";
}

// Every option of the table is taken by the commands its row names and
// refused by name by every other; one that takes a value and has none is
// refused for it.
TEST(HostCommandLine, EveryOptionGoesWithItsCommands)
{
    // Arguments each command takes at least.
    const struct {
        unsigned bit;
        const char *arguments;
    } commands[] = {
        {ForApply, "apply in.jpg out.png"}, {ForYear, "year 2027 p.jpg --out o"},
        {ForOptions, "options"}, {ForSettings, "settings"}, {ForView, "view"},
        {ForSample, "sample out.png"}, {ForTitle, "title"}, {ForHelp, "help"},
    };
    for (int i = 0; i < hostOptionCount; i++) {
        const HostOption &option = hostOptions[i];
        std::string name = Narrow(option.name);
        for (const auto &command : commands) {
            std::string base = command.arguments, commandName = base.substr(0, base.find(' '));
            std::string label = base + " " + name;
            int result = Parse(label);
            if (!(option.commands & command.bit)) {
                ASSERT_EQ(result, LineRefused) << label;
                EXPECT_EQ(FirstLine(line.refusal),
                          "kvhost " + commandName + ": " + name + " is not an option of " + commandName)
                    << label;
            } else if (option.value != ValueNone) {
                ASSERT_EQ(result, LineRefused) << label;
                EXPECT_EQ(FirstLine(line.refusal), "kvhost " + commandName + ": " + name + " needs a value")
                    << label;
            } else if (!(option.refusedBy & command.bit)) {
                // --sample takes the place of IN.
                EXPECT_EQ(result, name == "--sample" ? LineRefused : LineRuns) << label << ": " << line.refusal;
            }
        }
    }
}

// The rows that set ini keys: each names a key of the table, no key twice;
// its flag is spelt as kvhost spells its options, is found by the ini key
// lookup (its --no- form by FindOption alone) and takes the page's
// commands, with a --no- form where the key is 0 or 1. Every key but the
// dpi, which the paper writes, has its flag.
TEST(HostCommandLine, EveryIniKeyHasItsFlag)
{
    std::vector<const IniKey *> flagged;
    for (int i = 0; i < hostOptionCount; i++) {
        const HostOption &row = hostOptions[i];
        if (!row.iniKey)
            continue;
        std::string flag = Narrow(row.name);
        const IniKey *key = IniKeyOfOption(&row);
        ASSERT_TRUE(key != NULL) << flag << ": no key " << row.iniKey;
        EXPECT_STREQ(key->name, row.iniKey) << flag << ": the key's name as the table spells it";
        EXPECT_TRUE(std::find(flagged.begin(), flagged.end(), key) == flagged.end())
            << flag << ": " << key->name << " has a flag already";
        flagged.push_back(key);
        EXPECT_EQ(flag.compare(0, 2, "--"), 0) << flag;
        for (size_t c = 2; c < flag.size(); c++)
            EXPECT_TRUE(islower((unsigned char)flag[c]) || isdigit((unsigned char)flag[c]) || flag[c] == '-')
                << key->name << ": " << flag;
        EXPECT_EQ(FindIniKeyByFlag(row.name), key) << flag;
        EXPECT_EQ(row.commands, (unsigned)ForPage) << flag;
        bool zeroOrOne = key->kind == IniInteger && key->minimum == 0 && key->maximum == 1 &&
                         row.value == ValueNone;
        EXPECT_EQ(row.negatable != 0, zeroOrOne) << flag << ": its --no- form";
        int negated = 0;
        std::wstring opposite = L"--no-" + std::wstring(row.name + 2);
        const HostOption *found = FindOption(opposite.c_str(), &negated);
        EXPECT_EQ(found == &row && negated, row.negatable != 0) << Narrow(opposite.c_str());
        EXPECT_TRUE(FindIniKeyByFlag(opposite.c_str()) == NULL) << Narrow(opposite.c_str());
    }
    for (int i = 0; i < iniKeyCount; i++) {
        bool has = std::find(flagged.begin(), flagged.end(), &iniKeys[i]) != flagged.end();
        EXPECT_EQ(has, strcmp(iniKeys[i].name, "Dpi") != 0) << iniKeys[i].name << (has ? " has" : " lacks")
                                                            << " a flag";
    }
    const wchar_t *const strangers[] = {L"--FIRST-DAY", L"FirstDay", L"--dpi", L"--bold", L""};
    for (const wchar_t *name : strangers)
        EXPECT_TRUE(FindIniKeyByFlag(name) == NULL) << '"' << Narrow(name) << '"';
    EXPECT_TRUE(FindIniKeyByFlag(NULL) == NULL);
}

// What --help shows after an option and what scripts/kvhost is told
// follows it (--list-options) agree: a value where help names one, a flag
// where it names none; every path-valued option names a file or folder.
TEST(HostCommandLine, OptionValuesAgreeWithTheirHelp)
{
    for (int i = 0; i < hostOptionCount; i++) {
        const HostOption &option = hostOptions[i];
        std::string name = Narrow(option.name);
        EXPECT_EQ(option.valueHelp != NULL, option.value != ValueNone) << name;
        EXPECT_EQ(option.negatable != 0 && option.value != ValueNone, false) << name;
        EXPECT_TRUE(option.help || option.helpText) << name;
    }
    const struct {
        const char *name;
        OptionValue want;
    } kinds[] = {
        {"--dir", ValuePath}, {"--out", ValuePath}, {"--sheet", ValuePath}, {"--cover", ValuePath},
        {"--pdf", ValuePath},
        {"--holidays", ValuePaths}, {"--notes", ValuePaths}, {"--from", ValueText},
        {"--format", ValueText}, {"--sample", ValueNone}, {"--bold", ValueNone},
    };
    for (const auto &k : kinds) {
        int negated = 0;
        std::wstring name(k.name, k.name + strlen(k.name));
        const HostOption *option = FindOption(name.c_str(), &negated);
        ASSERT_TRUE(option) << k.name;
        EXPECT_EQ(option->value, k.want) << k.name;
    }
}

// A mistyped option or command is answered with the nearest word among the
// options of that command (or the commands): one or two edits, a swap of
// neighbours, or the start of one word alone; none for a short or far word.
TEST(HostCommandLine, MistypedWordsGetTheNearestOne)
{
    const struct {
        const char *line;
        const char *want;
    } cases[] = {
        {"apply a b --monht 2", "kvhost apply: unknown option --monht; did you mean --month?"},
        {"apply a b --mont 2", "kvhost apply: unknown option --mont; did you mean --month?"},
        {"apply a b --mon 2", "kvhost apply: unknown option --mon; did you mean --month?"},
        {"apply a b --month-colour 1,2,3", "kvhost apply: unknown option --month-colour"},
        {"apply a b --holday-colour 1,2,3",
         "kvhost apply: unknown option --holday-colour; did you mean --holiday-colour?"},
        {"apply a b --no-bodl", "kvhost apply: unknown option --no-bodl; did you mean --no-bold?"},
        {"apply a b --week", "kvhost apply: unknown option --week; did you mean --week-numbers?"},
        {"apply a b --dpii=300", "kvhost apply: unknown option --dpii; did you mean --dpi?"},
        {"apply a b --lnes h", "kvhost apply: unknown option --lnes; did you mean --lines?"},
        {"apply a b --fonts Arial", "kvhost apply: unknown option --fonts; did you mean --font?"},
        // Words as near as each other are all named.
        {"apply a b --fir 10x10", "kvhost apply: unknown option --fir; did you mean --dir or --fit?"},
        // Short words and words far from all: nothing is guessed.
        {"apply a b --fo x", "kvhost apply: unknown option --fo"},
        {"apply a b --colour red", "kvhost apply: unknown option --colour"},
        {"apply a b -x", "kvhost apply: unknown option -x"},
        // Only the command's own options: --sheet is year's.
        {"apply a b --shet s.png", "kvhost apply: unknown option --shet"},
        {"year 2027 p.jpg --out o --shet s.png", "kvhost year: unknown option --shet; did you mean --sheet?"},
        {"year 2027 p.jpg --out o --mont 2", "kvhost year: unknown option --mont; did you mean --font?"},
        // Command words, also named to help.
        {"yaer 2027", "kvhost: unknown command yaer; did you mean year? (kvhost --help lists them)"},
        {"aply a b", "kvhost: unknown command aply; did you mean apply? (kvhost --help lists them)"},
        {"setings", "kvhost: unknown command setings; did you mean settings? (kvhost --help lists them)"},
        {"--verison", "kvhost: unknown command --verison; did you mean --version? (kvhost --help lists them)"},
        {"paint a b", "kvhost: unknown command paint (kvhost --help lists them)"},
        {"help yaer", "kvhost help: unknown command yaer; did you mean year? (kvhost --help lists them)"},
        {"help bogus", "kvhost help: unknown command bogus (kvhost --help lists them)"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Parse(c.line), LineRefused) << c.line;
        EXPECT_EQ(FirstLine(line.refusal), c.want) << c.line;
    }
}

// year's photos: one or twelve after YEAR or with --from, never YEAR and
// --from together; every other count is told by number, before any file
// is looked at.
TEST(HostCommandLine, YearSaysWhatItWasGiven)
{
    const std::string twelve = " 1.jpg 2.jpg 3.jpg 4.jpg 5.jpg 6.jpg 7.jpg 8.jpg 9.jpg 10.jpg 11.jpg 12.jpg";
    const std::string clear = "kvhost year: give one photo for every month or twelve, one per month ";
    const struct {
        const char *label;
        std::string line;
        std::string want;   // empty: it runs
    } cases[] = {
        {"YEAR, no photo", "year 2027 --out o", clear + "(none given)"},
        {"YEAR, one", "year 2027 p.jpg --out o", ""},
        {"YEAR, two", "year 2027 a.jpg b.jpg --out o", clear + "(2 given)"},
        {"YEAR, eleven", "year 2027" + twelve.substr(0, twelve.rfind(' ')) + " --out o", clear + "(11 given)"},
        {"YEAR, twelve", "year 2027" + twelve + " --out o", ""},
        {"YEAR, thirteen", "year 2027" + twelve + " 13.jpg --out o", clear + "(13 given)"},
        {"--from, no photo", "year --from 2027-09 --out o", clear + "(none given)"},
        {"--from, two", "year --from 2027-09 a.jpg b.jpg --out o", clear + "(2 given)"},
        {"--from, thirteen", "year --from 2027-09" + twelve + " 13.jpg --out o", clear + "(13 given)"},
        {"--from, twelve", "year --from 2027-09" + twelve + " --out o", ""},
        {"--from and YEAR", "year 2027 p.jpg --from 2027-09 --out o",
         "kvhost year: --from replaces YEAR: leave out 2027 or --from 2027-09"},
        {"--from and YEAR, twelve", "year --from=2028-01 2028" + twelve + " --out o",
         "kvhost year: --from replaces YEAR: leave out 2028 or --from 2028-01"},
        {"no YEAR", "year --out o", "kvhost year: an argument is missing"},
    };
    for (const auto &c : cases) {
        int parsed = Parse(c.line);
        if (c.want.empty()) {
            EXPECT_EQ(parsed, LineRuns) << c.label << ": " << line.refusal;
            continue;
        }
        ASSERT_EQ(parsed, LineRefused) << c.label;
        EXPECT_EQ(FirstLine(line.refusal), c.want) << c.label;
    }
}

// help COMMAND, COMMAND --help and COMMAND -h ask for that command's help,
// for every command; help alone and --help for the whole one.
TEST(HostCommandLine, HelpOfOneCommand)
{
    for (int i = 0; i < hostCommandCount; i++) {
        std::string name = Narrow(hostCommands[i].name);
        for (const std::string &form : {"help " + name, name + " --help", name + " -h", name + " /?"}) {
            ASSERT_EQ(Parse(form), LineHelp) << form << ": " << line.refusal;
            EXPECT_EQ(line.command, &hostCommands[i]) << form << ": got "
                                                      << (line.command ? Narrow(line.command->name) : "none");
        }
    }
    for (const char *form : {"", "--help", "-h", "/?"}) {
        ASSERT_EQ(Parse(form), LineHelp) << "[" << form << "]";
        EXPECT_TRUE(line.command == NULL) << "[" << form << "]";
    }
    ASSERT_EQ(Parse("help year apply"), LineRefused);
    EXPECT_EQ(FirstLine(line.refusal), "kvhost help: too many arguments");
}

namespace {

// An option as docs/HOST.md's tables show it: its name and its value's
// name ("" for a flag).
struct DocumentedOption {
    std::string name, value;
};

// The code spans that begin with "--" in the first cell of each row of the
// tables headed "| Option |"; "\|" in a cell is a "|" of the value.
std::vector<DocumentedOption> DocumentedOptions(const std::string &text)
{
    std::vector<DocumentedOption> found;
    bool inTable = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        if (row.compare(0, 9, "| Option ") == 0) {
            inTable = true;
            continue;
        }
        inTable = inTable && !row.empty() && row[0] == '|';
        if (!inTable || row.compare(0, 4, "|---") == 0)
            continue;
        size_t cellEnd = 1;
        while (cellEnd < row.size() && !(row[cellEnd] == '|' && row[cellEnd - 1] != '\\'))
            cellEnd++;
        std::string cell = row.substr(1, cellEnd - 1);
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            size_t close = cell.find('`', open + 1);
            if (close == std::string::npos)
                break;
            std::string span = cell.substr(open + 1, close - open - 1), value;
            open = close;
            if (span.compare(0, 2, "--") != 0)
                continue;
            size_t blank = span.find(' ');
            if (blank != std::string::npos)
                value = span.substr(blank + 1);
            for (size_t bar = value.find("\\|"); bar != std::string::npos; bar = value.find("\\|", bar))
                value.erase(bar, 1);
            found.push_back({span.substr(0, blank), value});
        }
    }
    return found;
}

} // namespace

// docs/HOST.md's option tables and the option table agree: every option
// (the ini keys' own among them) is shown with its value's name as --help
// names it, and every option the tables show is one kvhost has, with that
// value. The file is read where the source tree holds it, above build/.
TEST(HostCommandLine, TheDocsOptionTablesMatchTheOptionTable)
{
    std::string path = BuildFolder() + "..\\docs\\HOST.md";
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty()) << "cannot read " << path;
    std::vector<DocumentedOption> documented = DocumentedOptions(std::string(bytes.begin(), bytes.end()));
    ASSERT_FALSE(documented.empty()) << path << " has no table headed | Option |";

    std::vector<const HostOption *> options;
    for (int i = 0; i < hostOptionCount; i++)
        options.push_back(&hostOptions[i]);
    for (const HostOption *option : options) {
        std::string name = Narrow(option->name), want = option->valueHelp ? option->valueHelp : "";
        std::string forms;
        bool shown = false;
        for (const DocumentedOption &d : documented)
            if (d.name == name) {
                shown = shown || d.value == want;
                forms += " `" + d.name + (d.value.empty() ? "" : " " + d.value) + "`";
            }
        EXPECT_TRUE(shown) << name << ": the tables lack `" << name << (want.empty() ? "" : " " + want)
                           << "`; got" << (forms.empty() ? " none" : forms);
    }
    for (const DocumentedOption &d : documented) {
        int negated = 0;
        std::wstring name(d.name.begin(), d.name.end());
        const HostOption *option = FindOption(name.c_str(), &negated);
        if (!option) {
            ADD_FAILURE() << "the tables name " << d.name << ", which is no option of kvhost";
            continue;
        }
        std::string want = option->valueHelp && !negated ? option->valueHelp : "";
        if (!d.value.empty()) {
            EXPECT_EQ(d.value, want) << d.name << "'s value in the tables";
        }
    }
}
