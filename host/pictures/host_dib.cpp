#include "host/host_dib.h"
#include "raster/dib.h"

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
