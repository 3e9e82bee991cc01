// Entry of every test program: the resources are linked into the program,
// so the plug-in code finds them through its own module handle; the
// watchdog runs for the whole program, and any box it had to close fails the
// test during which it appeared.
#include "frame/module.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int unexpectedBoxes;

// A crash ends the program at once with a message, instead of waiting in
// the system's crash handler until the run times out.
static LONG WINAPI ReportCrash(EXCEPTION_POINTERS *exception)
{
    const char *test = "";
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    if (info)
        test = info->name();
    printf("FAILURE: unhandled exception 0x%08lX at %p during %s\n",
           (unsigned long)exception->ExceptionRecord->ExceptionCode,
           exception->ExceptionRecord->ExceptionAddress, test);
    fflush(stdout);
    ExitProcess(3);
    return EXCEPTION_EXECUTE_HANDLER;
}

struct BoxListener : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo &info) override
    {
        for (const ClosedBox &box : TakeClosedBoxes()) {
            printf("FAILURE in %s.%s: an unexpected box was left open and closed by the "
                   "watchdog: caption \"%s\", text \"%s\"\n",
                   info.test_suite_name(), info.name(), box.caption.c_str(), box.text.c_str());
            unexpectedBoxes++;
        }
    }
};

// The child that the process runner's test starts: prints a line and then
// hangs with its output still open, for the given milliseconds.
static int RunHangingChild(const char *milliseconds)
{
    printf("hanging\n");
    fflush(stdout);
    Sleep((DWORD)atoi(milliseconds));
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], HangingChildFlag) == 0)
        return RunHangingChild(argv[2]);
    moduleInstance = GetModuleHandleA(NULL);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);   // WIC, for picture files
    setvbuf(stdout, NULL, _IONBF, 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new BoxListener);
    StartWatchdog();
    int result = RUN_ALL_TESTS();
    if (unexpectedBoxes) {
        printf("%d unexpected box(es) closed by the watchdog\n", unexpectedBoxes);
        result = 1;
    }
    fflush(stdout);
    // Leave at once: nothing must run after the tests (no static clean-up
    // racing with the watchdog thread).
    ExitProcess(result);
}
