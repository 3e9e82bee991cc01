// Entry of every test program: the resources are linked into the program,
// so the plug-in code finds them through its own module handle; the
// watchdog runs for the whole program, and any box it had to close fails the
// test during which it appeared.
#include "frame/module.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <stdio.h>

static int unexpectedBoxes;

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

int main(int argc, char **argv)
{
    moduleInstance = GetModuleHandleA(NULL);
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
