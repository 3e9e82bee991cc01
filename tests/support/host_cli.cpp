#include "tests/support/host_cli.h"
#include "tests/support/host_files.h"
#include "tests/support/support.h"
#include <algorithm>
#include <gtest/gtest.h>

int RunHostW(const std::wstring &arguments, std::string *output, DWORD timeoutMs)
{
    return RunProcessW(Wide(HostCommand()) + arguments, output, timeoutMs);
}

int RunHost(const std::string &arguments, std::string *output, DWORD timeoutMs)
{
    return RunHostW(Wide(arguments), output, timeoutMs);
}

static void AddFolderState(const std::string &folder, std::vector<FileState> *state)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        FileState file = {folder + name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                          found.ftLastWriteTime, {}};
        if (file.folder)
            AddFolderState(file.path + "\\", state);
        else
            file.bytes = ReadFileBytes(file.path);
        state->push_back(file);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::vector<FileState> FolderState(const std::string &folder)
{
    std::vector<FileState> state;
    AddFolderState(folder, &state);
    std::sort(state.begin(), state.end(),
              [](const FileState &a, const FileState &b) { return a.path < b.path; });
    return state;
}

std::string StateChanges(const std::vector<FileState> &before, const std::vector<FileState> &after)
{
    std::string changes;
    size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].path < after[j].path)) {
            changes += "removed " + before[i++].path + "; ";
        } else if (i == before.size() || after[j].path < before[i].path) {
            changes += "new " + after[j++].path + "; ";
        } else {
            const FileState &a = before[i++], &b = after[j++];
            if (a.bytes != b.bytes)
                changes += "rewritten " + a.path + "; ";
            else if (!a.folder && CompareFileTime(&a.written, &b.written) != 0)
                changes += "touched " + a.path + "; ";
        }
    }
    return changes;
}

bool StartHostInGroup(const std::string &arguments, const std::string &outputFile,
                      const std::string &tmp, PROCESS_INFORMATION *process)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE out = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, CREATE_ALWAYS, 0, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    char oldTmp[MAX_PATH] = "";
    DWORD hadTmp = GetEnvironmentVariableA("TMP", oldTmp, MAX_PATH);
    SetEnvironmentVariableA("TMP", tmp.c_str());
    std::string line = HostCommand() + arguments;
    bool ok = CreateProcessA(NULL, &line[0], NULL, NULL, TRUE,
                             CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW, NULL, NULL, &startup,
                             process) != 0;
    SetEnvironmentVariableA("TMP", hadTmp ? oldTmp : NULL);
    CloseHandle(out);
    return ok;
}

struct ShownWindow {
    DWORD process;
    const wchar_t *windowClass;
    HWND window;
};

static BOOL CALLBACK FindShownWindow(HWND window, LPARAM param)
{
    ShownWindow *f = (ShownWindow *)param;
    DWORD pid = 0;
    wchar_t name[64] = L"";
    GetWindowThreadProcessId(window, &pid);
    GetClassNameW(window, name, 64);
    if (pid == f->process && wcscmp(name, f->windowClass) == 0 && IsWindowVisible(window)) {
        f->window = window;
        return FALSE;
    }
    return TRUE;
}

int RunHostClosingWindow(const std::string &arguments, const wchar_t *windowClass,
                         std::string *output, DWORD timeoutMs)
{
    char tmp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, tmp);
    std::string outputFile = MakeTempFolder("window-run") + "output.txt";
    PROCESS_INFORMATION process = {};
    if (!StartHostInGroup(arguments, outputFile, tmp, &process))
        return -1;
    ShownWindow f = {process.dwProcessId, windowClass, NULL};
    DWORD start = GetTickCount();
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT && !f.window &&
           GetTickCount() - start < timeoutMs)
        EnumWindows(FindShownWindow, (LPARAM)&f);
    if (f.window)
        PostMessageW(f.window, WM_CLOSE, 0, 0);
    DWORD code = (DWORD)-1;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    std::vector<unsigned char> bytes = ReadFileBytes(outputFile);
    *output = std::string(bytes.begin(), bytes.end());
    RemoveFolder(outputFile.substr(0, outputFile.size() - strlen("output.txt")));
    return (int)code;
}

bool SendConsoleEvent(DWORD event, DWORD processId)
{
    FreeConsole();
    if (!AttachConsole(processId))
        return false;
    // The event reaches every process of the console in that group; this
    // one is not in it, but ignores it all the same while attached.
    SetConsoleCtrlHandler(NULL, TRUE);
    bool sent = GenerateConsoleCtrlEvent(event, processId) != 0;
    FreeConsole();
    SetConsoleCtrlHandler(NULL, FALSE);
    return sent;
}

DWORD InterruptHostAndWait(PROCESS_INFORMATION *process)
{
    if (!SendConsoleEvent(CTRL_BREAK_EVENT, process->dwProcessId)) {
        EXPECT_TRUE(SendConsoleEvent(CTRL_C_EVENT, process->dwProcessId));
    }
    DWORD code = 0;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process->hProcess, 120000));
    GetExitCodeProcess(process->hProcess, &code);
    if (code == STILL_ACTIVE) {
        TerminateProcess(process->hProcess, 97);
        code = 97;
    }
    CloseHandle(process->hProcess);
    CloseHandle(process->hThread);
    return code;
}

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}
