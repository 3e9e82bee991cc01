// kvhost apply: one page. The picture IN (or the built-in sample, asked for
// by --sample) goes through FilterProc and the page is written to OUT,
// which may never be IN under any spelling. Options that choose the page
// go into a private copy of the settings; without them the plug-in reads
// the settings folder itself, as an editor would hand it over; a folder
// without kv_calen.dat gives this month's page (host/commands/this_month). OUT is
// checked (its folder takes a file and has room for the page) before IN is
// decoded, and is written whole under a partial name of its own, then takes
// its name; a failure or an interrupt leaves the folder as it was. With
// --pdf the page goes into a PDF as well, checked, written and committed
// with OUT.
#include "host/pictures/image_io.h"
#include "host/commands/apply_report.h"
#include "host/base/console_text.h"
#include "host/commands/command_table.h"
#include "host/pictures/sample.h"
#include "host/commit/output.h"
#include "host/commands/page_pdf.h"
#include "raster/dib.h"
#include "host/page/paper.h"
#include "host/base/paths.h"
#include "host/pictures/photo_details.h"
#include "host/pictures/quality_note.h"
#include "host/commit/cleanup.h"
#include "host/commands/command_messages.h"
#include "host/commands/settings_folder.h"
#include "host/commands/private_settings.h"
#include "host/commands/temp_room.h"
#include "host/commands/list_limits.h"
#include "host/commands/list_years.h"
#include "host/commands/this_month.h"
#include "calendar/cell_text_room.h"
#include "calendar/page_photo_area.h"
#include "host/page/page_frame.h"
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
    HGLOBAL scaled = PhotoForPage(image, page, 0);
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
static int CheckPageRoom(const wchar_t *in, const wchar_t *out, int format, const PageChoices *page,
                         const wchar_t *pdf)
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
    wchar_t *pdfFolder = room && pdf ? AllocParentFolder(pdf) : NULL;
    if (pdfFolder)
        room = CheckFreeSpace(pdfFolder, PdfBytes(bytes, 1) + (SameVolume(pdfFolder, folder) ? bytes : 0),
                              "the PDF", message, sizeof message);
    FreePath(pdfFolder);
    FreePath(folder);
    if (!room)
        Fail(message, NULL);
    return room;
}

// The page under its partial name and, asked for, the PDF of it (*failed
// the one that failed).
static int WritePartials(OutputFile *page, OutputFile *pdf, OutputFile *piece, const BYTE *dib,
                         int format, int quality, const PageChoices *choices,
                         const OutputFile **failed)
{
    *failed = page;
    if (!WritePartialOutput(page, dib, format, quality))
        return 0;
    if (!pdf)
        return 1;
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    PagePdf pagePdf;
    *failed = pdf;
    int whole = StartPagePdf(&pagePdf, pdf, choices);
    if (whole && PdfNeedsPiece(format) && !WritePdfPiece(piece, dib)) {
        *failed = piece;
        whole = 0;
    }
    whole = whole && AddPageToPdf(&pagePdf, 0, page, PdfNeedsPiece(format) ? piece : NULL, width,
                                  height);
    return FinishPagePdf(&pagePdf, whole) && whole;
}

// The page whole under OUT's name (and the PDF under its own), or a
// failure said and nothing left. The outputs were opened before they were
// checked, so that the commit sees whether their places changed since.
static int WritePage(HGLOBAL image, OutputFile *outputs, int count, OutputFile *piece, int format,
                     int quality, const PhotoDetails *details, const PageChoices *choices)
{
    char message[1024];
    OutputFile *pdf = count > 1 ? &outputs[1] : NULL;
    outputs[0].details = details;
    const OutputFile *failed = &outputs[0];
    int written = WritePartials(&outputs[0], pdf, piece, (const BYTE *)GlobalLock(image), format,
                                quality, choices, &failed);
    GlobalUnlock(image);
    int which = 0;
    if (written && !CommitOutputs(outputs, count, 1, &which)) {
        written = 0;
        failed = which >= 0 ? &outputs[which] : NULL;
    }
    if (!written && failed)
        OutputFailure(failed, failed == &outputs[0] ? NULL : "the PDF", message, sizeof message);
    else if (!written)
        FormatText(message, sizeof message, "interrupted");
    if (written && pdf)
        PrintLine("pdf: %ls (1 page)", pdf->shown);
    if (!written) {
        CleanUpRemembered();
        Fail(message, NULL);
    }
    return written;
}

// apply once OUT (and the PDF) are named: checked, painted, written.
static int RunApply(Plugin *plugin, const HostArguments *arguments, const wchar_t *in,
                    OutputFile *outputs, int count, OutputFile *piece)
{
    const wchar_t *out = outputs[0].shown;
    char userDirectory[HostPathSize], message[1024];
    const char *why = NULL;
    int format = 0;
    // The page's size is known from the options alone: a page too large to
    // paint is refused before any file is looked at.
    if (!PaperPageFits(&arguments->page, MaxApplyPagePixels, message, sizeof message))
        return Fail(message, NULL);
    if (!CheckOutputPath(out, arguments->format, &in, 1, &format, message, sizeof message))
        return Fail(message, NULL);
    const wchar_t *pdf = arguments->pdf;
    if (pdf && SamePath(pdf, out))
        return Fail("the PDF would overwrite OUT; name another --pdf", pdf);
    if (pdf && !CheckOutputPlace(pdf, &in, 1, message, sizeof message))
        return Fail(message, pdf);
    if (!SettingsDirectory(arguments->dir, userDirectory, sizeof userDirectory, &why))
        return Fail(why, arguments->dir);
    if (!CheckPageRoom(in, out, format, &arguments->page, pdf))
        return 2;
    NoteQuality("apply", arguments->quality, format);
    PhotoDetails details = {};
    HGLOBAL image = ReadPicture(in, &arguments->page, &details);
    if (!image)
        return 2;
    static PageChoices choices;
    choices = arguments->page;
    ChooseThisMonth(userDirectory, &choices);
    PrivateSettings settings = {};
    int own = HasSettingsChoices(&choices);
    if (own && !MakePrivateSettings(userDirectory, &choices, &settings, message,
                                    sizeof message)) {
        GlobalFree(image);
        FreePhotoDetails(&details);
        return Fail(message, NULL);
    }
    const char *directory = own ? settings.directory : userDirectory;
    CalendarSettings used;
    if (own)
        used = settings.record;
    else
        ReadStoredRecord(userDirectory, &used);
    int layout = used.layout;
    GuardLoadedSettings(&used);
    static char cutLists[4096];
    CutListHints(directory, own ? &settings : NULL, used.year, used.month, 1, cutLists,
                 sizeof cutLists);
    YearGapHints(directory, own ? &settings : NULL, used.year, used.month, 1, cutLists,
                 sizeof cutLists);
    if (!CheckBackupRoom(GlobalSize(image), layout, message, sizeof message)) {
        RemovePrivateSettings(&settings);
        GlobalFree(image);
        FreePhotoDetails(&details);
        return Fail(message, NULL);
    }
    int result = 0, changed = 0;
    // The plug-in's backup file lies in the private folder while it paints.
    int held = HoldCleanup();
    int withoutRoom = 0;
    int photoPainted = 1;
    // The semi-transparent page letters over its photo: the bleed is made
    // from the photo as it was.
    PageEdges edges = {};
    int lighten = layout == 1;
    if (held && lighten && PageHasFrame(&choices)) {
        TakePageEdges((const BYTE *)GlobalLock(image), &choices, &edges);
        GlobalUnlock(image);
    }
    if (held) {
        int hadInk = PhotoHasInk((const BYTE *)GlobalLock(image));
        GlobalUnlock(image);
        changed = PaintPage(plugin, image, directory, &result);
        photoPainted = CheckPhotoPainted((const BYTE *)GlobalLock(image), hadInk, layout,
                                         directory, message, sizeof message);
        GlobalUnlock(image);
        if (changed) {
            withoutRoom = CellTextsWithoutRoom(NULL, (const BYTE *)GlobalLock(image), directory);
            GlobalUnlock(image);
        }
        RECT photo = {};
        if (PageHasFrame(&choices)) {
            PagePhotoArea((const BYTE *)GlobalLock(image), directory, &photo);
            GlobalUnlock(image);
        }
        ReleaseCleanup();
        if (PageHasFrame(&choices))
            image = FramePage(image, &choices, &photo, &edges, lighten);
        FreePageEdges(&edges);
        if (!image) {
            RemovePrivateSettings(&settings);
            FreePhotoDetails(&details);
            return Fail("no memory for the page's bleed and binding", NULL);
        }
    }
    RemovePrivateSettings(&settings);
    if (!photoPainted) {
        GlobalFree(image);
        FreePhotoDetails(&details);
        return Fail(message, NULL);
    }
    int quality = arguments->quality ? arguments->quality : DefaultQuality;
    int written = held ? WritePage(image, outputs, count, piece, format, quality, &details,
                                   &arguments->page)
                       : (Fail("interrupted", NULL), 0);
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
    ReportAppliedPage(out, own ? &settings.record : NULL, userDirectory, &choices);
    if (settings.autoHolidays.wanted)
        Say(stdout, "holidays: %s\n", settings.autoHolidays.line);
    HintTextsWithoutRoom(withoutRoom, 0, arguments->dir, &choices);
    Say(stdout, "%s", cutLists);
    return 0;
}

int CommandApply(Plugin *plugin, const HostArguments *arguments)
{
    if (!plugin->proc) {
        Say(stderr, "kvhost apply: the plug-in has no FilterProc export\n");
        return 3;
    }
    const wchar_t *in = arguments->sample ? NULL : arguments->positional[0];
    const wchar_t *out = arguments->positional[arguments->sample ? 0 : 1];
    const wchar_t *pdf = arguments->pdf;
    // A name the file calls cannot take is the checks' to refuse.
    OutputFile outputs[2] = {}, piece = {};
    int count = pdf ? 2 : 1;
    int opened = OpenOutput(&outputs[0], out) || outputs[0].shown;
    if (pdf)
        opened = (OpenOutput(&outputs[1], pdf) || outputs[1].shown) &&
                 (OpenOutput(&piece, pdf) || piece.shown) && opened;
    int status = opened ? RunApply(plugin, arguments, in, outputs, count, &piece)
                        : Fail("no memory for the outputs' names", NULL);
    for (int i = 0; i < count; i++)
        CloseOutput(&outputs[i]);
    CloseOutput(&piece);
    return status;
}
