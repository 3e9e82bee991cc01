#include "host/pictures/phone_pictures.h"
#include "host/base/console_text.h"
#include <string.h>

// A RIFF file: "RIFF", its size, the form type. An ISO media file: the
// box's size, "ftyp", the major brand (a version and the compatible brands
// follow, which scripts/kvhost also looks through).
const PictureBox pictureBoxes[] = {
    {"webp", "RIFF", 0, 8},
    {"heif", "ftyp", 4, 8},
};

#define NO_DECODER " picture: this system has no decoder for it"
// heim, heis and msf1 (layered pictures, sequences) come from phones too;
// one decoder reads HEIC and AVIF alike.
const PhonePicture phonePictures[] = {
    {"WEBP", "WebP" NO_DECODER, 0},
    {"heic", "HEIC" NO_DECODER, 1}, {"heix", "HEIC" NO_DECODER, 1}, {"hevc", "HEIC" NO_DECODER, 1},
    {"heim", "HEIC" NO_DECODER, 1}, {"heis", "HEIC" NO_DECODER, 1}, {"mif1", "HEIC" NO_DECODER, 1},
    {"msf1", "HEIC" NO_DECODER, 1}, {"avif", "AVIF" NO_DECODER, 1}, {"avis", "AVIF" NO_DECODER, 1},
};
#undef NO_DECODER
const int phonePictureCount = sizeof phonePictures / sizeof phonePictures[0];

const PhonePicture *PhonePictureOf(const BYTE *head, DWORD got)
{
    for (int i = 0; i < phonePictureCount; i++) {
        const PictureBox *box = &pictureBoxes[phonePictures[i].box];
        if (got >= (DWORD)box->brandAt + 4 && memcmp(head + box->tagAt, box->tag, 4) == 0 &&
            memcmp(head + box->brandAt, phonePictures[i].brand, 4) == 0)
            return &phonePictures[i];
    }
    return NULL;
}

void ListPhonePictures()
{
    for (int i = 0; i < phonePictureCount; i++) {
        const PictureBox *box = &pictureBoxes[phonePictures[i].box];
        Say(stdout, "phone %s %d %s %d %s\n", box->container, box->tagAt, box->tag, box->brandAt,
            phonePictures[i].brand);
    }
}
