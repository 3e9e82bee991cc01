#include "host/pictures/host_dib.h"
#include "raster/dib.h"
#include <string.h>

HGLOBAL AllocHostDib(int width, int height)
{
    int stride = DibStride(24, width);
    if (stride < 0 || height < 0)
        return NULL;
    SIZE_T bytes = sizeof(BITMAPINFOHEADER) + (SIZE_T)stride * height;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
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
