// The title under which the host lists the filter: string 100 of the module.
#include "frame/module.h"
#include <stdio.h>
#include <string.h>

HINSTANCE moduleInstance;
char titleBuffer[256];

// Loads string id into titleBuffer (at most 250 bytes with the terminator).
// A failed load is shown to the user and leaves the buffer as it was.
char *LoadTitleString(int id)
{
    if (LoadStringA(moduleInstance, id, titleBuffer, 250) == 0) {
        char message[256];
        sprintf(message, "id[%d]LoadString error", id);
        MessageBoxA(NULL, message, "error", MB_ICONINFORMATION);
    }
    return titleBuffer;
}

extern "C" int WINAPI FilterGetTitle(int reserved, char *title, int *first, int *second)
{
    LoadTitleString(100);
    memcpy(title, titleBuffer, strlen(titleBuffer) + 1);
    *first = 1;
    *second = 0;
    return 1;
}
