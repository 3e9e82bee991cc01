// kvhost's command line: the commands' rows, the record of what was asked
// for, and the one parser that fills it from the option table
// (host/cli/option_table.h). Every argument is checked here, before any
// file is read or written.
#pragma once
#include "host/page/page_choices.h"
#include "host/pictures/picture_formats.h"
#include "host/plugin/plugin.h"

enum { MaxPositional = 16, UsageExit = 2 };

struct HostArguments {
    const wchar_t *positional[MaxPositional];   // after the command's name
    int count;
    const wchar_t *dir;      // --dir: the settings folder
    const wchar_t *out;      // --out: the output folder of `year`
    int format;              // --format, a row of the picture-format table; 0 not given
    int quality;             // --quality for JPEG; 0 not given
    const wchar_t *sheet;    // --sheet: a contact sheet of the year's pages
    int sample;              // --sample: paint onto the built-in picture
    int overwrite;           // --overwrite: year may replace files it did not write
    const wchar_t *from;     // --from YYYY-MM: year's first month, in place of YEAR
    const wchar_t *cover;    // --cover PHOTO: year's cover page
    const wchar_t *pdf;      // --pdf FILE: a PDF of the pages too
    const wchar_t *coverText;  // --cover-text TEXT: the cover's words, or null for the span
    const wchar_t *plan;     // --plan FILE: year's photos, cover and each page's cut from a plan
    PageChoices page;
};

// Each command's bit; an option's row names the commands that take it.
enum {
    ForApply = 1, ForYear = 2, ForOptions = 4, ForSettings = 8, ForView = 16, ForSample = 32,
    ForTitle = 64, ForHelp = 128, ForVersion = 256, ForPlan = 512,
    ForPage = ForApply | ForYear | ForSettings | ForPlan,   // the page options
};

typedef int (*CommandRun)(Plugin *plugin, const HostArguments *arguments);
// A command's own rule for its arguments, after every option is read:
// words is how many were typed (positional holds the first MaxPositional).
// 0 with the mistake in message.
typedef int (*ArgumentCheck)(const HostArguments *arguments, int words, char *message, int size);

struct HostCommand {
    const wchar_t *name;
    unsigned bit;             // For*
    int minCount, maxCount;   // arguments after the command's name
    int needsPlugin;
    CommandRun run;
    const char *usage;
    const char *help;
    const char *examples;     // lines, each ending "\n", in its help and the whole help; or null
    const char *moreExamples; // lines in its own help only, or null
    ArgumentCheck check;      // or null
};

// What the parser made of a command line.
enum { LineRuns, LineHelp, LineRefused };
struct CommandLine {
    const HostCommand *command;   // LineHelp: the command asked about, null for the whole help
    HostArguments arguments;
    char refusal[8192];           // LineRefused: the whole text for standard error
};

// argv[1] is the command's name, the rest its arguments and options; an
// option that takes a value takes it as the next word or after "=" in the
// same one (--month=2). LineHelp for no arguments, a help word anywhere or
// `help COMMAND`; LineRefused (exit UsageExit) with the reason and the
// command's usage in line->refusal.
int ParseCommandLine(const HostCommand *commands, int commandCount, int argc, wchar_t **argv,
                     CommandLine *line);
// The help text of the commands and every option.
void PrintHelp(const HostCommand *commands, int commandCount);
// One command's usage, what it does, its options and its examples.
void PrintCommandHelp(const HostCommand *command);
