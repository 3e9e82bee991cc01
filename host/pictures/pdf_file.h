// A PDF of picture pages, written front to back into an open file as the
// pages come: each page one image filling it, the image either a JPEG file's
// own bytes or 8-bit RGB rows compressed by zlib. Only the page order is
// kept in memory (a few numbers a page); the pictures stream through.
#pragma once
#include <windows.h>

enum { MaxPdfPages = 16, MaxPdfObjects = 3 + 3 * MaxPdfPages };

struct PdfFile {
    HANDLE file;                          // the caller's, open for writing
    ULONGLONG written;                    // bytes so far: the next object's offset
    ULONGLONG offsets[MaxPdfObjects + 1]; // of each object, by its number
    int objectCount;
    int pageObject[MaxPdfPages];          // by the page's place; 0 for none
    DWORD error;                          // the system's reason of a failure
    double bleedPoints;                   // the bleed around each page's trim; 0: none,
                                          // else the pages carry a TrimBox and BleedBox
};

// Writes the header. 0 with the reason in pdf->error.
int BeginPdf(PdfFile *pdf, HANDLE file);
// One page at place (0 first) of widthPoints x heightPoints, covered by
// the image of width x height pixels whose data is the whole of `data`
// read from its start: a JPEG file (jpeg 1), or zlib-compressed RGB rows
// top-down (WriteDeflatedRgb). 0 with the reason in pdf->error.
int AddPdfPage(PdfFile *pdf, int place, HANDLE data, int jpeg, int width, int height,
               double widthPoints, double heightPoints);
// The page tree in place order, the catalogue, the cross-reference table
// and the trailer.
int FinishPdf(PdfFile *pdf);
// The pixels of a 24-bit bottom-up DIB as zlib-compressed RGB rows
// top-down into file, a row at a time. 0 with the reason in *error.
int WriteDeflatedRgb(HANDLE file, const BYTE *dib, DWORD *error);
// The number of pages placed.
int PdfPageCount(const PdfFile *pdf);
