#include "tests/support/robust_guard.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct Fence {
    const BYTE *low, *high;     // [low, high) must never be touched
    const GuardedBlock *block;
    const char *side;
};

enum { MaxFences = 16 };
Fence fences[MaxFences];
CRITICAL_SECTION fenceLock;
char caseLabel[512] = "(no case)";
volatile LONG installed;
volatile LONG inCall;
volatile DWORD callStart;

SIZE_T PageSize()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

void Report(const char *what)
{
    printf("\nROBUST FAILURE: %s\n  during case: %s\n", what, caseLabel);
    fflush(stdout);
}

// Fences are looked at without the lock: the handler may run while the
// faulting thread holds it, and a stale entry only changes the wording.
LONG CALLBACK FenceHandler(EXCEPTION_POINTERS *info)
{
    const EXCEPTION_RECORD *record = info->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const BYTE *address = (const BYTE *)record->ExceptionInformation[1];
    for (int i = 0; i < MaxFences; i++) {
        const Fence &f = fences[i];
        if (!f.block || address < f.low || address >= f.high)
            continue;
        long long distance = f.side[0] == 'a' ? address - (f.block->data + f.block->size)
                                              : f.block->data - address;
        char text[256];
        sprintf(text, "stray %s at %p, %lld byte(s) %s the host image (code at %p)",
                record->ExceptionInformation[0] == 1 ? "write" : "read", (const void *)address,
                distance, f.side, record->ExceptionAddress);
        Report(text);
        ExitProcess(97);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS *info)
{
    const EXCEPTION_RECORD *record = info->ExceptionRecord;
    char text[256];
    sprintf(text, "crash: unhandled exception %08lX at %p", (unsigned long)record->ExceptionCode,
            record->ExceptionAddress);
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2)
        sprintf(text + strlen(text), " (%s of %p)",
                record->ExceptionInformation[0] == 1 ? "write" : "read",
                (const void *)record->ExceptionInformation[1]);
    Report(text);
    ExitProcess(97);
    return EXCEPTION_EXECUTE_HANDLER;
}

DWORD WINAPI HangWatch(LPVOID)
{
    const char *limit = getenv("KV_ROBUST_HANG_SECONDS");
    DWORD limitMs = (limit && atoi(limit) > 0 ? atoi(limit) : 120) * 1000;
    for (;;) {
        Sleep(250);
        if (inCall && GetTickCount() - callStart > limitMs) {
            char text[128];
            sprintf(text, "hang: a call into the plug-in has not returned after %lu s",
                    (unsigned long)(limitMs / 1000));
            Report(text);
            ExitProcess(96);
        }
    }
    return 0;
}

}  // namespace

void InstallRobustGuard()
{
    if (InterlockedExchange(&installed, 1))
        return;
    InitializeCriticalSection(&fenceLock);
    AddVectoredExceptionHandler(1, FenceHandler);
    SetUnhandledExceptionFilter(CrashFilter);
    CloseHandle(CreateThread(NULL, 0, HangWatch, NULL, 0, NULL));
}

void SetRobustCase(const char *label)
{
    strncpy(caseLabel, label, sizeof caseLabel - 1);
    caseLabel[sizeof caseLabel - 1] = 0;
}

const char *RobustCase() { return caseLabel; }

void FenceGuardedBlock(const GuardedBlock *block)
{
    InstallRobustGuard();
    SIZE_T page = PageSize();
    EnterCriticalSection(&fenceLock);
    int placed = 0;
    for (int i = 0; i < MaxFences && placed < 2; i++) {
        if (fences[i].block)
            continue;
        Fence f;
        f.block = block;
        if (placed == 0) {
            f.low = block->base;
            f.high = block->base + page;
            f.side = "before";
        } else {
            f.low = block->data + block->size;
            f.high = block->base + block->reserved;
            f.side = "after";
        }
        fences[i] = f;
        placed++;
    }
    LeaveCriticalSection(&fenceLock);
}

void UnfenceGuardedBlock(const GuardedBlock *block)
{
    EnterCriticalSection(&fenceLock);
    for (int i = 0; i < MaxFences; i++)
        if (fences[i].block == block)
            fences[i].block = NULL;
    LeaveCriticalSection(&fenceLock);
}

void BeginGuardedCall()
{
    callStart = GetTickCount();
    inCall = 1;
}

void EndGuardedCall() { inCall = 0; }
