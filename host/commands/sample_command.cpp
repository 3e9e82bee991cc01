#include "host/commands/command_table.h"
#include "host/commit/cleanup.h"
#include "host/commit/output.h"
#include "host/commands/command_messages.h"
#include "host/pictures/sample.h"
#include "host/pictures/quality_note.h"

// The sample goes out as every output does: whole under its name or not
// at all.
int CommandSample(Plugin *plugin, const HostArguments *arguments)
{
    const wchar_t *out = arguments->positional[0];
    char message[1024];
    int format = 0;
    if (!CheckOutputPath(out, arguments->format, NULL, 0, &format, message, sizeof message))
        return CommandFail("sample", message, NULL);
    OutputFile output;
    HGLOBAL sample = MakeSamplePicture(SampleWidth, SampleHeight);
    int quality = arguments->quality ? arguments->quality : DefaultQuality;
    NoteQuality("sample", arguments->quality, format);
    int opened = OpenOutput(&output, out);
    int written = sample && opened &&
                  WriteOutputFile(&output, (BYTE *)GlobalLock(sample), format, quality, 1);
    if (sample) {
        GlobalUnlock(sample);
        GlobalFree(sample);
    }
    if (!written)
        OutputFailure(&output, NULL, message, sizeof message);
    CloseOutput(&output);
    if (!written) {
        CleanUpRemembered();
        return CommandFail("sample", message, NULL);
    }
    ForgetRemembered();
    return 0;
}
