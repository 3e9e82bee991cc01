// The tests' stops: a run ended at a chosen step, as a kill would end it.
#include "host/commit/test_stops.h"
#include <windows.h>
#include <stdlib.h>

void TestStopPoint(int where)
{
    static const char *const variables[] = {"KVHOST_TEST_STOP_AT", "KVHOST_TEST_STOP_SWEEP_AT"};
    static volatile LONG steps[2];
    static LONG stopAt[2] = {-1, -1};
    if (stopAt[where] < 0) {
        char text[16] = "";
        DWORD got = GetEnvironmentVariableA(variables[where], text, sizeof text);
        stopAt[where] = got > 0 && got < sizeof text ? atol(text) : 0;
    }
    if (stopAt[where] > 0 && InterlockedIncrement(&steps[where]) == stopAt[where])
        TerminateProcess(GetCurrentProcess(), TestStopExit);
}
