#include "host/page/year_shape.h"
#include "host/page/paper.h"
#include "host/base/console_text.h"

int YearOrientation(const int *widths, const int *heights, int count, int wallPage,
                    int *landscapes)
{
    *landscapes = 0;
    for (int i = 0; i < count; i++)
        *landscapes += widths[i] > heights[i];
    if (wallPage)
        return PaperPortrait;
    return 2 * *landscapes > count ? PaperLandscape : PaperPortrait;
}

void YearOrientationLine(int orientation, int landscapes, int count, int wallPage, char *text,
                         int size)
{
    const char *name = orientation == PaperLandscape ? "landscape" : "portrait";
    int alike = orientation == PaperLandscape ? landscapes : count - landscapes;
    if (wallPage)
        FormatText(text, size, "orientation: %s (the wall page)", name);
    else if (count == 1)
        FormatText(text, size, "orientation: %s (the photo's)", name);
    else if (2 * landscapes == count)
        FormatText(text, size, "orientation: %s (%d of %d photos; a tie goes to portrait)", name,
                   alike, count);
    else
        FormatText(text, size, "orientation: %s (%d of %d photos)", name, alike, count);
}
