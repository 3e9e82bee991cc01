// Making the system run short, the way a busy host process can: GDI objects
// taken until the process's table is full, and address space reserved until
// no block of a given size can be had.
#pragma once
#include <windows.h>
#include <vector>

struct GdiHoard {
    std::vector<HGDIOBJ> objects;
};

// Takes every free GDI slot with brushes, then gives back leaveFree of them;
// the number held.
long HoardGdi(GdiHoard *hoard, long leaveFree);
void ReleaseGdi(GdiHoard *hoard);

struct AddressHoard {
    std::vector<void *> blocks;
};

// Reserves the whole address space, in blocks of chunk bytes and then in
// the smallest blocks, and gives back every keepEvery-th chunk in address
// order, so that the free space lies in separate holes of one chunk each.
// The bytes still reserved.
long long HoardAddressSpace(AddressHoard *hoard, SIZE_T chunk, int keepEvery);
void ReleaseAddressSpace(AddressHoard *hoard);
