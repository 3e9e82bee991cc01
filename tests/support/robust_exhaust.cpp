#include "tests/support/robust_exhaust.h"
#include <algorithm>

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
    std::vector<void *> chunks, crumbs;
    for (void *block; (block = VirtualAlloc(NULL, chunk, MEM_RESERVE, PAGE_NOACCESS));)
        chunks.push_back(block);
    // The gaps too small for a chunk are taken as well, so that each hole
    // given back below stays exactly one chunk.
    for (void *block; (block = VirtualAlloc(NULL, 0x10000, MEM_RESERVE, PAGE_NOACCESS));)
        crumbs.push_back(block);
    std::sort(chunks.begin(), chunks.end());
    long long held = 0;
    for (size_t i = 0; i < chunks.size(); i++) {
        if (keepEvery > 0 && i % keepEvery == 0) {
            VirtualFree(chunks[i], 0, MEM_RELEASE);
        } else {
            hoard->blocks.push_back(chunks[i]);
            held += chunk;
        }
    }
    for (void *block : crumbs) {
        hoard->blocks.push_back(block);
        held += 0x10000;
    }
    return held;
}

void ReleaseAddressSpace(AddressHoard *hoard)
{
    for (void *block : hoard->blocks)
        VirtualFree(block, 0, MEM_RELEASE);
    hoard->blocks.clear();
}
