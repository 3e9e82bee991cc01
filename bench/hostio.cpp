// kvhostbench: where the host's time goes with a phone-sized photo. Makes a
// photo-like 24 MP picture, writes it as photo24.jpg/.bmp into the given
// folder for the scripts (kvhost year, ImageMagick), and times the host's
// own steps on it: probing, reading the details of and decoding the JPEG, PNG the way the host used to write it
// (one WritePixels call per row, the encoder's default filters) beside the
// way it writes now (bands of rows, no filters), JPEG through one encoder
// beside JPEG in bands on every core as pages are written, BMP, scaling a
// page down into a contact sheet's cell, lettering a cover on it, and the
// plan window's repaint of a page from its reduced copy.
// usage: kvhostbench --photos FOLDER [--runs N]
#include "bench/timing.h"
#include "bench/photo.h"
#include "bench/plan_repaint.h"
#include "host/pictures/image_io.h"
#include "host/pictures/picture_write.h"
#include "host/pictures/image_write.h"
#include "host/pictures/picture_formats.h"
#include "host/pictures/scale.h"
#include "host/page/paper.h"
#include "raster/attention.h"
#include "host/page/cover.h"
#include "settings/settings.h"
#include "raster/dib.h"
#include <objbase.h>
#include <wincodec.h>
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

// A JPEG through one encoder, as pages were written before the bands.
static int WriteJpegWhole(const BYTE *dib, const wchar_t *path)
{
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return 0;
    const PictureEncoder *jpeg = &PictureFormatOf(ImageJpeg)->encoder;
    DWORD error = 0;
    int ok = EncodePicture(out, dib, jpeg, jpeg->options, 90, NULL, &error, NULL);
    CloseHandle(out);
    return ok;
}

// The former writer: every row its own WritePixels call, filters as the
// encoder chooses.
static int WritePngRowByRow(const wchar_t *path, const BYTE *dib)
{
    int width = 0, height = 0, bitCount = 0, ok = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    int stride = DibStride(24, width);
    IWICImagingFactory *factory = NULL;
    IWICStream *stream = NULL;
    IWICBitmapEncoder *encoder = NULL;
    IWICBitmapFrameEncode *frame = NULL;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     (void **)&factory);
    if (!factory)
        return 0;
    if (SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path, GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, NULL, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, NULL)) && SUCCEEDED(frame->Initialize(NULL)) &&
        SUCCEEDED(frame->SetSize(width, height)) && SUCCEEDED(frame->SetPixelFormat(&format))) {
        ok = 1;
        for (int y = 0; y < height && ok; y++)
            ok = SUCCEEDED(frame->WritePixels(1, stride, stride, (BYTE *)DibRowAt(dib, height, stride, y)));
        ok = ok && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    if (frame) frame->Release();
    if (encoder) encoder->Release();
    if (stream) stream->Release();
    factory->Release();
    return ok;
}

static long FileBytes(const wchar_t *path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExW(path, GetFileExInfoStandard, &data) ? (long)data.nFileSizeLow : -1;
}

int wmain(int argc, wchar_t **argv)
{
    std::wstring folder;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (wcscmp(argv[i], L"--photos") == 0)
            folder = argv[i + 1];
        else if (wcscmp(argv[i], L"--runs") == 0)
            runs = _wtoi(argv[i + 1]);
    }
    if (folder.empty() || runs < 1) {
        fprintf(stderr, "usage: kvhostbench --photos FOLDER [--runs N]\n");
        return 2;
    }
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    const int width = 6000, height = 4000;
    BYTE *photo = MakeBenchPhoto(width, height);
    std::wstring jpeg = folder + L"\\photo24.jpg", bmp = folder + L"\\photo24.bmp";
    std::wstring png = folder + L"\\bench.png", pngOld = folder + L"\\bench-rows.png";
    std::wstring jpegOut = folder + L"\\bench.jpg", bmpOut = folder + L"\\bench.bmp";
    if (!photo || !WriteImageFileAs(jpeg.c_str(), photo, ImageJpeg, 90) ||
        !WriteImageFileAs(bmp.c_str(), photo, ImageBmp, 0)) {
        fprintf(stderr, "kvhostbench: cannot write the photos into %ls\n", folder.c_str());
        return 1;
    }
    struct Step {
        const char *name;
        const wchar_t *file;
        int (*run)(const BYTE *photo, const wchar_t *file);
    };
    static const Step steps[] = {
        {"decode 24 MP JPEG (ReadImageFile)", L"photo24.jpg",
         [](const BYTE *, const wchar_t *file) {
             HGLOBAL back = ReadImageFile(file);
             if (back)
                 GlobalFree(back);
             return back != NULL ? 1 : 0;
         }},
        {"probe 24 MP JPEG's size (ProbeImageFile)", L"photo24.jpg",
         [](const BYTE *, const wchar_t *file) {
             char why[ReasonBytes];
             int w = 0, h = 0;
             return ProbeImageFile(file, &w, &h, why, sizeof why);
         }},
        {"its profile and details (ReadPhotoDetails)", L"photo24.jpg",
         [](const BYTE *, const wchar_t *file) {
             PhotoDetails details;
             int read = ReadPhotoDetails(file, &details);
             FreePhotoDetails(&details);
             return read;
         }},
        {"PNG, a row per call, default filters (before)", L"bench-rows.png",
         [](const BYTE *p, const wchar_t *file) { return WritePngRowByRow(file, p); }},
        {"PNG, bands, adaptive filters", L"bench-adaptive.png",
         [](const BYTE *p, const wchar_t *file) { return WritePngFiltered(file, p, WICPngFilterAdaptive); }},
        {"PNG, bands, no filter", L"bench-none.png",
         [](const BYTE *p, const wchar_t *file) { return WritePngFiltered(file, p, WICPngFilterNone); }},
        {"PNG, bands, Sub filter", L"bench-sub.png",
         [](const BYTE *p, const wchar_t *file) { return WritePngFiltered(file, p, WICPngFilterSub); }},
        {"PNG, bands, Up filter", L"bench-up.png",
         [](const BYTE *p, const wchar_t *file) { return WritePngFiltered(file, p, WICPngFilterUp); }},
        {"PNG, bands, Paeth filter", L"bench-paeth.png",
         [](const BYTE *p, const wchar_t *file) { return WritePngFiltered(file, p, WICPngFilterPaeth); }},
        {"PNG as pages are written (WriteImageFileAs)", L"bench.png",
         [](const BYTE *p, const wchar_t *file) { return WriteImageFileAs(file, p, ImagePng, 0); }},
        {"JPEG, one encoder (the whole picture)", L"bench-whole.jpg", WriteJpegWhole},
        {"JPEG as pages are written, in bands on every core", L"bench.jpg",
         [](const BYTE *p, const wchar_t *file) { return WriteImageFileAs(file, p, ImageJpeg, 90); }},
        {"BMP", L"bench.bmp", [](const BYTE *p, const wchar_t *file) { return WriteImageFileAs(file, p, ImageBmp, 0); }},
        {"cover A3 at 300 dpi (CoverDib)", NULL,
         [](const BYTE *p, const wchar_t *) {
             HGLOBAL page = CoverDib(p, 3508, 4961, NULL);
             if (page)
                 GlobalFree(page);
             return page != NULL ? 1 : 0;
         }},
        {"focus search, A4's shape (FindAttentionCut)", NULL,
         [](const BYTE *p, const wchar_t *) {
             int left = 0, top = 0;
             return FindAttentionCut(p, 2828, 4000, &left, &top);
         }},
        {"cover A3 at 300 dpi, --focus auto", NULL,
         [](const BYTE *p, const wchar_t *) {
             HGLOBAL page = CoverDib(p, 3508, 4961, "auto");
             if (page)
                 GlobalFree(page);
             return page != NULL ? 1 : 0;
         }},
        {"cover A3 at 500 dpi, the middle repeated 3x", NULL,
         [](const BYTE *p, const wchar_t *) {
             HGLOBAL page = CoverDib(p, 5846, 8268, NULL);
             if (page)
                 GlobalFree(page);
             return page != NULL ? 1 : 0;
         }},
        {"scale down to a 320 x 240 cell", NULL,
         [](const BYTE *p, const wchar_t *) {
             HGLOBAL cell = ScaleDibDown(p, 320, 240);
             if (cell)
                 GlobalFree(cell);
             return cell != NULL ? 1 : 0;
         }},
        {"a cover lettered on it, copy included", NULL,
         [](const BYTE *p, const wchar_t *) {
             DWORD bytes = PackedDibSize(p);
             HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes);
             if (!copy)
                 return 0;
             memcpy(GlobalLock(copy), p, bytes);
             GlobalUnlock(copy);
             PageChoices page = {};
             CalendarSettings record;
             SetDefaultSettings(&record);
             HGLOBAL cover = PaintCover(copy, &page, &record, 2027, 9, NULL);
             if (cover)
                 GlobalFree(cover);
             return cover != NULL ? 1 : 0;
         }},
    };
    printf("%-48s %10s %12s\n", "24 MP (6000 x 4000), median of runs", "ms", "bytes");
    for (const Step &step : steps) {
        std::wstring file = step.file ? folder + L"\\" + step.file : L"";
        std::vector<double> times;
        for (int r = 0; r < runs; r++) {
            double start = NowMs();
            if (!step.run(photo, file.c_str())) {
                fprintf(stderr, "kvhostbench: %s failed\n", step.name);
                return 1;
            }
            times.push_back(NowMs() - start);
        }
        std::sort(times.begin(), times.end());
        printf("%-48s %10.0f %12ld\n", step.name, times[times.size() / 2],
               step.file ? FileBytes(file.c_str()) : 0L);
        fflush(stdout);
    }
    free(photo);
    return BenchPlanRepaint(folder, runs);
}
