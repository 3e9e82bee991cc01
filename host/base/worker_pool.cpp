/*
 * Starts and joins groups of threads and counts the processors available to them; JoinWorkers
 * takes the count StartWorkers returned, not the one asked for.
 */
#include "host/base/worker_pool.h"

int StartWorkers(HANDLE *threads, int count, LPTHREAD_START_ROUTINE work, void *parameter)
{
    int started = 0;
    for (; started < count; started++) {
        threads[started] = CreateThread(NULL, 0, work, parameter, 0, NULL);
        if (!threads[started])
            break;
    }
    return started;
}

void JoinWorkers(HANDLE *threads, int count)
{
    // A wait takes at most 64 handles, and none at all is an error.
    if (count > 0)
        WaitForMultipleObjects(count, threads, TRUE, INFINITE);
    for (int i = 0; i < count; i++)
        CloseHandle(threads[i]);
}

int UsableProcessors(void)
{
    DWORD_PTR process = 0, system = 0;
    int count = 0;
    // Each turn clears the lowest set bit: 1100 becomes 1000, then 0, counting two.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process; process &= process - 1)
            count++;
    if (count < 1) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        count = (int)info.dwNumberOfProcessors;
    }
    return count < 1 ? 1 : count;
}
