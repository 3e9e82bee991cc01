// kvhost apply: one page. The picture IN (or the built-in sample, asked for
// by --sample) goes through FilterProc and the page is written to OUT,
// which may never be IN under any spelling. Options that choose the page
// go into a private copy of the settings; without them the plug-in reads
// the settings folder itself, as an editor would hand it over. OUT is
// checked (its folder takes a file and has room for the page) before IN is
// decoded, and is written whole under a partial name of its own, then takes
// its name; a failure or an interrupt leaves the folder as it was.
#include "host/commands/apply_report.h"
#include "host/base/console_text.h"
#include "host/commands/command_table.h"
#include "host/pictures/image_io.h"
#include "host/cleanup/output.h"
#include "host/page/paper.h"
#include "host/base/paths.h"
#include "host/pictures/photo_details.h"
#include "host/pictures/quality_note.h"
#include "host/cleanup/cleanup.h"
#include "host/commands/command_messages.h"
#include "host/commands/settings_folder.h"
#include "host/commands/private_settings.h"
#include "frame/cell_text_room.h"
#include <stdio.h>
#include <string.h>

static int Fail(const char *message, const wchar_t *what)
{
    return CommandFail("apply", message, what);
}

// The picture and the details of the photo that its page keeps.
static HGLOBAL ReadPicture(const wchar_t *in, const PageChoices *page, PhotoDetails *details)
{
    char why[ReasonBytes] = "no memory for the sample";
    wchar_t *file = in ? AllocFilePath(in) : NULL;   // a long name in the \\?\ form
    HGLOBAL image = in ? ReadImageFileWhy(file ? file : in, why, sizeof why)
                       : MakeSamplePicture(SampleWidth, SampleHeight);
    if (image && in && !ReadPhotoDetails(file ? file : in, details)) {
        GlobalFree(image);
        image = NULL;
        lstrcpynA(why, "no memory for its colour profile and details", sizeof why);
    }
    FreePath(file);
    if (!image) {
        Say(stderr, "kvhost apply: cannot read %ls: %s\n", in ? in : L"the sample", why);
        return NULL;
    }
    HGLOBAL scaled = PhotoForPage(image, page);
    if (!scaled)
        Say(stderr, "kvhost apply: no memory to scale %ls\n", in ? in : L"the sample");
    return scaled;
}

// Why a page that FilterProc left as it was drew nothing, as far as the
// settings tell.
static void ReportNothingDrawn(int layout)
{
    if (layout != 0 && layout != 1)
        Say(stderr, "kvhost apply: the page drew nothing: the stored layout is %d, and only "
                        "0 and 1 draw (kvhost settings shows them; --layout chooses)\n", layout);
    else
        Say(stderr, "kvhost apply: the page drew nothing: the plug-in left the picture as "
                        "it was\n");
}

// Paints the page; answers whether any pixel changed (a copy of the
// picture from before tells).
static int PaintPage(Plugin *plugin, HGLOBAL image, const char *directory, int *result)
{
    SIZE_T size = GlobalSize(image);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    BYTE *before = copy ? (BYTE *)GlobalLock(copy) : NULL;
    BYTE *dib = (BYTE *)GlobalLock(image);
    if (before)
        memcpy(before, dib, size);
    HWND owner = CreateOwnerWindow();
    *result = plugin->proc(owner, dib, 0, directory);
    DestroyWindow(owner);
    int changed = !before || memcmp(before, dib, size) != 0;
    GlobalUnlock(image);
    if (copy) {
        GlobalUnlock(copy);
        GlobalFree(copy);
    }
    return changed;
}

// OUT's folder has room for the page: the picture's size from its header
// (the sample's is known). 0 after saying why.
static int CheckPageRoom(const wchar_t *in, const wchar_t *out, int format, const PageChoices *page)
{
    int width = SampleWidth, height = SampleHeight;
    char why[ReasonBytes], message[1024];
    wchar_t *file = in ? AllocFilePath(in) : NULL;
    int probed = !in || ProbeImageFile(file ? file : in, &width, &height, why, sizeof why);
    FreePath(file);
    if (!probed) {
        Say(stderr, "kvhost apply: cannot read %ls: %s\n", in, why);
        return 0;
    }
    if (!PhotoPageFits(page, width, height, MaxApplyPagePixels, message, sizeof message)) {
        Say(stderr, "kvhost apply: %ls: %s\n", in ? in : L"the sample", message);
        return 0;
    }
    wchar_t *folder = AllocParentFolder(out);
    ULONGLONG bytes = PageBytes(page, width, height, format);
    int room = !folder || CheckFreeSpace(folder, bytes, "the page", message, sizeof message);
    FreePath(folder);
    if (!room)
        Fail(message, NULL);
    return room;
}

// The page whole under OUT's name, or a failure said and nothing left.
static int WritePage(HGLOBAL image, const wchar_t *out, int format, int quality,
                     const PhotoDetails *details)
{
    OutputFile output;
    char message[1024];
    int opened = OpenOutput(&output, out);
    output.details = details;
    int written = opened &&
                  WriteOutputFile(&output, (const BYTE *)GlobalLock(image), format, quality, 1);
    GlobalUnlock(image);
    if (!written)
        OutputFailure(&output, NULL, message, sizeof message);
    CloseOutput(&output);
    if (!written) {
        CleanUpRemembered();
        Fail(message, NULL);
    }
    return written;
}

int CommandApply(Plugin *plugin, const HostArguments *arguments)
{
    if (!plugin->proc) {
        Say(stderr, "kvhost apply: the plug-in has no FilterProc export\n");
        return 3;
    }
    const wchar_t *in = arguments->sample ? NULL : arguments->positional[0];
    const wchar_t *out = arguments->positional[arguments->sample ? 0 : 1];
    char userDirectory[HostPathSize], message[1024];
    const char *why = NULL;
    int format = 0;
    // The page's size is known from the options alone: a page too large to
    // paint is refused before any file is looked at.
    if (!PaperPageFits(&arguments->page, MaxApplyPagePixels, message, sizeof message))
        return Fail(message, NULL);
    if (!CheckOutputPath(out, arguments->format, &in, 1, &format, message, sizeof message))
        return Fail(message, NULL);
    if (!SettingsDirectory(arguments->dir, userDirectory, sizeof userDirectory, &why))
        return Fail(why, arguments->dir);
    if (!CheckPageRoom(in, out, format, &arguments->page))
        return 2;
    NoteQuality("apply", arguments->quality, format);
    PhotoDetails details = {};
    HGLOBAL image = ReadPicture(in, &arguments->page, &details);
    if (!image)
        return 2;
    PrivateSettings settings = {};
    int own = HasSettingsChoices(&arguments->page);
    if (own && !MakePrivateSettings(userDirectory, &arguments->page, &settings, message,
                                    sizeof message)) {
        GlobalFree(image);
        FreePhotoDetails(&details);
        return Fail(message, NULL);
    }
    const char *directory = own ? settings.directory : userDirectory;
    int layout = 0;
    if (own) {
        layout = settings.record.layout;
    } else {
        CalendarSettings stored;
        ReadStoredRecord(userDirectory, &stored);
        layout = stored.layout;
    }
    int result = 0, changed = 0;
    // The plug-in's backup file lies in the private folder while it paints.
    int held = HoldCleanup();
    int withoutRoom = 0;
    if (held) {
        changed = PaintPage(plugin, image, directory, &result);
        if (changed) {
            withoutRoom = CellTextsWithoutRoom(NULL, (const BYTE *)GlobalLock(image), directory);
            GlobalUnlock(image);
        }
        ReleaseCleanup();
    }
    RemovePrivateSettings(&settings);
    int quality = arguments->quality ? arguments->quality : DefaultQuality;
    int written = held ? WritePage(image, out, format, quality, &details) : (Fail("interrupted", NULL), 0);
    GlobalFree(image);
    FreePhotoDetails(&details);
    if (!written)
        return 2;
    ForgetRemembered();
    Say(stdout, "result: %d\n", result);
    if (!changed) {
        ReportNothingDrawn(layout);
        return 1;
    }
    ReportAppliedPage(out, own ? &settings.record : NULL, userDirectory, &arguments->page);
    HintTextsWithoutRoom(withoutRoom, 0);
    return 0;
}
