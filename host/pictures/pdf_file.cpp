/*
 * Writes a PDF front to back through a file handle, one full-page picture to a page, and also
 * makes the deflated RGB data such a page can hold. BeginPdf comes first, then AddPdfPage for each
 * page, then FinishPdf, which writes the page tree, catalog, info and cross-reference table. The
 * PdfFile they share holds the running byte count, each object's offset and the page object at
 * each place. Output goes through PutBytes, so the count stays equal to the position in the file
 * that the table needs. A failed step returns 0 and leaves its code in the PdfFile's error.
 */
#include "host/pictures/pdf_file.h"
#include "raster/dib.h"
#include <stdarg.h>
#include <stdio.h>
#include <zlib.h>

// Numbers 1 to 3 are held back for objects FinishPdf writes last, so a page can name its parent,
// object 2, before that exists. Each page takes three numbers from 4 on: the first is image 4,
// content 5, page 6.
enum { CatalogObject = 1, PagesObject = 2, InfoObject = 3, FirstPageObject = 4,
       CopyChunk = 1 << 20, DeflateChunk = 1 << 18 };

static int PutBytes(PdfFile *pdf, const void *bytes, DWORD size)
{
    DWORD put = 0;
    if (!WriteFile(pdf->file, bytes, size, &put, NULL) || put != size) {
        pdf->error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;   // a short write
        return 0;
    }
    // Counted only after a full write: offsets and the table's position are read from this sum.
    pdf->written += size;
    return 1;
}

static int PutText(PdfFile *pdf, const char *format, ...)
{
    char text[512];
    va_list list;
    va_start(list, format);
    int length = _vsnprintf(text, sizeof text, format, list);
    va_end(list);
    // A text of exactly 512 characters is refused too, since it would leave no room for the
    // terminator.
    if (length < 0 || length >= (int)sizeof text)
        return pdf->error = ERROR_INVALID_PARAMETER, 0;
    return PutBytes(pdf, text, (DWORD)length);
}

// Points with four decimals, written without the C library's locale.
static void PointsText(double points, char *text, int size)
{
    // Rounded to the nearest ten-thousandth: 595.27559 becomes 5952756 and prints as 595.2756. The
    // fraction is padded, so 72.05 gives 72.0500. The value must not be negative.
    unsigned long tenThousandths = (unsigned long)(points * 10000 + 0.5);
    _snprintf(text, size, "%lu.%04lu", tenThousandths / 10000, tenThousandths % 10000);
    text[size - 1] = 0;
}

// A byte count in decimal, without the C library's 64-bit formats.
static void CountText(ULONGLONG count, char *text)
{
    char digits[24];
    int n = 0;
    // The test comes after the first digit, so a count of 0 still gives "0". Digits arrive lowest
    // first and are turned round below.
    do
        digits[n++] = (char)('0' + count % 10);
    while (count /= 10);
    for (int i = 0; i < n; i++)
        text[i] = digits[n - 1 - i];
    text[n] = 0;
}

// Object number's offset noted and its head written.
static int StartObject(PdfFile *pdf, int number)
{
    // The offset must be taken before the head is written, as the table points at the object's
    // number.
    pdf->offsets[number] = pdf->written;
    return PutText(pdf, "%d 0 obj\n", number);
}

int BeginPdf(PdfFile *pdf, HANDLE file)
{
    ZeroMemory(pdf, sizeof *pdf);
    pdf->file = file;
    pdf->objectCount = FirstPageObject - 1;
    // The comment's high bytes tell a transfer that the file is binary.
    static const char header[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    return PutBytes(pdf, header, sizeof header - 1);
}

// The whole of data, from its start, after the stream's dictionary.
static int CopyStream(PdfFile *pdf, HANDLE data, ULONGLONG size)
{
    // The dictionary already states size as the stream's length, so exactly that many bytes must
    // follow; data that ends early fails the copy.
    LARGE_INTEGER start = {};
    BYTE *chunk = (BYTE *)HeapAlloc(GetProcessHeap(), 0, CopyChunk);
    if (!chunk)
        return pdf->error = ERROR_NOT_ENOUGH_MEMORY, 0;
    int ok = SetFilePointerEx(data, start, NULL, FILE_BEGIN);
    if (!ok)
        pdf->error = GetLastError();
    for (ULONGLONG left = size; ok && left > 0;) {
        DWORD want = left < (ULONGLONG)CopyChunk ? (DWORD)left : (DWORD)CopyChunk, got = 0;
        if (!ReadFile(data, chunk, want, &got, NULL) || got != want) {
            pdf->error = GetLastError() ? GetLastError() : ERROR_HANDLE_EOF;
            ok = 0;
        } else {
            ok = PutBytes(pdf, chunk, got);
            left -= got;
        }
    }
    HeapFree(GetProcessHeap(), 0, chunk);
    return ok;
}

// Places may be filled in any order, but each only once. The data's bytes go in unchanged, so jpeg
// must tell truly whether they are a JPEG or a zlib stream of RGB rows.
int AddPdfPage(PdfFile *pdf, int place, HANDLE data, int jpeg, int width, int height,
               double widthPoints, double heightPoints)
{
    LARGE_INTEGER size = {};
    if (place < 0 || place >= MaxPdfPages || pdf->pageObject[place] ||
        pdf->objectCount + 3 > MaxPdfObjects)
        return pdf->error = ERROR_INVALID_PARAMETER, 0;
    if (!GetFileSizeEx(data, &size))
        return pdf->error = GetLastError(), 0;
    int image = pdf->objectCount + 1, content = image + 1, page = image + 2;
    char w[32], h[32], drawing[160], length[24];
    CountText((ULONGLONG)size.QuadPart, length);
    PointsText(widthPoints, w, sizeof w);
    PointsText(heightPoints, h, sizeof h);
    // An image is drawn into a unit square; the matrix stretches it to the page's width and height
    // in points.
    int drawn = _snprintf(drawing, sizeof drawing, "q %s 0 0 %s 0 0 cm /Im Do Q\n", w, h);
    if (drawn < 0 || drawn >= (int)sizeof drawing)
        return pdf->error = ERROR_INVALID_PARAMETER, 0;
    // A page with a bleed tells the print shop where the paper is cut.
    char boxes[160] = "";
    if (pdf->bleedPoints > 0) {
        char b[32], r[32], t[32];
        PointsText(pdf->bleedPoints, b, sizeof b);
        PointsText(widthPoints - pdf->bleedPoints, r, sizeof r);
        PointsText(heightPoints - pdf->bleedPoints, t, sizeof t);
        // With a bleed of 10 on a 600 x 800 page the trim box is 10 10 590 790. The size passed
        // leaves the array's last zero byte alone, so the text is always terminated.
        _snprintf(boxes, sizeof boxes - 1, " /TrimBox [%s %s %s %s] /BleedBox [0 0 %s %s]", b, b, r,
                  t, w, h);
    }
    int ok = StartObject(pdf, image) &&
             PutText(pdf, "<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace "
                          "/DeviceRGB /BitsPerComponent 8 /Filter /%s /Length %s >>\nstream\n",
                     width, height, jpeg ? "DCTDecode" : "FlateDecode", length) &&
             CopyStream(pdf, data, (ULONGLONG)size.QuadPart) &&
             PutText(pdf, "\nendstream\nendobj\n") && StartObject(pdf, content) &&
             PutText(pdf, "<< /Length %d >>\nstream\n%sendstream\nendobj\n", drawn, drawing) &&
             StartObject(pdf, page) &&
             PutText(pdf, "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %s %s]%s /Resources "
                          "<< /XObject << /Im %d 0 R >> >> /Contents %d 0 R >>\nendobj\n",
                     PagesObject, w, h, boxes, image, content);
    // The three numbers and the place are taken only once the whole page is written; after a
    // failure both remain free.
    if (ok) {
        pdf->objectCount = page;
        pdf->pageObject[place] = page;
    }
    return ok;
}

int PdfPageCount(const PdfFile *pdf)
{
    int count = 0;
    for (int place = 0; place < MaxPdfPages; place++)
        count += pdf->pageObject[place] != 0;
    return count;
}

// An offset as the cross-reference table's ten digits.
static void OffsetDigits(ULONGLONG offset, char *digits)
{
    // Filled from the right with leading zeros: 1234 becomes 0000001234.
    for (int i = 9; i >= 0; i--, offset /= 10)
        digits[i] = (char)('0' + offset % 10);
    digits[10] = 0;
}

int FinishPdf(PdfFile *pdf)
{
    int ok = StartObject(pdf, PagesObject) && PutText(pdf, "<< /Type /Pages /Kids [");
    // Pages are listed by place, not in the order they were added, and empty places are skipped.
    for (int place = 0; ok && place < MaxPdfPages; place++)
        if (pdf->pageObject[place])
            ok = PutText(pdf, " %d 0 R", pdf->pageObject[place]);
    ok = ok && PutText(pdf, " ] /Count %d >>\nendobj\n", PdfPageCount(pdf)) &&
         StartObject(pdf, CatalogObject) &&
         PutText(pdf, "<< /Type /Catalog /Pages %d 0 R >>\nendobj\n", PagesObject) &&
         StartObject(pdf, InfoObject) && PutText(pdf, "<< /Producer (kvhost) >>\nendobj\n");
    // Noted before the table is written, because startxref must give the offset of the word xref.
    ULONGLONG table = pdf->written;
    // The count is one more than the objects because entry 0, the head of the free list, is
    // included.
    ok = ok && PutText(pdf, "xref\n0 %d\n0000000000 65535 f \n", pdf->objectCount + 1);
    for (int number = 1; ok && number <= pdf->objectCount; number++) {
        char digits[11];
        OffsetDigits(pdf->offsets[number], digits);
        // The space before the newline matters: every entry must be exactly 20 bytes long.
        ok = PutText(pdf, "%s 00000 n \n", digits);
    }
    char start[24];
    CountText(table, start);
    return ok && PutText(pdf, "trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%s\n"
                              "%%%%EOF\n",
                         pdf->objectCount + 1, CatalogObject, InfoObject, start);
}

static int WriteAll(HANDLE file, const BYTE *bytes, DWORD size, DWORD *error)
{
    DWORD put = 0;
    if (WriteFile(file, bytes, size, &put, NULL) && put == size)
        return 1;
    *error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    return 0;
}

int WriteDeflatedRgb(HANDLE file, const BYTE *dib, DWORD *error)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    if (width <= 0 || height <= 0 || bitCount != 24 || ColourTableSize(dib))
        return *error = ERROR_INVALID_DATA, 0;
    // Stored rows are padded to the stride, but only width * 3 bytes of each are compressed.
    int stride = DibStride(24, width);
    z_stream zip = {};
    BYTE *row = (BYTE *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)width * 3);
    BYTE *out = (BYTE *)HeapAlloc(GetProcessHeap(), 0, DeflateChunk);
    int started = row && out && deflateInit(&zip, Z_DEFAULT_COMPRESSION) == Z_OK;
    int ok = started;
    if (!started)
        *error = ERROR_NOT_ENOUGH_MEMORY;
    zip.next_out = out;
    zip.avail_out = DeflateChunk;
    // One turn more than there are rows: the last brings no input and only finishes the stream.
    for (int y = 0; ok && y <= height; y++) {
        int last = y == height;
        if (!last) {
            const BYTE *pixel = DibRowAt(dib, height, stride, y);
            for (int x = 0; x < width; x++, pixel += 3) {
                // The DIB stores blue, green, red; DeviceRGB wants red first.
                row[x * 3] = pixel[2];
                row[x * 3 + 1] = pixel[1];
                row[x * 3 + 2] = pixel[0];
            }
            zip.next_in = row;
            zip.avail_in = (uInt)width * 3;
        }
        int result = Z_OK;
        do {
            result = deflate(&zip, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                *error = ERROR_INVALID_DATA;
                ok = 0;
            } else if (zip.avail_out == 0 || (last && result == Z_STREAM_END)) {
                ok = WriteAll(file, out, DeflateChunk - zip.avail_out, error);
                zip.next_out = out;
                zip.avail_out = DeflateChunk;
            }
        } while (ok && (last ? result != Z_STREAM_END : zip.avail_in > 0));
    }
    if (started)
        deflateEnd(&zip);
    if (row)
        HeapFree(GetProcessHeap(), 0, row);
    if (out)
        HeapFree(GetProcessHeap(), 0, out);
    return ok;
}
