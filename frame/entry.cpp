// The DLL entry point. The plug-in has no static constructors and needs no
// C runtime start-up code, so this is the image's entry point itself; it
// only remembers the module handle, on attach and detach alike.
#include "frame/module.h"

extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    moduleInstance = instance;
    return 1;
}
