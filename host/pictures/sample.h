// The built-in sample picture.
#pragma once
#include <windows.h>

// The built-in sample picture, at any size; kvhost's own is SampleWidth x
// SampleHeight.
enum { SampleWidth = 640, SampleHeight = 480 };
HGLOBAL MakeSamplePicture(int width, int height);
