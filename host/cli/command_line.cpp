// The one parser of kvhost's command line: the command by its name, then
// each word as an argument, or an option of the option table with its
// value (the next word, or after "=" in the same one). The first mistake
// ends the parse with its reason and the command's usage; nothing has been
// read or written by then.
#include "host/cli/command_line.h"
#include "host/base/console_text.h"
#include "host/cli/option_parsers.h"
#include <string.h>
#include <wchar.h>

static int IsHelpWord(const wchar_t *word)
{
    return wcscmp(word, L"--help") == 0 || wcscmp(word, L"-h") == 0 || wcscmp(word, L"/?") == 0;
}

static int TakesOption(const HostCommand *command, const wchar_t *name)
{
    int negated = 0;
    const HostOption *option = FindOption(name, &negated);
    return option && (option->commands & command->bit) != 0;
}

static const HostCommand *FindCommand(const HostCommand *commands, int count, const wchar_t *name)
{
    for (int i = 0; i < count; i++)
        if (wcscmp(commands[i].name, name) == 0)
            return &commands[i];
    return NULL;
}

// "kvhost: unknown command yaer; did you mean year? (...)" for standard error.
static void RefuseCommand(const HostCommand *commands, int count, const char *who,
                          const wchar_t *name, char *text, int size)
{
    NearWord guess;
    char nearText[256];
    StartNearWord(&guess, name);
    for (int i = 0; i < count; i++)
        OfferWord(&guess, commands[i].name);
    SayNearWord(&guess, nearText, sizeof nearText);
    FormatText(text, size, "%s: unknown command %ls%s (kvhost --help lists them)\n", who, name,
               nearText);
}

// "--month=2" as the name and its value; the value is null without "=".
static const wchar_t *SplitJoinedValue(const wchar_t *word, wchar_t *name, int size)
{
    const wchar_t *equals = wcschr(word, L'=');
    if (word[0] != L'-' || word[1] != L'-' || !equals || equals - word >= size)
        return NULL;
    wmemcpy(name, word, equals - word);
    name[equals - word] = 0;
    return equals + 1;
}

static int RefuseUnknownOption(const HostCommand *command, const wchar_t *word, char *message,
                               int size)
{
    NearWord guess;
    char nearText[256];
    StartNearWord(&guess, word);
    OfferOptions(&guess, command->bit);
    SayNearWord(&guess, nearText, sizeof nearText);
    return FormatText(message, size, "unknown option %ls%s", word, nearText), 0;
}

// "--bold=0": a flag is on by its name, off by its --no- form.
static int RefuseJoinedFlag(const HostOption *option, const wchar_t *typed, const wchar_t *name,
                            char *message, int size)
{
    if (!option->negatable)
        return FormatText(message, size, "%ls: %ls takes no value; give %ls alone", typed, name,
                          name), 0;
    return FormatText(message, size, "%ls: %ls takes no value; give %ls for on, --no-%ls for off",
                      typed, name, option->name, option->name + 2), 0;
}

// One option at argv[*at] (and its value after it or after "="); 0 with
// the mistake.
static int TakeOption(const HostCommand *command, int argc, wchar_t **argv, int *at,
                      HostArguments *arguments, char *message, int size)
{
    wchar_t name[NearWordSize];
    const wchar_t *word = argv[*at];
    const wchar_t *joined = SplitJoinedValue(word, name, NearWordSize);
    if (joined)
        word = name;
    int negated = 0;
    const HostOption *option = FindOption(word, &negated);
    if (!option)
        return RefuseUnknownOption(command, word, message, size);
    if (!(option->commands & command->bit))
        return FormatText(message, size, "%ls is not an option of %ls", word, command->name), 0;
    int takesValue = option->value != ValueNone;
    if (joined && !takesValue)
        return RefuseJoinedFlag(option, argv[*at], word, message, size);
    if (joined && !*joined)
        return FormatText(message, size, "%ls needs a value after =", word), 0;
    if (takesValue && !joined && *at + 1 >= argc)
        return FormatText(message, size, "%ls needs a value", word), 0;
    const wchar_t *value = joined ? joined : takesValue ? argv[++*at] : NULL;
    if (option->refusedBy & command->bit)
        return Refuse(message, size, option, NULL, "%s", option->refusal);
    return option->parse(option, value, negated, arguments, message, size);
}

// The command's arguments and options into arguments; 0 with the mistake
// in message. help: --help was among them.
static int ParseArguments(const HostCommand *command, int argc, wchar_t **argv,
                          HostArguments *arguments, int *help, char *message, int size)
{
    int words = 0;   // every word typed, also past the ones kept
    for (int i = 2; i < argc; i++) {
        const wchar_t *word = argv[i];
        if (IsHelpWord(word)) {
            *help = 1;
            continue;
        }
        if (word[0] != L'-' || word[1] == 0) {
            if (words++ < MaxPositional)
                arguments->positional[arguments->count++] = word;
            continue;
        }
        if (!TakeOption(command, argc, argv, &i, arguments, message, size))
            return 0;
    }
    if (!FinishPageChoices(&arguments->page, message, size))
        return 0;
    if (command->check && !command->check(arguments, words, message, size))
        return 0;
    if (words < command->minCount)
        return FormatText(message, size, "an argument is missing"), 0;
    if (words > command->maxCount)
        return FormatText(message, size, "too many arguments"), 0;
    if (TakesOption(command, L"--sample") && arguments->count != (arguments->sample ? 1 : 2))
        return FormatText(message, size, arguments->sample ? "with --sample give only OUT"
                                                         : "give IN and OUT (or --sample OUT)"), 0;
    return 1;
}

int ParseCommandLine(const HostCommand *commands, int commandCount, int argc, wchar_t **argv,
                     CommandLine *line)
{
    char message[512] = "";
    int help = 0;
    memset(line, 0, sizeof *line);
    if (argc < 2 || IsHelpWord(argv[1]))
        return LineHelp;
    const HostCommand *command = FindCommand(commands, commandCount, argv[1]);
    if (!command) {
        RefuseCommand(commands, commandCount, "kvhost", argv[1], line->refusal, sizeof line->refusal);
        return LineRefused;
    }
    line->command = command;
    // help COMMAND: that command's help; --version is a command's name too.
    if (command->bit == ForHelp && argc == 3 && !IsHelpWord(argv[2]) &&
        (argv[2][0] != L'-' || FindCommand(commands, commandCount, argv[2]))) {
        line->command = FindCommand(commands, commandCount, argv[2]);
        if (line->command)
            return LineHelp;
        RefuseCommand(commands, commandCount, "kvhost help", argv[2], line->refusal,
                      sizeof line->refusal);
        return LineRefused;
    }
    int parsed = ParseArguments(command, argc, argv, &line->arguments, &help, message, sizeof message);
    if (help)
        return LineHelp;
    if (!parsed) {
        FormatText(line->refusal, sizeof line->refusal,
                   "kvhost %ls: %s\nusage: %s\n(kvhost --help tells more)\n", command->name,
                   message, command->usage);
        return LineRefused;
    }
    return LineRuns;
}
