// The catalogue and the font description are the plug-in's own, so that
// the face named is the one its lettering gets.
#include "host/commands/face_check.h"
#include "text/font_catalogue.h"
#include "text/text_raster.h"
#include <windows.h>
#include <string.h>

// The face the system gives for the plug-in's description of face.
static void SystemFace(const char *face, char *used)
{
    LOGFONTA description;
    lstrcpynA(used, "?", LF_FACESIZE);
    DescribeMeasuringFont(&fontCatalogue, &description, 24, face);
    HFONT font = CreateFontIndirectA(&description);
    if (!font)
        return;
    HDC dc = GetDC(NULL);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, font);
        if (!GetTextFaceA(dc, LF_FACESIZE, used))
            lstrcpynA(used, "?", LF_FACESIZE);
        SelectObject(dc, old);
        ReleaseDC(NULL, dc);
    }
    DeleteObject(font);
}

int FaceIsInstalled(const char *face, char *used)
{
    EnumerateFonts(NULL);
    int found = 0;
    for (int i = 0; i < fontCatalogue.count && fontCatalogue.entries; i++)
        found |= strcmp(fontCatalogue.entries[i].name, face[0] == '@' ? face + 1 : face) == 0;
    if (!found)
        SystemFace(face, used);
    FreeFontCatalogue();
    return found;
}
