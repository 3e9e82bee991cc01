// Driving kvhost's command line from the tests: wide command lines (for
// folder names outside the code page), every file under a folder as it
// was, and a run interrupted from its console.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Runs kvhost with the arguments; its exit code and everything it printed.
int RunHostW(const std::wstring &arguments, std::string *output, DWORD timeoutMs = 120000);
int RunHost(const std::string &arguments, std::string *output, DWORD timeoutMs = 120000);
// Whether kvhost's output holds part.
bool Contains(const std::string &text, const std::string &part);

// Every file under a folder (recursively, folders too) with its bytes and
// write time, to tell that a command left everything as it was.
struct FileState {
    std::string path;
    bool folder;
    FILETIME written;
    std::vector<unsigned char> bytes;
};
std::vector<FileState> FolderState(const std::string &folder);
// "" when both states are the same; else what differs.
std::string StateChanges(const std::vector<FileState> &before, const std::vector<FileState> &after);

// Starts kvhost in a process group of its own on a console without a
// window, its output into outputFile, TMP pointed at tmp.
bool StartHostInGroup(const std::string &arguments, const std::string &outputFile,
                      const std::string &tmp, PROCESS_INFORMATION *process);
// Runs kvhost as RunHost does, for a command that opens a window of
// windowClass: once the window shows it is closed, as a person closes it.
// The exit code (-1 when it does not end within timeoutMs) and its output.
int RunHostClosingWindow(const std::string &arguments, const wchar_t *windowClass,
                         std::string *output, DWORD timeoutMs = 120000);
// Sends the console control event to the process's group (attaching to its
// console for the call). Answers whether the system accepted it.
bool SendConsoleEvent(DWORD event, DWORD processId);
// Interrupts a kvhost started by StartHostInGroup (Ctrl+Break, else Ctrl+C:
// Wine's server delivers only Ctrl+C to a group, and kvhost takes both
// alike), waits up to two minutes for it to end (ended by force with 97
// after that), closes its handles and answers its exit code. A refused
// event or a run that does not end is a test failure.
DWORD InterruptHostAndWait(PROCESS_INFORMATION *process);
