// The one parser of kvhost's command line: the command by its name, then
// each word as an argument, or an option of the option table with its
// value. The first mistake ends the parse with its reason and the
// command's usage; nothing has been read or written by then.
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
    MadeOption made;
    int negated = 0;
    const HostOption *option = FindOption(name, &made, &negated);
    return option && (option->commands & command->bit) != 0;
}

static const HostCommand *FindCommand(const HostCommand *commands, int count, const wchar_t *name)
{
    for (int i = 0; i < count; i++)
        if (wcscmp(commands[i].name, name) == 0)
            return &commands[i];
    return NULL;
}

// One option at argv[*at] (and its value after it); 0 with the mistake.
static int TakeOption(const HostCommand *command, int argc, wchar_t **argv, int *at,
                      HostArguments *arguments, char *message, int size)
{
    const wchar_t *word = argv[*at];
    MadeOption made;
    int negated = 0;
    const HostOption *option = FindOption(word, &made, &negated);
    if (!option)
        return FormatText(message, size, "unknown option %ls", word), 0;
    if (!(option->commands & command->bit))
        return FormatText(message, size, "%ls is not an option of %ls", word, command->name), 0;
    int takesValue = option->value != ValueNone;
    if (takesValue && *at + 1 >= argc)
        return FormatText(message, size, "%ls needs a value", word), 0;
    const wchar_t *value = takesValue ? argv[++*at] : NULL;
    if (option->refusedBy & command->bit)
        return Refuse(message, size, option, NULL, "%s", option->refusal);
    return option->parse(option, value, negated, arguments, message, size);
}

// The command's arguments and options into arguments; 0 with the mistake
// in message. help: --help was among them.
static int ParseArguments(const HostCommand *command, int argc, wchar_t **argv,
                          HostArguments *arguments, int *help, char *message, int size)
{
    for (int i = 2; i < argc; i++) {
        const wchar_t *word = argv[i];
        if (IsHelpWord(word)) {
            *help = 1;
            continue;
        }
        if (word[0] != L'-' || word[1] == 0) {
            if (arguments->count == MaxPositional)
                return FormatText(message, size, "too many arguments"), 0;
            arguments->positional[arguments->count++] = word;
            continue;
        }
        if (!TakeOption(command, argc, argv, &i, arguments, message, size))
            return 0;
    }
    FinishPageChoices(&arguments->page);
    if (arguments->count < command->minCount)
        return FormatText(message, size, "an argument is missing"), 0;
    if (arguments->count > command->maxCount)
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
        FormatText(line->refusal, sizeof line->refusal,
                   "kvhost: unknown command %ls (kvhost --help lists them)\n", argv[1]);
        return LineRefused;
    }
    line->command = command;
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
