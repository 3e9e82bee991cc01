#include "tests/support/guarded_dib.h"
#include <string.h>

bool AllocGuarded(GuardedBlock *block, SIZE_T size)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    SIZE_T page = info.dwPageSize;
    SIZE_T body = (size + page - 1) / page * page;
    block->reserved = body + 2 * page;
    block->base = (BYTE *)VirtualAlloc(NULL, block->reserved, MEM_RESERVE, PAGE_NOACCESS);
    if (!block->base)
        return false;
    if (body && !VirtualAlloc(block->base + page, body, MEM_COMMIT, PAGE_READWRITE)) {
        VirtualFree(block->base, 0, MEM_RELEASE);
        block->base = NULL;
        return false;
    }
    block->size = size;
    block->data = block->base + page + body - size;
    return true;
}

void FreeGuarded(GuardedBlock *block)
{
    if (block->base)
        VirtualFree(block->base, 0, MEM_RELEASE);
    block->base = block->data = NULL;
}

bool AllocGuardedDib(GuardedBlock *block, int width, int height, int bitCount, BYTE fill)
{
    long long stride = (((long long)bitCount * width + 31) / 32) * 4;
    long long size = 40 + stride * (height < 0 ? -height : height);
    if (size < 40 || size > 0x60000000)
        return false;
    if (!AllocGuarded(block, (SIZE_T)size))
        return false;
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = (WORD)bitCount;
    memcpy(block->data, &header, sizeof header);
    memset(block->data + 40, fill, (size_t)size - 40);
    return true;
}
