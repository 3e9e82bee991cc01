// A first form of the fitted lettering: the text goes over to the ANSI code
// page and through StampText at the largest size from maxSize down that
// fits the box. Texts the code page cannot spell lose those characters.
#include "calendar/fitted_text.h"
#include "calendar/stamp.h"
#include "text/text_raster.h"
#include <string.h>

static int AnsiOf(const FittedText *request, char *ansi, int size)
{
    int n = WideCharToMultiByte(CP_ACP, 0, request->text, request->length, ansi, size - 1, NULL,
                                NULL);
    if (n <= 0)
        return 0;
    ansi[n] = 0;
    if (request->length < 0)
        n = (int)strlen(ansi);
    return n;
}

int MeasureFitted(const FontCatalogue *fonts, const CalendarSettings *settings,
                  const FittedText *request, SIZE *extent)
{
    char ansi[MaxTextLength + 1];
    if (!AnsiOf(request, ansi, sizeof ansi))
        return 0;
    int boxWidth = request->box.right - request->box.left;
    int boxHeight = request->box.bottom - request->box.top;
    HDC dc = CreateCompatibleDC(NULL);
    if (!dc)
        return 0;
    int chosen = 0;
    for (int size = request->maxSize; size >= request->minSize && size > 0 && !chosen; size--) {
        SIZE got = {};
        if (MeasureText(fonts, dc, size, ansi, settings->faceName, &got) && got.cx <= boxWidth &&
            got.cy <= boxHeight) {
            chosen = size;
            *extent = got;
        }
    }
    DeleteDC(dc);
    return chosen;
}

int LetterFitted(const FontCatalogue *fonts, HWND owner, PackedDib *dib,
                 const CalendarSettings *settings, const FittedText *request)
{
    char ansi[MaxTextLength + 1];
    SIZE extent = {};
    int size = MeasureFitted(fonts, settings, request, &extent);
    if (!size || !AnsiOf(request, ansi, sizeof ansi))
        return 0;
    CalendarSettings sized = *settings;
    sized.fontSize = size;
    sized.numberPosition = 1;   // placed here, not centred by the stamp
    int boxWidth = request->box.right - request->box.left;
    int x = request->box.left;
    if (request->align == FitCentre)
        x += (boxWidth - extent.cx) / 2;
    else if (request->align == FitRight)
        x += boxWidth - extent.cx;
    int y = request->box.top;
    if (settings->shadowOffset)
        StampText(fonts, owner, dib, &sized, ansi, x + settings->shadowOffset,
                  y + settings->shadowOffset, 0, 0, settings->shadowRed, settings->shadowGreen,
                  settings->shadowBlue, 1);
    StampText(fonts, owner, dib, &sized, ansi, x, y, 0, 0, request->ink.red, request->ink.green,
              request->ink.blue, 0);
    return extent.cy;
}
