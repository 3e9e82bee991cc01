#include "tests/support/font_files.h"
#include <windows.h>
#include <string.h>

struct FontFile {
    const char *face;   // null: the default lettering face
    int bold, italic;   // -1: either (one file serves every style)
    const char *folder; // under /usr/share/fonts, as Wine's Z: drive spells it
    const char *file;
    const char *package;
};

// The default face is mapped to IPAPGothic by scripts/prefix; IPAGothic is
// its fixed-pitch twin that the kanji fall back on.
static const FontFile fontFiles[] = {
    {NULL, -1, -1, "opentype\\ipafont-gothic\\", "ipagp.ttf", "fonts-ipafont-gothic"},
    {NULL, -1, -1, "opentype\\ipafont-gothic\\", "ipag.ttf", "fonts-ipafont-gothic"},
    {"DejaVu Sans", 0, 0, "truetype\\dejavu\\", "DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVu Sans", 1, 0, "truetype\\dejavu\\", "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {"DejaVu Sans", 0, 1, "truetype\\dejavu\\", "DejaVuSans-Oblique.ttf", "fonts-dejavu-extra"},
    {"DejaVu Sans", 1, 1, "truetype\\dejavu\\", "DejaVuSans-BoldOblique.ttf", "fonts-dejavu-extra"},
    {"DejaVu Serif", 0, 0, "truetype\\dejavu\\", "DejaVuSerif.ttf", "fonts-dejavu-core"},
    {"DejaVu Serif", 1, 0, "truetype\\dejavu\\", "DejaVuSerif-Bold.ttf", "fonts-dejavu-core"},
    {"DejaVu Serif", 0, 1, "truetype\\dejavu\\", "DejaVuSerif-Italic.ttf", "fonts-dejavu-extra"},
    {"DejaVu Serif", 1, 1, "truetype\\dejavu\\", "DejaVuSerif-BoldItalic.ttf", "fonts-dejavu-extra"},
    {"DejaVu Sans Mono", 0, 0, "truetype\\dejavu\\", "DejaVuSansMono.ttf", "fonts-dejavu-core"},
    {"DejaVu Sans Mono", 1, 0, "truetype\\dejavu\\", "DejaVuSansMono-Bold.ttf", "fonts-dejavu-core"},
    {"DejaVu Sans Mono", 0, 1, "truetype\\dejavu\\", "DejaVuSansMono-Oblique.ttf",
     "fonts-dejavu-extra"},
    {"DejaVu Sans Mono", 1, 1, "truetype\\dejavu\\", "DejaVuSansMono-BoldOblique.ttf",
     "fonts-dejavu-extra"},
};

static bool SameFace(const char *a, const char *b)
{
    return a == b || (a && b && lstrcmpiA(a, b) == 0);
}

static bool Matches(const FontFile &f, const char *face, int bold, int italic)
{
    return SameFace(f.face, face) && (f.bold < 0 || f.bold == (bold != 0)) &&
           (f.italic < 0 || f.italic == (italic != 0));
}

static void NoteIfMissing(const FontFile &f, std::string *missing)
{
    std::string path = std::string("Z:\\usr\\share\\fonts\\") + f.folder + f.file;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    if (!missing->empty())
        *missing += "\n";
    *missing += std::string(f.package) + " is not installed (" + f.file +
                " missing); scripts/setup installs it";
}

std::string MissingFontFiles(const char *face, int bold, int italic)
{
    std::string missing;
    bool known = face == NULL;
    for (const FontFile &f : fontFiles) {
        if (f.face == NULL)
            NoteIfMissing(f, &missing);
        else if (Matches(f, face, bold, italic)) {
            known = true;
            NoteIfMissing(f, &missing);
        }
    }
    if (!known)
        missing += std::string(missing.empty() ? "" : "\n") + "no font file is known for \"" +
                   face + "\"" + (bold ? " bold" : "") + (italic ? " italic" : "");
    return missing;
}
