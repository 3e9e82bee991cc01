#include "host/commands/page_pdf.h"
#include "host/base/paths.h"
#include "host/commit/cleanup.h"
#include "host/page/paper.h"
#include "host/pictures/picture_formats.h"

int StartPagePdf(PagePdf *pdf, OutputFile *output, const PageChoices *page)
{
    ZeroMemory(pdf, sizeof *pdf);
    pdf->output = output;
    pdf->page = page;
    pdf->file = OpenPartialStream(output);
    if (pdf->file == INVALID_HANDLE_VALUE)
        return 0;
    if (!HoldCleanup()) {
        output->error = ERROR_OPERATION_ABORTED;
        return 0;
    }
    int begun = BeginPdf(&pdf->pdf, pdf->file);
    ReleaseCleanup();
    if (page->paperShort)
        pdf->pdf.bleedPoints = page->bleedTenths * 72.0 / 254;
    if (!begun)
        output->error = pdf->pdf.error;
    return begun;
}

int PdfNeedsPiece(int format)
{
    return format != ImageJpeg;
}

// The hold spans the piece's whole life, from its making to its closing: an
// interrupt waits for it, so that it never finds the file still open.
int WritePdfPiece(OutputFile *piece, const BYTE *dib)
{
    if (!HoldCleanup()) {
        piece->error = ERROR_OPERATION_ABORTED;
        return 0;
    }
    HANDLE file = OpenPartialStream(piece);
    int whole = file != INVALID_HANDLE_VALUE && WriteDeflatedRgb(file, dib, &piece->error);
    if (file != INVALID_HANDLE_VALUE)
        whole = ClosePartialStream(piece, file, whole);
    ReleaseCleanup();
    return whole;
}

void PdfPagePoints(const PageChoices *page, int width, int height, double *widthPoints,
                   double *heightPoints)
{
    if (page->paperShort) {
        // The bleed is part of the page on every side.
        int bleed = 2 * page->bleedTenths;
        double shortSide = (page->paperShort + bleed) * 72.0 / 254;
        double longSide = (page->paperLong + bleed) * 72.0 / 254;
        *widthPoints = width > height ? longSide : shortSide;
        *heightPoints = width > height ? shortSide : longSide;
        return;
    }
    int dpi = page->dpi ? page->dpi : DefaultDpi;
    *widthPoints = width * 72.0 / dpi;
    *heightPoints = height * 72.0 / dpi;
}

// The page's file is read under a hold, from its opening to its closing: an
// interrupt's clean-up waits for it rather than finding the file open, which
// would keep the page's name (and its folder) until the process ended.
int AddPageToPdf(PagePdf *pdf, int place, const OutputFile *page, OutputFile *piece, int width,
                 int height)
{
    const wchar_t *source = piece ? piece->partial : page->partial;
    if (!HoldCleanup()) {
        pdf->output->error = ERROR_OPERATION_ABORTED;
        return 0;
    }
    HANDLE data = source ? CreateFileW(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL)
                         : INVALID_HANDLE_VALUE;
    int added = 0;
    if (data == INVALID_HANDLE_VALUE) {
        pdf->output->error = source ? GetLastError() : ERROR_INVALID_PARAMETER;
    } else {
        double widthPoints = 0, heightPoints = 0;
        PdfPagePoints(pdf->page, width, height, &widthPoints, &heightPoints);
        added = AddPdfPage(&pdf->pdf, place, data, !piece, width, height, widthPoints,
                           heightPoints);
        if (!added)
            pdf->output->error = pdf->pdf.error;
        CloseHandle(data);
    }
    ReleaseCleanup();
    if (piece && piece->partial) {
        RemoveRemembered(piece->partial);
        FreePath(piece->partial);
        piece->partial = NULL;
    }
    return added;
}

int FinishPagePdf(PagePdf *pdf, int whole)
{
    if (pdf->file == INVALID_HANDLE_VALUE || !pdf->file)
        return 0;
    if (whole && HoldCleanup()) {
        whole = FinishPdf(&pdf->pdf);
        if (!whole)
            pdf->output->error = pdf->pdf.error;
        ReleaseCleanup();
    } else if (whole) {
        whole = 0;
        pdf->output->error = ERROR_OPERATION_ABORTED;
    }
    whole = ClosePartialStream(pdf->output, pdf->file, whole);
    pdf->file = INVALID_HANDLE_VALUE;
    return whole;
}

ULONGLONG PdfBytes(ULONGLONG pageBytes, int pageCount)
{
    return pageBytes + 1024 * (ULONGLONG)(pageCount + 1);
}
