// kvhost: a host for trying and testing the plug-in from the command line,
// and for making calendar pages without an image editor. The commands and
// options are tables; `kvhost --help` prints them. Every argument is
// checked before any file is read or written, and no command writes any
// file but the output it was given (a mistake gives the usage and exit 2).
#include "settings/settings_record.h"
#include "host/console_text.h"
#include "host/dialog_watch.h"
#include "host/host.h"
#include "host/image_io.h"
#include "host/output.h"
#include "host/plugin.h"
#include "host/quality_note.h"
#include "host/shared.h"
#include <objbase.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum {
    UsageExit = 2,
    UsesDir = 1, UsesOut = 2, UsesFormat = 4, UsesQuality = 8, UsesSheet = 16, UsesSample = 32,
    UsesPage = 64, UsesOverwrite = 128, UsesFrom = 256, UsesCover = 512,
};

typedef int (*CommandRun)(Plugin *plugin, const HostArguments *arguments);

struct HostCommand {
    const wchar_t *name;
    int minCount, maxCount;   // arguments after the command's name
    unsigned options;         // the Uses* options it takes
    int needsPlugin;
    CommandRun run;
    const char *usage;
    const char *help;
};

struct HostOption {
    const wchar_t *name;
    unsigned use;
    const char *valueHelp;   // null: a flag
    const char *help;
};

static int CommandTitle(Plugin *plugin, const HostArguments *arguments)
{
    char title[256] = {};
    int first = -1, second = -1;
    int result = plugin->getTitle(0, title, &first, &second);
    Say(stdout, "title:");
    for (const char *p = title; *p; p++)
        Say(stdout, " %02X", (unsigned char)*p);
    char text[sizeof title * 3];
    AnsiToText(title, text, sizeof text);
    Say(stdout, "\ntext: %s\nfirst: %d\nsecond: %d\nresult: %d\n", text, first, second, result);
    return 0;
}

// The settings file as the save leaves it: a save writes a new file in its
// place (another file index), so a save within the write time's resolution
// shows too.
struct SettingsStamp {
    FILETIME written;
    DWORD size, indexHigh, indexLow;
};

static int TakeSettingsStamp(const char *directory, SettingsStamp *stamp)
{
    char path[HostPathSize + 16];
    snprintf(path, sizeof path, "%skv_calen.dat", directory);
    memset(stamp, 0, sizeof *stamp);
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info;
    int known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known)
        return 0;
    stamp->written = info.ftLastWriteTime;
    stamp->size = info.nFileSizeLow;
    stamp->indexHigh = info.nFileIndexHigh;
    stamp->indexLow = info.nFileIndexLow;
    return 1;
}

// Why the plug-in could not have saved into directory, as far as the host
// can tell without writing there itself.
static void UnsavedReason(const char *directory, char *why, int size)
{
    char path[HostPathSize + 16], words[ReasonBytes];
    snprintf(path, sizeof path, "%skv_calen.dat", directory);
    DWORD attributes = GetFileAttributesA(path);
    ULARGE_INTEGER free = {};
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        FormatText(why, size, "kv_calen.dat there is a folder");
        return;
    }
    if (GetDiskFreeSpaceExA(directory, &free, NULL, NULL) && free.QuadPart < sizeof(CalendarSettings)) {
        FormatText(why, size, "the disk is full");
        return;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        FormatText(why, size, "kv_calen.dat is read-only");
        return;
    }
    HANDLE file = CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (attributes != INVALID_FILE_ATTRIBUTES && file == INVALID_HANDLE_VALUE) {
        SystemReason(GetLastError(), words, sizeof words);
        FormatText(why, size, "kv_calen.dat cannot be replaced: %s", words);
        return;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    FormatText(why, size, "no file could be written in the settings folder");
}

// FilterOption answers 1 either way: a watch on the dialog tells OK from
// Cancel, and the settings file tells whether OK's save took place.
static int CommandOptions(Plugin *plugin, const HostArguments *arguments)
{
    char directory[HostPathSize];
    const char *why = NULL;
    if (!plugin->option) {
        Say(stderr, "kvhost options: the plug-in has no FilterOption export\n");
        return 3;
    }
    if (!SettingsDirectory(arguments->dir, directory, sizeof directory, &why)) {
        Say(stderr, "kvhost options: %s: %ls\n", why, arguments->dir ? arguments->dir : L"");
        return 2;
    }
    SettingsStamp before, after;
    int had = TakeSettingsStamp(directory, &before), shown = 0, ok = 0;
    int watched = StartDialogWatch();
    HWND owner = CreateOwnerWindow();
    int result = plugin->option(owner, directory);
    DestroyWindow(owner);
    StopDialogWatch(&shown, &ok);
    int changed = TakeSettingsStamp(directory, &after) &&
                  (!had || memcmp(&before, &after, sizeof before) != 0);
    Say(stdout, "result: %d\n", result);
    char folder[HostPathSize * 3], reason[ReasonBytes * 2];
    AnsiPathToText(directory, folder, sizeof folder);
    if (watched && !shown) {
        Say(stdout, "dialog: the settings dialog could not be opened, nothing saved\n");
        return 2;
    }
    if (changed && (ok || !watched)) {
        Say(stdout, "dialog: OK, settings saved in %skv_calen.dat\n", folder);
        return 0;
    }
    if (ok) {
        UnsavedReason(directory, reason, sizeof reason);
        Say(stdout, "dialog: OK, but the settings could not be saved: %s\n", reason);
        return 2;
    }
    Say(stdout, "dialog: Cancel, nothing saved\n");
    return 0;
}

static int CommandViewArguments(Plugin *plugin, const HostArguments *arguments)
{
    char directory[HostPathSize];
    const char *why = NULL;
    if (!SettingsDirectory(arguments->dir, directory, sizeof directory, &why)) {
        Say(stderr, "kvhost view: %s: %ls\n", why, arguments->dir ? arguments->dir : L"");
        return 2;
    }
    return CommandView(plugin, arguments->count ? arguments->positional[0] : NULL, directory);
}

// The sample goes out as every output does: whole under its name or not
// at all.
static int CommandSample(Plugin *plugin, const HostArguments *arguments)
{
    const wchar_t *out = arguments->positional[0];
    char message[1024];
    int format = 0;
    if (!CheckOutputPath(out, arguments->format, NULL, 0, &format, message, sizeof message))
        return CommandFail("sample", message, NULL);
    OutputFile output;
    HGLOBAL sample = MakeSamplePicture(640, 480);
    int quality = arguments->quality ? arguments->quality : DefaultQuality;
    NoteQuality("sample", arguments->quality, format);
    int opened = OpenOutput(&output, out);
    int written = sample && opened &&
                  WriteOutputFile(&output, (BYTE *)GlobalLock(sample), format, quality, 1);
    if (sample) {
        GlobalUnlock(sample);
        GlobalFree(sample);
    }
    if (!written)
        OutputFailure(&output, NULL, message, sizeof message);
    CloseOutput(&output);
    if (!written) {
        CleanUpRemembered();
        return CommandFail("sample", message, NULL);
    }
    ForgetRemembered();
    return 0;
}

static int CommandHelp(Plugin *plugin, const HostArguments *arguments);

static const HostCommand commands[] = {
    {L"apply", 1, 2, UsesDir | UsesFormat | UsesQuality | UsesSample | UsesPage, 1, CommandApply,
     "kvhost apply IN OUT [--dir DIR] [PAGE OPTIONS] [--format F] [--quality N]\n"
     "       kvhost apply --sample OUT [...]",
     "paints the calendar onto the picture IN and writes the page to OUT (never IN)"},
    {L"year", 1, 13,
     UsesDir | UsesOut | UsesFormat | UsesQuality | UsesSheet | UsesPage | UsesOverwrite |
         UsesFrom | UsesCover,
     1, CommandYear,
     "kvhost year YEAR PHOTO... --out FOLDER [--dir DIR] [PAGE OPTIONS] [--format F] "
     "[--quality N] [--sheet FILE] [--cover PHOTO] [--overwrite]\n"
     "       kvhost year --from YYYY-MM PHOTO... --out FOLDER [...]",
     "twelve pages, YEAR-01 to YEAR-12 (or twelve months from --from), from one photo or "
     "twelve (one a month)"},
    {L"options", 0, 0, UsesDir, 1, CommandOptions, "kvhost options [--dir DIR]",
     "opens the settings dialog; OK saves kv_calen.dat in the settings folder"},
    {L"settings", 0, 0, UsesDir | UsesPage, 0, CommandSettings,
     "kvhost settings [--dir DIR] [PAGE OPTIONS]",
     "prints the stored settings, one field a line; with page options, as apply would use them"},
    {L"view", 0, 1, UsesDir, 1, CommandViewArguments, "kvhost view [IN] [--dir DIR]",
     "a window to open a picture, apply the calendar, change the options and save"},
    {L"sample", 1, 1, UsesFormat | UsesQuality, 0, CommandSample, "kvhost sample OUT",
     "writes the built-in sample picture (640 x 480)"},
    {L"title", 0, 0, 0, 1, CommandTitle, "kvhost title", "prints the plug-in's title"},
    {L"help", 0, 0, 0, 0, CommandHelp, "kvhost help", "prints this help"},
};

static const HostOption options[] = {
    {L"--dir", UsesDir, "DIR", "the settings folder (default %APPDATA%\\kvhost)"},
    {L"--sample", UsesSample, NULL, "apply: paint onto the built-in sample picture"},
    {L"--out", UsesOut, "FOLDER", "year: the folder for the pages"},
    {L"--format", UsesFormat, "F", "bmp, png or jpg (apply: by OUT's extension; year: png)"},
    {L"--quality", UsesQuality, "N", "JPEG quality, 1-100 (default 90)"},
    {L"--sheet", UsesSheet, "FILE", "year: also a contact sheet of the twelve pages"},
    {L"--from", UsesFrom, "YYYY-MM", "year: the twelve months from this one on, in place of YEAR"},
    {L"--cover", UsesCover, "PHOTO", "year: also a cover page (cover.EXT) with the year on PHOTO"},
    {L"--overwrite", UsesOverwrite, NULL,
     "year: replace files in the way that an earlier year did not write"},
};

static int IsHelpWord(const wchar_t *word)
{
    return wcscmp(word, L"--help") == 0 || wcscmp(word, L"-h") == 0 || wcscmp(word, L"/?") == 0;
}

static int CommandHelp(Plugin *plugin, const HostArguments *arguments)
{
    Say(stdout, "kvhost: the calendar plug-in KV_CALEN.dll, outside an image editor.\n\nCommands:\n");
    for (const HostCommand &command : commands)
        Say(stdout, "  %s\n      %s\n", command.usage, command.help);
    Say(stdout, "\nOptions:\n");
    for (const HostOption &option : options) {
        char left[64];
        FormatText(left, sizeof left, "%ls%s%s", option.name, option.valueHelp ? " " : "",
                 option.valueHelp ? option.valueHelp : "");
        Say(stdout, "  %-30s %s\n", left, option.use == UsesQuality ? QualityHelp() : option.help);
    }
    // Where the default is on this system (under Wine, a folder of its prefix).
    wchar_t appData[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH - 16);
    if (length > 0 && length < MAX_PATH - 16) {
        wcscat(appData, L"\\kvhost\\");
        Say(stdout, "  (the settings folder without --dir: %ls)\n", appData);
    }
    Say(stdout, "\nPage options of apply and year (written into a private copy of the settings,\n"
           "never into your own files):\n");
    PrintPageOptionHelp();
    Say(stdout, "\nPictures in: BMP, PNG, JPEG, GIF, TIFF; out: %s.\n"
           "Names of any length: long paths and \\\\?\\ forms are taken as they are.\n"
           "Exit: 0 done, 1 the page drew nothing, 2 a mistake in the command or a file that\n"
           "cannot be read or written, 3 the plug-in lacks an export, 130 interrupted.\n\n"
           "Examples:\n"
           "  kvhost apply photo.jpg page.png --month 2 --layout 1\n"
           "  kvhost year 2027 photo.jpg --out pages --format jpg --long-side 3000 --sheet sheet.png\n"
           "  kvhost year --from 2027-09 photo.jpg --out pages --format jpg --paper A4 --photo-area "
           "top-half --cover cover.jpg\n"
           "  kvhost settings\n",
           acceptedImageFormats);
    return 0;
}

static const HostCommand *FindCommand(const wchar_t *name)
{
    for (const HostCommand &command : commands)
        if (wcscmp(command.name, name) == 0)
            return &command;
    return NULL;
}

static const HostOption *FindOption(const wchar_t *name)
{
    for (const HostOption &option : options)
        if (wcscmp(option.name, name) == 0)
            return &option;
    return NULL;
}

static int Mistake(const HostCommand *command, const char *message)
{
    Say(stderr, "kvhost %ls: %s\nusage: %s\n(kvhost --help tells more)\n", command->name,
            message, command->usage);
    return UsageExit;
}

static int SetGeneralOption(const HostOption *option, const wchar_t *value, HostArguments *arguments,
                            char *message, int size)
{
    wchar_t *end = NULL;
    long number = 0;
    switch (option->use) {
    case UsesDir: arguments->dir = value; return 1;
    case UsesOut: arguments->out = value; return 1;
    case UsesSheet: arguments->sheet = value; return 1;
    case UsesSample: arguments->sample = 1; return 1;
    case UsesOverwrite: arguments->overwrite = 1; return 1;
    case UsesFrom: arguments->from = value; return 1;
    case UsesCover: arguments->cover = value; return 1;
    case UsesFormat:
        arguments->format = ImageFormatOf(value);
        if (!arguments->format)
            FormatText(message, size, "--format %ls: give one of %s", value, acceptedImageFormats);
        return arguments->format != 0;
    case UsesQuality:
        number = wcstol(value, &end, 10);
        if (!*value || *end || number < 1 || number > 100)
            return FormatText(message, size, "--quality %ls: a whole number from 1 to 100", value), 0;
        arguments->quality = (int)number;
        return 1;
    }
    return 0;
}

// The command's arguments and options into arguments; 0 with the mistake
// in message. help: --help was among them.
static int ParseArguments(const HostCommand *command, int argc, wchar_t **argv,
                          HostArguments *arguments, int *help, char *message, int size)
{
    int forYear = command->run == CommandYear;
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
        const HostOption *option = FindOption(word);
        int arity = option ? option->valueHelp != NULL : PageOptionArity(word);
        int allowed = option ? (command->options & option->use) != 0
                             : arity >= 0 && (command->options & UsesPage) != 0;
        // The PDF is the Linux script's, made of the pages by img2pdf.
        if (wcscmp(word, L"--pdf") == 0)
            return FormatText(message, size, "--pdf is made by scripts/kvhost on Linux; here, "
                                             "print the paper-sized pages (--paper, --format jpg) "
                                             "from any print dialog"), 0;
        if (arity < 0 && !option)
            return FormatText(message, size, "unknown option %ls", word), 0;
        if (!allowed)
            return FormatText(message, size, "%ls is not an option of %ls", word, command->name), 0;
        if (arity && i + 1 >= argc)
            return FormatText(message, size, "%ls needs a value", word), 0;
        const wchar_t *value = arity ? argv[++i] : NULL;
        int ok = option ? SetGeneralOption(option, value, arguments, message, size)
                        : ParsePageOption(word, value, forYear, &arguments->page, message, size);
        if (!ok)
            return 0;
    }
    FinishPageChoices(&arguments->page);
    if (arguments->count < command->minCount)
        return FormatText(message, size, "an argument is missing"), 0;
    if (arguments->count > command->maxCount)
        return FormatText(message, size, "too many arguments"), 0;
    if ((command->options & UsesSample) && arguments->count != (arguments->sample ? 1 : 2))
        return FormatText(message, size, arguments->sample ? "with --sample give only OUT"
                                                         : "give IN and OUT (or --sample OUT)"), 0;
    return 1;
}

int wmain(int argc, wchar_t **argv)
{
    HostArguments arguments = {};
    char message[512] = "";
    int help = 0;
    if (argc < 2 || IsHelpWord(argv[1]))
        return CommandHelp(NULL, &arguments);
    const HostCommand *command = FindCommand(argv[1]);
    if (!command) {
        Say(stderr, "kvhost: unknown command %ls (kvhost --help lists them)\n", argv[1]);
        return UsageExit;
    }
    if (!ParseArguments(command, argc, argv, &arguments, &help, message, sizeof message))
        return help ? CommandHelp(NULL, &arguments) : Mistake(command, message);
    if (help)
        return CommandHelp(NULL, &arguments);

    InstallInterruptHandler();
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    Plugin plugin = {};
    if (command->needsPlugin && (!LoadPlugin(&plugin) || !plugin.getTitle)) {
        Say(stderr, "kvhost: cannot load KV_CALEN.dll beside kvhost.exe\n");
        CoUninitialize();
        return 2;
    }
    int status = command->run(&plugin, &arguments);
    AwaitInterrupt();   // an interrupt under way ends the process with its own exit code
    UnloadPlugin(&plugin);
    CoUninitialize();
    return status;
}
