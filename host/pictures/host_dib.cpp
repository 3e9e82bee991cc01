#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include <string.h>

ULONGLONG HostDibBytes(int width, int height)
{
    if (width < 0 || height < 0)
        return 0;
    return sizeof(BITMAPINFOHEADER) + ((3ULL * (ULONGLONG)width + 3) & ~3ULL) * (ULONGLONG)height;
}

HGLOBAL AllocHostDib(int width, int height)
{
    ULONGLONG bytes = HostDibBytes(width, height);
    if (!bytes || bytes > MaxHostDibBytes)
        return NULL;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (SIZE_T)bytes);
    if (!memory)
        return NULL;
    BITMAPINFOHEADER header;
    SetDibHeader(&header, width, height, 24);
    *(BITMAPINFOHEADER *)GlobalLock(memory) = header;
    GlobalUnlock(memory);
    return memory;
}

HGLOBAL CopyGlobal(HGLOBAL source)
{
    SIZE_T size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return NULL;
    memcpy(GlobalLock(copy), GlobalLock(source), size);
    GlobalUnlock(copy);
    GlobalUnlock(source);
    return copy;
}
