#include "host/pictures/quality_note.h"
#include "host/base/console_text.h"
#include "host/pictures/picture_write.h"
#include <stdio.h>

void NoteQuality(const char *command, int quality, int format)
{
    if (!quality)
        return;
    const PictureFormat *row = PictureFormatOf(format);
    if (!row || !row->takesQuality)
        Say(stderr, "kvhost %s: note: --quality %d does nothing here: it counts for JPEG pages only\n",
            command, quality);
    else if (!JpegQualityTaken())
        Say(stderr, "kvhost %s: note: --quality %d does nothing here: this system's JPEG encoder "
                    "writes its own fixed quality whatever it is asked for\n", command, quality);
}

const char *QualityHelp()
{
    return JpegQualityTaken() ? "JPEG quality, 1-100 (default 90)"
                              : "JPEG quality, 1-100 (default 90); this system's JPEG encoder "
                                "ignores it and writes its own fixed quality";
}
