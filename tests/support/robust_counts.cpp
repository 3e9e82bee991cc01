#include "tests/support/robust_counts.h"
#include <gtest/gtest.h>
#include <psapi.h>
#include <stdio.h>
#include <vector>

// Every slot a brush can still take; the brushes are deleted again.
static long FreeGdiSlots()
{
    static std::vector<HBRUSH> brushes(1 << 17);
    long count = 0;
    while (count < (long)brushes.size()) {
        HBRUSH brush = CreateSolidBrush(RGB(count & 255, 1, 2));
        if (!brush)
            break;
        brushes[count++] = brush;
    }
    for (long i = 0; i < count; i++)
        DeleteObject(brushes[i]);
    return count;
}

static long ValidHandles()
{
    long count = 0;
    for (ULONG_PTR value = 4; value < 0x20000; value += 4) {
        DWORD flags;
        if (GetHandleInformation((HANDLE)value, &flags))
            count++;
    }
    return count;
}

static long long HeapBusyBytes()
{
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(256, heaps);
    long long busy = 0;
    for (DWORD i = 0; i < count && i < 256; i++) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = NULL;
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return busy;
}

static long long PrivateCommitted()
{
    long long bytes = 0;
    MEMORY_BASIC_INFORMATION info;
    const BYTE *address = NULL;
    while (VirtualQuery(address, &info, sizeof info) == sizeof info) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            bytes += info.RegionSize;
        const BYTE *next = (const BYTE *)info.BaseAddress + info.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return bytes;
}

static BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*(long *)count;
    return TRUE;
}

static BOOL CALLBACK CountWindow(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        ++*(long *)count;
        EnumChildWindows(window, CountChild, count);
    }
    return TRUE;
}

ResourceCounts CountResources()
{
    ResourceCounts c;
    c.gdiFree = FreeGdiSlots();
    c.handles = ValidHandles();
    c.heapBytes = HeapBusyBytes();
    c.privateBytes = PrivateCommitted();
    // Looked up by name, so the test programs need no psapi import.
    typedef BOOL(WINAPI * MemoryInfo)(HANDLE, PROCESS_MEMORY_COUNTERS *, DWORD);
    MemoryInfo info = (MemoryInfo)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                         "K32GetProcessMemoryInfo");
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    c.pagefileBytes = info && info(GetCurrentProcess(), &memory, sizeof memory)
                          ? (long long)memory.PagefileUsage : 0;
    c.windows = 0;
    EnumWindows(CountWindow, (LPARAM)&c.windows);
    return c;
}

std::string DescribeCounts(const ResourceCounts &c)
{
    char text[256];
    sprintf(text, "free GDI slots %ld, handles %ld, heap bytes %lld, private committed %lld, "
                  "page-file %lld, windows %ld",
            c.gdiFree, c.handles, c.heapBytes, c.privateBytes, c.pagefileBytes, c.windows);
    return text;
}

void ExpectNothingHeldBack(const ResourceCounts &before, const ResourceCounts &after,
                           const std::string &what)
{
    printf("before %s: %s\nafter:  %s\n", what.c_str(), DescribeCounts(before).c_str(),
           DescribeCounts(after).c_str());
    EXPECT_EQ(before.gdiFree, after.gdiFree) << "GDI objects kept";
    EXPECT_EQ(before.handles, after.handles) << "handles kept";
    EXPECT_EQ(before.windows, after.windows) << "windows kept";
    EXPECT_LE(after.heapBytes - before.heapBytes, 16 * 1024) << "heap memory kept";
    EXPECT_LE(after.privateBytes - before.privateBytes, 1024 * 1024) << "private memory kept";
    EXPECT_LE(after.pagefileBytes - before.pagefileBytes, 2 * 1024 * 1024) << "page-file usage grew";
}
