// What a photo says about itself that a page made from it keeps: its
// colour profile (without it a wide-gamut photo's page looks dull) and the
// camera and the dates of its EXIF details. The orientation is not among
// them: pages are upright already.
#pragma once
#include <windows.h>

struct PhotoDetails {
    BYTE *profile;        // the ICC profile's bytes, or null
    DWORD profileSize;
    BYTE *exif;           // a TIFF-structured EXIF block made for pages, or null
    DWORD exifSize;
};

// The details of the picture file (a record with nulls where it has none).
// 0 only without memory.
int ReadPhotoDetails(const wchar_t *path, PhotoDetails *details);
void FreePhotoDetails(PhotoDetails *details);
// The encoded page with the details put in: the profile as APP2 segments
// (JPEG) or an iCCP chunk (PNG), the EXIF block as an APP1 segment or an
// eXIf chunk. A new block (FreeEmbedded), or null without memory or when
// the page's bytes are not what the format's encoder writes. The picture
// formats' table names which goes with which format.
BYTE *EmbedInJpeg(const BYTE *encoded, DWORD size, const PhotoDetails *details, DWORD *madeSize);
BYTE *EmbedInPng(const BYTE *encoded, DWORD size, const PhotoDetails *details, DWORD *madeSize);
void FreeEmbedded(BYTE *bytes);
