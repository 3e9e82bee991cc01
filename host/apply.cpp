// kvhost apply: one page. The picture IN (or the built-in sample, asked for
// by --sample) goes through FilterProc and the page is written to OUT,
// which may never be IN under any spelling. Options that choose the page
// go into a private copy of the settings; without them the plug-in reads
// the settings folder itself, as an editor would hand it over.
#include "host/apply_report.h"
#include "host/console_text.h"
#include "host/host.h"
#include "host/image_io.h"
#include "host/output.h"
#include "host/shared.h"
#include "host/private_settings.h"
#include <stdio.h>
#include <string.h>

static int Fail(const char *message, const wchar_t *what)
{
    return CommandFail("apply", message, what);
}

static HGLOBAL ReadPicture(const wchar_t *in, const PageChoices *page)
{
    char why[ReasonBytes] = "no memory for the sample";
    HGLOBAL image = in ? ReadImageFileWhy(in, why, sizeof why) : MakeSamplePicture(640, 480);
    if (!image) {
        Say(stderr, "kvhost apply: cannot read %ls: %s\n", in ? in : L"the sample", why);
        return NULL;
    }
    HGLOBAL scaled = FitImage(image, page->fitWidth, page->fitHeight);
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

int CommandApply(Plugin *plugin, const HostArguments *arguments)
{
    if (!plugin->proc) {
        Say(stderr, "kvhost apply: the plug-in has no FilterProc export\n");
        return 3;
    }
    const wchar_t *in = arguments->sample ? NULL : arguments->positional[0];
    const wchar_t *out = arguments->positional[arguments->sample ? 0 : 1];
    char userDirectory[HostPathSize], message[512];
    const char *why = NULL;
    int format = 0;
    if (!CheckOutputPath(out, arguments->format, &in, 1, &format, message, sizeof message))
        return Fail(message, NULL);
    if (!SettingsDirectory(arguments->dir, userDirectory, sizeof userDirectory, &why))
        return Fail(why, arguments->dir);
    HGLOBAL image = ReadPicture(in, &arguments->page);
    if (!image)
        return 2;
    PrivateSettings settings = {};
    int own = HasSettingsChoices(&arguments->page);
    if (own && !MakePrivateSettings(userDirectory, &arguments->page, &settings, message,
                                    sizeof message)) {
        GlobalFree(image);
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
    if (held) {
        changed = PaintPage(plugin, image, directory, &result);
        ReleaseCleanup();
    }
    int quality = arguments->quality ? arguments->quality : DefaultQuality;
    int written = held && WriteOutputFile(out, (const BYTE *)GlobalLock(image), format, quality, 0);
    GlobalUnlock(image);
    GlobalFree(image);
    RemovePrivateSettings(&settings);
    if (!written)
        return Fail("cannot write", out);
    Say(stdout, "result: %d\n", result);
    if (!changed) {
        ReportNothingDrawn(layout);
        return 1;
    }
    ReportAppliedPage(out, own ? &settings.record : NULL, userDirectory, &arguments->page);
    return 0;
}
