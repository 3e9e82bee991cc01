#include "tests/support/support.h"
#include <stdio.h>
#include <algorithm>

// Code page text as UTF-16, for the wide system calls.
std::wstring Wide(const std::string &text)
{
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), NULL, 0);
    std::wstring wide(length, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), &wide[0], length);
    return wide;
}

std::string BuildFolder()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\' && path[length - 1] != '/')
        length--;
    return std::string(path, length);
}

std::string MakeTempFolder(const char *tag)
{
    static LONG counter;
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    char folder[MAX_PATH];
    snprintf(folder, sizeof folder, "%skvtest_%s_%lu_%ld\\", base, tag,
             (unsigned long)GetCurrentProcessId(), (long)InterlockedIncrement(&counter));
    CreateDirectoryA(folder, NULL);
    return folder;
}

std::vector<std::string> ListFolder(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveFolder(const std::string &folder)
{
    for (const std::string &name : ListFolder(folder)) {
        std::string path = folder + name;
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            RemoveFolder(path + "\\");
        } else {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    }
    RemoveDirectoryA(folder.c_str());
}

// The values before the first redirection; a variable that was not set is
// removed again.
static std::string savedTmp, savedTemp;
static bool hadTmp, hadTemp, redirected;

static bool ReadVariable(const char *name, std::string *value)
{
    char buffer[4096];
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return false;
    *value = buffer;
    return true;
}

void RedirectTempFolder(const std::string &folder)
{
    if (!redirected) {
        hadTmp = ReadVariable("TMP", &savedTmp);
        hadTemp = ReadVariable("TEMP", &savedTemp);
        redirected = true;
    }
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
}

void RestoreTempFolder()
{
    if (!redirected)
        return;
    SetEnvironmentVariableA("TMP", hadTmp ? savedTmp.c_str() : NULL);
    SetEnvironmentVariableA("TEMP", hadTemp ? savedTemp.c_str() : NULL);
    redirected = false;
}

PrivateTempFolder::PrivateTempFolder(const char *tag) : folder(MakeTempFolder(tag))
{
    RedirectTempFolder(folder);
}

PrivateTempFolder::~PrivateTempFolder()
{
    RestoreTempFolder();
    RemoveFolder(folder);
}

std::vector<unsigned char> ReadFileBytes(const std::string &path)
{
    std::vector<unsigned char> bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    unsigned char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(file);
    return bytes;
}

bool WriteFileBytes(const std::string &path, const void *bytes, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(bytes, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

enum { PipePollMs = 10 };

// Takes whatever the pipe holds now; false once no writer is left.
static bool DrainPipe(HANDLE readEnd, std::string *output)
{
    char chunk[4096];
    for (;;) {
        DWORD waiting = 0, got = 0;
        if (!PeekNamedPipe(readEnd, NULL, 0, NULL, &waiting, NULL))
            return false;
        if (waiting == 0)
            return true;
        if (!ReadFile(readEnd, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &got, NULL) ||
            got == 0)
            return false;
        output->append(chunk, got);
    }
}

// The output is read while the child runs, never by a read that blocks: a
// child that hangs with its output open is still ended at the time limit.
int RunProcessW(const std::wstring &commandLine, std::string *output, DWORD timeoutMs)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return -1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process;
    std::wstring line = commandLine;
    if (!CreateProcessW(NULL, &line[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return -1;
    }
    CloseHandle(writeEnd);
    output->clear();
    DWORD start = GetTickCount();
    bool ended = false, open = true;
    while (!ended && GetTickCount() - start < timeoutMs) {
        size_t before = output->size();
        open = open && DrainPipe(readEnd, output);
        DWORD pause = output->size() > before ? 0 : PipePollMs;   // a chatty child is not slowed
        ended = WaitForSingleObject(process.hProcess, pause) == WAIT_OBJECT_0;
    }
    DWORD code = (DWORD)-1;
    if (ended) {
        DrainPipe(readEnd, output);  // what it printed just before it ended
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 97);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(readEnd);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return (int)code;
}

int RunProcess(const std::string &commandLine, std::string *output, DWORD timeoutMs)
{
    return RunProcessW(Wide(commandLine), output, timeoutMs);
}
