// The picture formats in one table: each one's name, its extensions, how
// kvhost writes it (the host's own writer or a WIC encoder by its
// container, with the encoder's options), whether --quality counts for it,
// how small its pages get at least, how a photo's details go into it, and
// its place in the view's Open and Save As lists. Reading takes whatever
// WIC decodes; the rows without a writer are the formats kvhost names as
// read. Adding a format is one row here (and any encoder code it needs).
#pragma once
#include <windows.h>
#include "host/pictures/image_write.h"

struct PictureFormat {
    const char *name;                  // in help, as "Pictures in: BMP, ..."
    const wchar_t *extensions[3];      // the first names the pages; null-ended
    PictureWriter write;               // null: read, not written
    PictureEncoder encoder;            // WIC's container, its options, the details' embedder
    int takesQuality;                  // --quality counts for it
    DWORD leastFraction;               // a page is at least its BMP size / this
    const wchar_t *dialogName;         // in Save As; null: read only
    int dialogPlace;                   // its place in the Open and Save As lists, from 1
};

// The rows that code names: a format is a row's number, 0 for none.
enum { ImageUnknown = 0, ImageBmp = 1, ImagePng = 2, ImageJpeg = 3 };
enum { DefaultPageFormat = ImagePng, DefaultQuality = 90 };

extern const PictureFormat pictureFormats[];
extern const int pictureFormatCount;

// The row of a format, or null.
const PictureFormat *PictureFormatOf(int format);
// A written format by its name or a path's extension ("png", "x.JPG",
// "jpeg" ...); 0 unknown.
int ImageFormatOf(const wchar_t *nameOrPath);
// The extension of the format's pages ("png"), without the dot.
const wchar_t *PageExtension(int format);
// "bmp, png, jpg/jpeg": the written formats' extensions, for messages.
void AcceptedImageFormats(char *text, int size);
// "bmp, png or jpg": each written format by its first extension.
void WrittenFormatWords(char *text, int size);
// "BMP, PNG, JPEG, GIF, TIFF": every format by its name.
void ReadFormatNames(char *text, int size);
// The view's Open list (one entry of every format's extensions, then all
// files) and Save As list (one entry a written format), each ended by two
// nulls; defaultExtension: the first written format's in the list.
void OpenDialogFilter(wchar_t *filter, int size);
void SaveDialogFilter(wchar_t *filter, int size, const wchar_t **defaultExtension);
