#include "tests/support/robust_exhaust.h"

long HoardGdi(GdiHoard *hoard, long leaveFree)
{
    for (;;) {
        HBRUSH brush = CreateSolidBrush(RGB(hoard->objects.size() & 255, 3, 5));
        if (!brush)
            break;
        hoard->objects.push_back(brush);
    }
    for (long i = 0; i < leaveFree && !hoard->objects.empty(); i++) {
        DeleteObject(hoard->objects.back());
        hoard->objects.pop_back();
    }
    return (long)hoard->objects.size();
}

void ReleaseGdi(GdiHoard *hoard)
{
    for (HGDIOBJ object : hoard->objects)
        DeleteObject(object);
    hoard->objects.clear();
}

long long HoardAddressSpace(AddressHoard *hoard, SIZE_T chunk, int keepEvery)
{
    for (;;) {
        void *block = VirtualAlloc(NULL, chunk, MEM_RESERVE, PAGE_NOACCESS);
        if (!block)
            break;
        hoard->blocks.push_back(block);
    }
    long long held = 0;
    std::vector<void *> kept;
    for (size_t i = 0; i < hoard->blocks.size(); i++) {
        if (keepEvery > 0 && i % keepEvery == 0) {
            VirtualFree(hoard->blocks[i], 0, MEM_RELEASE);
        } else {
            kept.push_back(hoard->blocks[i]);
            held += chunk;
        }
    }
    hoard->blocks.swap(kept);
    return held;
}

void ReleaseAddressSpace(AddressHoard *hoard)
{
    for (void *block : hoard->blocks)
        VirtualFree(block, 0, MEM_RELEASE);
    hoard->blocks.clear();
}
