// Shared helpers of the test programs: files and folders, the build folder,
// and the watchdog that keeps any message box or dialog from hanging a run.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Folder of the running test program (the build folder), with a backslash.
std::string BuildFolder();
// A fresh empty folder under the temporary folder, with a trailing backslash.
std::string MakeTempFolder(const char *tag);
// The folder (with its trailing backslash) and everything in it, gone.
void RemoveFolder(const std::string &folder);
// Names in folder (not "." and ".."), sorted; empty for a missing folder.
std::vector<std::string> ListFolder(const std::string &folder);

// Points TMP and TEMP (which GetTempPath reads on every call) at folder, any
// string, also a missing or odd path, until RestoreTempFolder puts back the
// values found before the first redirection.
void RedirectTempFolder(const std::string &folder);
void RestoreTempFolder();

// A fresh temporary folder that TMP and TEMP point at for the record's
// lifetime; then the variables come back and the folder goes.
struct PrivateTempFolder {
    std::string folder;
    explicit PrivateTempFolder(const char *tag);
    ~PrivateTempFolder();
};
std::vector<unsigned char> ReadFileBytes(const std::string &path);
bool WriteFileBytes(const std::string &path, const void *bytes, size_t size);
bool FileExists(const std::string &path);
// Runs a command line, returns its exit code and what it printed (the wide
// form for names outside the code page). A child still running after
// timeoutMs is ended and answers -1, whether or not it went on printing.
enum { DefaultRunTimeoutMs = 60000 };
// Every test program started with this flag and a number of milliseconds
// prints a line and hangs that long with its output open.
static const char HangingChildFlag[] = "--hanging-child";
int RunProcess(const std::string &commandLine, std::string *output,
               DWORD timeoutMs = DefaultRunTimeoutMs);
std::wstring Wide(const std::string &text);
int RunProcessW(const std::wstring &commandLine, std::string *output,
                DWORD timeoutMs = DefaultRunTimeoutMs);

// A top-level dialog or message box that stays open longer than the grace
// period is closed by the watchdog and fails the running test.
struct ClosedBox {
    std::string caption;
    std::string text;
};
void StartWatchdog();
std::vector<ClosedBox> TakeClosedBoxes();
void SetWatchdogGrace(DWORD milliseconds);

// Waits (on another thread) for a message box of this process whose caption
// is `caption`, records its text and closes it with `button`.
struct BoxCatch {
    HANDLE thread;
    std::string caption;
    std::string text;
    int button;
    volatile LONG seen;
    DWORD timeoutMs;
};
void StartBoxCatch(BoxCatch *c, const char *caption, int button = IDOK, DWORD timeoutMs = 20000);
// Waits for the catcher's thread; true when a box was seen and closed.
bool FinishBoxCatch(BoxCatch *c);
// The text of a message box: its static control with id 0xFFFF.
std::string MessageBoxText(HWND box);
