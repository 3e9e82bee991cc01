// A few worker threads on one routine, started and joined the same way by
// every pool of the host (the page writer, the photo reader); what they wait
// on and how they are woken to end stays with each pool.
#pragma once
#include <windows.h>

// Up to count threads running work(parameter), their handles in threads:
// the number started, which stops at the first thread that cannot be had.
int StartWorkers(HANDLE *threads, int count, LPTHREAD_START_ROUTINE work, void *parameter);
// Waits until each of the count workers has ended and closes its handle.
void JoinWorkers(HANDLE *threads, int count);
// The processors this process may run on (a run pinned to two cores counts
// two), at least one.
int UsableProcessors(void);
