// The handle is never kept: GlobalHandle finds it again from the pointer.
#include "memory/locked_block.h"

static void *AllocLocked(UINT flags, DWORD bytes)
{
    HGLOBAL handle = GlobalAlloc(flags, bytes);
    if (!handle)
        return NULL;
    void *block = GlobalLock(handle);
    if (!block)
        GlobalFree(handle);
    return block;
}

void *AllocLockedBlock(DWORD bytes)
{
    return AllocLocked(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
}

void *AllocUnsetLockedBlock(DWORD bytes)
{
    return AllocLocked(GMEM_MOVEABLE, bytes);
}

void FreeLockedBlock(void *block)
{
    if (!block)
        return;
    HGLOBAL handle = GlobalHandle(block);
    GlobalUnlock(handle);
    GlobalFree(handle);
}
