// Phone pictures: WebP, HEIC and AVIF, which WIC decodes only with a codec
// most systems lack. Each is told by a tag at a fixed place (a RIFF form, an
// ISO media file's "ftyp" box) and a brand after it. kvhost names them in
// the reason it gives for such a file; scripts/kvhost, which turns them into
// PNG before kvhost sees them, asks for the same rows (--list-formats).
#pragma once
#include <windows.h>

// The container a picture lies in, named as the converter's kind it needs.
struct PictureBox {
    const char *container;   // "webp", "heif"
    const char *tag;         // 4 bytes at tagAt
    int tagAt;
    int brandAt;             // the (major) brand's place
};

struct PhonePicture {
    const char *brand;       // 4 bytes
    const char *reason;      // why kvhost cannot read it
    int box;                 // its row of pictureBoxes
};

extern const PictureBox pictureBoxes[];
extern const PhonePicture phonePictures[];
extern const int phonePictureCount;

// The row whose tag and brand (at its place) the file's first got bytes
// hold, or null.
const PhonePicture *PhonePictureOf(const BYTE *head, DWORD got);
// Every row, one "phone CONTAINER TAGAT TAG BRANDAT BRAND" line, for
// scripts/kvhost (not in --help).
void ListPhonePictures();
