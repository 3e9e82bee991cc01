// The PDF of a command's pages, one of its outputs: written under the
// output's partial name page by page as the pages are reported (the cover
// placed first whenever it comes), and committed with the pages. A JPEG page
// goes in as the bytes of its own partial file; a PNG or BMP page as its
// pixels compressed losslessly, which the page's writer puts into a piece
// file of its own beside the PDF (so that the compression runs beside the
// other pages' and memory holds no page longer than its writer does).
#pragma once
#include "host/commit/output.h"
#include "host/page/page_choices.h"
#include "host/pictures/pdf_file.h"

struct PagePdf {
    OutputFile *output;         // the PDF among the command's outputs
    HANDLE file;                // its partial while written
    PdfFile pdf;
    const PageChoices *page;    // the paper and resolution that size each page
};

// The partial made and the PDF's header written; 0 with the reason in
// output->error.
int StartPagePdf(PagePdf *pdf, OutputFile *output, const PageChoices *page);
// Whether a page of this format comes through a piece (all but JPEG).
int PdfNeedsPiece(int format);
// The page's pixels for the PDF under a partial name of piece (opened on
// the PDF's name); 0 with the reason in piece->error.
int WritePdfPiece(OutputFile *piece, const BYTE *dib);
// The page of width x height pixels at place: from the page's partial
// (JPEG) or from the piece, which goes once it is in. 0 with the reason in
// pdf->output->error.
int AddPageToPdf(PagePdf *pdf, int place, const OutputFile *page, OutputFile *piece, int width,
                 int height);
// The PDF ends and is closed, whole under its partial; on failure (or after
// any, with whole 0) the partial goes.
int FinishPagePdf(PagePdf *pdf, int whole);
// The PDF's size on paper in points for a page of width x height pixels:
// the paper's, turned as the page is, or the pixels at the resolution.
void PdfPagePoints(const PageChoices *page, int width, int height, double *widthPoints,
                   double *heightPoints);
// The bytes the PDF takes at least for pages of that many bytes.
ULONGLONG PdfBytes(ULONGLONG pageBytes, int pageCount);
