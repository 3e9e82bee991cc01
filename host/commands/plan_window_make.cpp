// "Make the year..." of the plan window: `kvhost year --plan` in a process
// of its own, with the window's page options, so the year is made by the
// very code that makes it from the command line, with every rule it has.
// Its page lines tell the progress; Cancel stops it as Ctrl+C does, and it
// takes back every file it made.
#include "host/commands/plan_window_parts.h"
#include "host/cli/option_table.h"
#include "host/plugin/plugin.h"
#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum { MakeLineSize = 32768 };

struct YearMaker {
    HWND window;
    HANDLE process, output;
    DWORD processId;
};

static YearMaker maker;

// One word for the command line, quoted as the C runtime reads it back.
static void AppendWord(wchar_t *line, const wchar_t *word)
{
    size_t used = wcslen(line);
    if (used + wcslen(word) * 2 + 4 >= MakeLineSize)
        return;
    wchar_t *at = line + used;
    *at++ = L' ';
    *at++ = L'"';
    int slashes = 0;
    for (const wchar_t *c = word; *c; c++) {
        if (*c == L'\\') {
            slashes++;
        } else {
            // Backslashes before a quote are doubled, and the quote escaped.
            if (*c == L'"')
                for (int i = 0; i <= slashes; i++)
                    *at++ = L'\\';
            slashes = 0;
        }
        *at++ = *c;
    }
    for (int i = 0; i < slashes; i++)
        *at++ = L'\\';
    *at++ = L'"';
    *at = 0;
}

// The options of this kvhost's own command line, when it is `plan`: the
// page options, --dir and the like go to `year` as they were typed; the
// plan's photos, its --year, --from and --cover do not (the plan says
// them), nor --out, --pdf and --dir, which the window hands on itself.
static void AppendOwnOptions(wchar_t *line)
{
    int count = 0;
    wchar_t **words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return;
    if (count > 1 && wcscmp(words[1], L"plan") == 0)
        for (int i = 2; i < count; i++) {
            if (wcsncmp(words[i], L"--", 2) != 0)
                continue;
            int negated = 0;
            wchar_t name[64];
            swprintf(name, 64, L"%.*ls", (int)wcscspn(words[i], L"="), words[i]);
            const HostOption *option = FindOption(name, &negated);
            int takesValue = option && option->value != ValueNone && !words[i][wcslen(name)];
            int own = !wcscmp(name, L"--year") || !wcscmp(name, L"--from") ||
                      !wcscmp(name, L"--cover") || !wcscmp(name, L"--out") ||
                      !wcscmp(name, L"--pdf") || !wcscmp(name, L"--dir");
            if (!own)
                AppendWord(line, words[i]);
            if (takesValue && i + 1 < count) {
                if (!own)
                    AppendWord(line, words[i + 1]);
                i++;
            }
        }
    LocalFree(words);
}

// Reads the year's output; each "page N/12" line is a page done.
static DWORD WINAPI WatchYear(LPVOID)
{
    char buffer[4096], line[1024];
    int used = 0, pages = 0;
    DWORD got = 0;
    while (ReadFile(maker.output, buffer, sizeof buffer, &got, NULL) && got)
        for (DWORD i = 0; i < got; i++) {
            if (buffer[i] != '\n') {
                if (used < (int)sizeof line - 1)
                    line[used++] = buffer[i];
                continue;
            }
            line[used] = 0;
            used = 0;
            int page = 0;
            if (sscanf(line, "page %d/", &page) == 1 && page > pages)
                PostMessageW(maker.window, PlanPageDone, pages = page, 0);
        }
    WaitForSingleObject(maker.process, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(maker.process, &status);
    PostMessageW(maker.window, PlanYearMade, status, 0);
    return 0;
}

int StartMakingYear(PlanView *view, const wchar_t *out, const wchar_t *pdf)
{
    if (view->maker)
        return 0;
    static wchar_t line[MakeLineSize];
    wchar_t host[MAX_PATH * 2];
    // kvhost itself, beside the plug-in, whoever runs the window.
    HostFolder(host, MAX_PATH * 2);
    wcscat(host, L"kvhost.exe");
    line[0] = 0;
    AppendWord(line, host);
    AppendWord(line, L"year");
    AppendWord(line, L"--plan");
    AppendWord(line, view->planPath);
    AppendWord(line, L"--out");
    AppendWord(line, out);
    if (pdf && *pdf) {
        AppendWord(line, L"--pdf");
        AppendWord(line, pdf);
    }
    if (view->arguments->dir) {
        AppendWord(line, L"--dir");
        AppendWord(line, view->arguments->dir);
    }
    AppendOwnOptions(line);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE readEnd = NULL, writeEnd = NULL;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return 0;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    // A console and a group of its own (the console hidden): Cancel's
    // Ctrl+Break reaches the year alone, whether or not the window has a
    // console.
    int started = CreateProcessW(NULL, line + 1, NULL, NULL, TRUE,
                                 CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW, NULL, NULL,
                                 &startup, &info);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return 0;
    }
    CloseHandle(info.hThread);
    maker.window = view->window;
    maker.process = info.hProcess;
    maker.processId = info.dwProcessId;
    maker.output = readEnd;
    view->maker = CreateThread(NULL, 0, WatchYear, NULL, 0, NULL);
    if (!view->maker) {
        TerminateProcess(info.hProcess, 2);
        CloseHandle(info.hProcess);
        CloseHandle(readEnd);
        return 0;
    }
    return 1;
}

// The event goes through the year's own console, joined for the moment;
// this process ignores it meanwhile and then takes its parent's console back.
void CancelMakingYear(PlanView *view)
{
    if (!view->maker)
        return;
    FreeConsole();
    // A year just started may have no console to join yet: the next page's
    // line asks again.
    view->cancelWanted = 1;
    if (AttachConsole(maker.processId)) {
        SetConsoleCtrlHandler(NULL, TRUE);
        if (GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, maker.processId) ||
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, maker.processId))
            view->cancelWanted = 0;
        FreeConsole();
        SetConsoleCtrlHandler(NULL, FALSE);
    }
    AttachConsole(ATTACH_PARENT_PROCESS);
}

// Called when the year has ended (PlanYearMade): its handles closed.
void EndMakingYear(PlanView *view)
{
    if (!view->maker)
        return;
    WaitForSingleObject(view->maker, INFINITE);
    CloseHandle(view->maker);
    CloseHandle(maker.process);
    CloseHandle(maker.output);
    view->maker = NULL;
    view->cancelWanted = 0;
    maker = YearMaker();
}
