// The host's pictures: every kind a user brings arrives with the right
// pixels (greys, palettes, transparency onto white, EXIF turned upright),
// damaged files say why, down-scaling keeps thin lines, and pages go out as
// PNG exactly and as JPEG closely.
#include "host/pictures/image_io.h"
#include "host/pictures/sheet.h"
#include "host/pictures/picture_write.h"
#include "host/pictures/sample.h"
#include "host/pictures/scale.h"
#include "raster/dib.h"
#include "tests/support/host_files.h"
#include "tests/support/picture_maker.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <wincodec.h>
#include <algorithm>
#include <functional>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The channels are plain ints, so the differences in Near and the products in Over can go below 0
// or past 255 without wrapping. The order here is red, green, blue, while the pixels of a DIB lie
// blue first; whatever copies between the two has to turn the bytes round.
struct Rgb {
    int r, g, b;
};

// The test picture, stored 64 x 48: a black marker in the top-left 16 x 16,
// colour A on the left half, B on the right.
const int W = 64, H = 48;
// The three colours differ clearly and the marker sits in one corner, so a picture that is turned,
// mirrored or has its channels swapped puts a wrong colour under at least one probe.
const Rgb Marker = {0, 0, 0}, A = {200, 40, 30}, B = {20, 110, 230};
const Rgb GreyA = {77, 77, 77}, GreyB = {200, 200, 200}, White = {255, 255, 255};

// The number returned is the index into Colours, Greys and the alpha and level arrays of the
// cases. The marker is tested first because its pixels also lie in the left half: (10, 10) gives
// 0, (20, 10) gives 1 and (32, 0) gives 2.
int Region(int x, int y) { return x < 16 && y < 16 ? 0 : x < W / 2 ? 1 : 2; }

// Straight alpha over white, as the host composites.
Rgb Over(Rgb c, int alpha)
{
    // Adding 127 before the division by 255 rounds to the nearest value. GreyA's 77 at alpha 128
    // gives 9856 + 32385 = 42241, which would cut down to 165 but comes out as 166. A decoder may
    // round differently, hence the tolerance of 1 in the cases with half-transparent pixels.
    auto mix = [alpha](int v) { return (v * alpha + 255 * (255 - alpha) + 127) / 255; };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

// Calls pixel once for each position, top row first, and appends the samples it returns, one
// unsigned each even at 4 bits. The callback must return as many samples as the PNG colour type
// has channels: one for 0 and 3, two for 4, three for 2, four for 6. Palette and transparency stay
// empty, so a case that needs them sets them before WritePng.
PngPicture Png(int colourType, int depth, std::function<std::vector<unsigned>(int region)> pixel)
{
    PngPicture p = {W, H, colourType, depth, {}, {}, {}};
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            for (unsigned s : pixel(Region(x, y)))
                p.samples.push_back(s);
    return p;
}

// The scale spreads an 8-bit value over the sample's depth: 1 leaves it alone, 257 fills 16 bits.
// 200 * 257 is 0xC8C8, whose high byte is again 200, and 255 becomes 65535, so a 16-bit picture
// must come back with the exact 8-bit colours.
std::vector<unsigned> Channels(Rgb c, unsigned scale)
{
    return {(unsigned)c.r * scale, (unsigned)c.g * scale, (unsigned)c.b * scale};
}

// Builds the pixels for the formats WIC writes, four bytes each with straight alpha. Both
// parameters are references to arrays of exactly three, so a table of another length does not
// compile; a braced list passed for alpha lives until the call is done.
WicPicture Wic(const Rgb (&colours)[3], const int (&alpha)[3] = {255, 255, 255})
{
    WicPicture p = {W, H, {}};
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int r = Region(x, y);
            Rgb c = colours[r];
            p.bgra.insert(p.bgra.end(), {(BYTE)c.b, (BYTE)c.g, (BYTE)c.r, (BYTE)alpha[r]});
        }
    return p;
}

// Both tables are in the order of Region's numbers. Reordering them would also break the PNG
// palettes below, which list the same colours in the same order.
const Rgb Colours[3] = {Marker, A, B};
const Rgb Greys[3] = {Marker, GreyA, GreyB};

// A point of the picture as it is shown, after any turning, counted from the top left.
struct Probe {
    int x, y;
    Rgb want;
};

// The width and height are those expected after reading, so cases turned by a quarter give H, W.
// The tolerance is the largest error allowed in each channel: 0 where the format keeps pixels
// exactly, more where alpha is rounded, colours are reduced or the compression loses something.
// For pictures made by the build, make is FileExists, which just checks that the file is there.
struct PictureCase {
    const char *label;
    const char *file;
    std::function<bool(const std::string &path)> make;
    int width, height, tolerance;
    std::vector<Probe> probes;
};

// Probes of an upright picture: marker, A, B.
std::vector<Probe> Upright(Rgb marker, Rgb a, Rgb b) { return {{6, 6, marker}, {20, 36, a}, {48, 24, b}}; }

// The stored pixels are the same for every orientation; just the tag differs, and 0 leaves it out.
// The tag goes into the file written a moment before, so the order of the two calls matters.
// Orientation 6 shows stored (x, y) at (47 - y, x): the marker's (6, 6) is therefore probed at
// (41, 6) of a 48 x 64 picture.
bool MakeJpeg(const std::string &path, const GUID &format, int orientation)
{
    return WriteWicPicture(path, Wic(format == GUID_WICPixelFormat8bppGray ? Greys : Colours),
                           GUID_ContainerFormatJpeg, format) &&
           (orientation == 0 || AddExifOrientation(path, orientation));
}

// The lambdas run when the test calls make, not when the table is built. Region borders lie on
// multiples of 16, so each JPEG block holds one colour, and the probes stay clear of the borders,
// where enlarged colour channels may blend. The progressive greyscale expects 73 and 100 rather
// than GreyA and GreyB: these are A and B weighted 0.2126, 0.7152 and 0.0722, for A 42.5 + 28.6 +
// 2.2.
const PictureCase pictureCases[] = {
    {"bmp 24-bit", "bmp24.bmp",
     [](const std::string &path) {
         // This case makes its file with the host's own writer, so it checks writing and reading
         // together. The locked pointer is the start of the header, which is what both DibRowAt
         // and WriteImageFile take; the format follows from the .bmp in the path.
         HGLOBAL dib = AllocHostDib(W, H);
         BYTE *bits = (BYTE *)GlobalLock(dib);
         int stride = DibStride(24, W);
         for (int y = 0; y < H; y++)
             for (int x = 0; x < W; x++) {
                 Rgb c = Colours[Region(x, y)];
                 BYTE *p = DibRowAt(bits, H, stride, y) + 3 * x;
                 p[0] = (BYTE)c.b, p[1] = (BYTE)c.g, p[2] = (BYTE)c.r;
             }
         bool ok = WriteImageFile(Wide(path).c_str(), bits) != 0;
         GlobalUnlock(dib);
         GlobalFree(dib);
         return ok;
     },
     W, H, 0, Upright(Marker, A, B)},
    {"png grey 8", "grey8.png",
     [](const std::string &path) {
         return WritePng(path, Png(0, 8, [](int r) { return std::vector<unsigned>{(unsigned)Greys[r].r}; }));
     },
     W, H, 0, Upright(Marker, GreyA, GreyB)},
    {"png grey 16", "grey16.png",
     [](const std::string &path) {
         // 77 * 257 is 0x4D4D, so keeping the high byte or scaling from 65535 down to 255 both
         // give 77.
         return WritePng(path, Png(0, 16, [](int r) { return std::vector<unsigned>{Greys[r].r * 257u}; }));
     },
     W, H, 0, Upright(Marker, GreyA, GreyB)},
    {"png grey 4", "grey4.png",
     [](const std::string &path) {
         // A 4-bit grey runs from 0 to 15 and widens to 8 bits by a factor of 17, so 5 becomes 85
         // and 12 becomes 204. That is why this case expects its own greys instead of GreyA and
         // GreyB.
         static const unsigned levels[3] = {0, 5, 12};
         return WritePng(path, Png(0, 4, [](int r) { return std::vector<unsigned>{levels[r]}; }));
     },
     W, H, 0, Upright(Marker, {85, 85, 85}, {204, 204, 204})},
    {"png grey with alpha", "greyalpha.png",
     [](const std::string &path) {
         // One case covers all three kinds of pixel: the marker is opaque, A is half covered and B
         // is fully transparent, so B must arrive white whatever grey is stored under it.
         static const unsigned alpha[3] = {255, 128, 0};
         return WritePng(path, Png(4, 8, [](int r) {
             return std::vector<unsigned>{(unsigned)Greys[r].r, alpha[r]};
         }));
     },
     W, H, 1, Upright(Marker, Over(GreyA, 128), White)},
    {"png palette", "palette8.png",
     [](const std::string &path) {
         // The samples are palette indices, and the region number serves as one directly.
         PngPicture p = Png(3, 8, [](int r) { return std::vector<unsigned>{(unsigned)r}; });
         p.palette = {0, 0, 0, 200, 40, 30, 20, 110, 230};
         return WritePng(path, p);
     },
     W, H, 0, Upright(Marker, A, B)},
    {"png palette 4-bit with tRNS", "palette4trns.png",
     [](const std::string &path) {
         PngPicture p = Png(3, 4, [](int r) { return std::vector<unsigned>{(unsigned)r}; });
         p.palette = {0, 0, 0, 200, 40, 30, 20, 110, 230};
         // In a palette PNG this holds one alpha for each palette entry, in the palette's order.
         p.transparency = {255, 128, 0};
         return WritePng(path, p);
     },
     W, H, 1, Upright(Marker, Over(A, 128), White)},
    {"png rgb 8", "rgb8.png",
     [](const std::string &path) { return WritePng(path, Png(2, 8, [](int r) { return Channels(Colours[r], 1); })); },
     W, H, 0, Upright(Marker, A, B)},
    {"png rgb 16", "rgb16.png",
     [](const std::string &path) { return WritePng(path, Png(2, 16, [](int r) { return Channels(Colours[r], 257); })); },
     W, H, 0, Upright(Marker, A, B)},
    {"png rgb 8 with a transparent colour", "rgb8trns.png",
     [](const std::string &path) {
         PngPicture p = Png(2, 8, [](int r) { return Channels(Colours[r], 1); });
         // For an RGB PNG the transparency is one colour, written as three big-endian 16-bit
         // values even when the samples have 8 bits, hence the zero before each number. Just an
         // exact match turns transparent, so the marker and A keep their colours.
         p.transparency = {0, 20, 0, 110, 0, 230};   // B
         return WritePng(path, p);
     },
     W, H, 0, Upright(Marker, A, White)},
    {"png grey 8 with a transparent level", "grey8trns.png",
     [](const std::string &path) {
         PngPicture p = Png(0, 8, [](int r) { return std::vector<unsigned>{(unsigned)Greys[r].r}; });
         // A grey PNG names a single level in the same 16-bit form, so 77 takes two bytes here
         // too.
         p.transparency = {0, 77};   // A
         return WritePng(path, p);
     },
     W, H, 0, Upright(Marker, White, GreyB)},
    {"png rgba 8", "rgba8.png",
     [](const std::string &path) {
         static const unsigned alpha[3] = {255, 128, 0};
         return WritePng(path, Png(6, 8, [](int r) {
             std::vector<unsigned> s = Channels(Colours[r], 1);
             s.push_back(alpha[r]);
             return s;
         }));
     },
     W, H, 1, Upright(Marker, Over(A, 128), White)},
    {"png rgba 16", "rgba16.png",
     [](const std::string &path) {
         // The alpha samples are given at full 16-bit range and are not multiplied by 257 like the
         // colours. Here A is the transparent region and B the opaque one, the other way round
         // from the 8-bit case.
         static const unsigned alpha[3] = {65535, 0, 65535};
         return WritePng(path, Png(6, 16, [](int r) {
             std::vector<unsigned> s = Channels(Colours[r], 257);
             s.push_back(alpha[r]);
             return s;
         }));
     },
     W, H, 1, Upright(Marker, White, B)},
    {"jpeg colour", "colour.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 0); },
     W, H, 12, Upright(Marker, A, B)},
    {"jpeg greyscale", "grey.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat8bppGray, 0); },
     W, H, 4, Upright(Marker, GreyA, GreyB)},
    // Made by ImageMagick at build time (tests/host_pictures.cmake).
    {"jpeg cmyk", "cmyk.jpg", FileExists, W, H, 16, Upright(Marker, A, B)},
    {"jpeg progressive", "progressive.jpg", FileExists, W, H, 12, Upright(Marker, A, B)},
    {"jpeg progressive greyscale", "progressive-grey.jpg", FileExists, W, H, 4,
     Upright(Marker, {73, 73, 73}, {100, 100, 100})},
    {"tiff with orientation 6", "turned6.tiff", FileExists, H, W, 0, {{41, 6, Marker}, {6, 6, A}, {24, 50, B}}},
    // Stored landscape with the marker top-left; shown as the tag says.
    {"jpeg exif 6 (turn right)", "exif6.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 6); },
     H, W, 12, {{41, 6, Marker}, {6, 6, A}, {24, 50, B}}},
    {"jpeg exif 3 (upside down)", "exif3.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 3); },
     W, H, 12, {{57, 41, Marker}, {6, 6, B}, {48, 24, A}}},
    {"jpeg exif 8 (turn left)", "exif8.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 8); },
     H, W, 12, {{6, 57, Marker}, {41, 6, B}, {24, 50, A}}},
    {"jpeg exif 2 (mirrored)", "exif2.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 2); },
     W, H, 12, {{57, 6, Marker}, {6, 6, B}, {48, 24, A}}},
    {"jpeg exif 4 (mirrored upside down)", "exif4.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 4); },
     W, H, 12, {{6, 41, Marker}, {6, 6, A}, {48, 24, B}}},
    {"jpeg exif 7 (transverse)", "exif7.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 7); },
     H, W, 12, {{41, 57, Marker}, {6, 6, B}, {24, 50, A}}},
    {"jpeg exif 5 (transposed)", "exif5.jpg",
     [](const std::string &path) { return MakeJpeg(path, GUID_WICPixelFormat24bppBGR, 5); },
     H, W, 12, {{6, 6, Marker}, {41, 6, A}, {24, 50, B}}},
    {"gif, first of two frames", "frames.gif",
     [](const std::string &path) {
         // A GIF stores palette indices, so the colours pass through an indexed format and may
         // shift a little, which the tolerance of 6 allows for.
         return WriteWicPicture(path, Wic(Colours), GUID_ContainerFormatGif, GUID_WICPixelFormat8bppIndexed, 2);
     },
     W, H, 6, Upright(Marker, A, B)},
    {"tiff rgb", "rgb.tiff",
     [](const std::string &path) {
         return WriteWicPicture(path, Wic(Colours), GUID_ContainerFormatTiff, GUID_WICPixelFormat24bppBGR);
     },
     W, H, 0, Upright(Marker, A, B)},
    {"tiff rgba", "rgba.tif",
     [](const std::string &path) {
         return WriteWicPicture(path, Wic(Colours, {255, 255, 0}), GUID_ContainerFormatTiff,
                                GUID_WICPixelFormat32bppBGRA);
     },
     W, H, 1, Upright(Marker, A, White)},
};

// The folder is worked out and created on the first call and remembered for the later ones. If it
// is already there, CreateDirectoryA leaves it and its files alone, which matters because the
// pictures made at build time are looked for in it.
std::string PictureFolder()
{
    static std::string folder;
    if (folder.empty()) {
        folder = BuildFolder() + "host-pictures\\";
        CreateDirectoryA(folder.c_str(), NULL);
    }
    return folder;
}

// Pixel (x, y) from the top of a packed 24-bit bottom-up DIB.
Rgb PixelAt(const BYTE *dib, int x, int y)
{
    // The size comes from the picture's own header, and DibRowAt turns a row counted from the top
    // into the right place in the bottom-up data. Nothing here checks x and y, so a caller must
    // know that they lie inside the picture.
    const BITMAPINFOHEADER *h = (const BITMAPINFOHEADER *)dib;
    const BYTE *p = DibRowAt(dib, h->biHeight, DibStride(24, h->biWidth), y) + 3 * x;
    return {p[2], p[1], p[0]};
}

// The limit is inclusive and holds for each channel by itself, so a tolerance of 0 asks for
// equality.
bool Near(Rgb got, Rgb want, int tolerance)
{
    return abs(got.r - want.r) <= tolerance && abs(got.g - want.g) <= tolerance &&
           abs(got.b - want.b) <= tolerance;
}

std::string Text(Rgb c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

} // namespace

TEST(HostImages, EveryKindArrivesUprightOnWhite)
{
    for (const PictureCase &c : pictureCases) {
        std::string path = PictureFolder() + c.file;
        // A file that cannot be made ends the test, since nothing could be said about the host; a
        // failed read further down is recorded and the loop goes on to the other kinds.
        ASSERT_TRUE(c.make(path)) << c.label << ": the test could not make " << path;
        // The starting text shows whether the reader touched the buffer: on success it has to
        // clear the reason to an empty string, and "not set" would fail the comparison.
        char why[ReasonBytes] = "not set";
        HGLOBAL picture = ReadImageFileWhy(Wide(path).c_str(), why, sizeof why);
        EXPECT_TRUE(picture != NULL) << c.label << ": " << why;
        if (!picture)
            continue;
        EXPECT_STREQ(why, "") << c.label;
        const BYTE *dib = (const BYTE *)GlobalLock(picture);
        const BITMAPINFOHEADER *h = (const BITMAPINFOHEADER *)dib;
        EXPECT_EQ(h->biWidth, c.width) << c.label;
        EXPECT_EQ(h->biHeight, c.height) << c.label;
        // The probes are read only when the size is as expected, because PixelAt would otherwise
        // reach outside a smaller picture.
        if (h->biWidth == c.width && h->biHeight == c.height)
            for (const Probe &p : c.probes) {
                Rgb got = PixelAt(dib, p.x, p.y);
                EXPECT_TRUE(Near(got, p.want, c.tolerance))
                    << c.label << " at (" << p.x << "," << p.y << "): " << Text(got) << ", want "
                    << Text(p.want);
            }
        GlobalUnlock(picture);
        GlobalFree(picture);
    }
}

namespace {

// The CRC-32 that PNG puts after each chunk, worked out bit by bit with the low bit first: it
// starts from all ones and is inverted at the end. The term 0u - (crc & 1) is all ones when the
// low bit is set and 0 otherwise, so the polynomial is mixed in exactly when a 1 is shifted out.
unsigned Crc32(const unsigned char *bytes, size_t size)
{
    unsigned crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Writes the highest byte first, as PNG and JPEG headers want it: 16000 is 0x3E80, so with size 2
// the bytes are 3E 80. Bits above the given size are dropped, so the value has to fit.
void PutBig(unsigned char *at, unsigned value, int size)
{
    for (int i = 0; i < size; i++)
        at[i] = (unsigned char)(value >> (8 * (size - 1 - i)));
}

// A whole small picture whose header states another size: the decoder
// meets the stated size before any pixel.
bool Restated(const std::string &from, const std::string &to, unsigned width, unsigned height)
{
    std::vector<unsigned char> b = ReadFileBytes(from);
    // The 33 bytes are the 8-byte signature and the whole IHDR chunk: length, type at 12, width at
    // 16, height at 20 and check sum at 29. The length test keeps these writes inside the buffer.
    if (b.size() > 33 && b[0] == 0x89) {   // PNG: IHDR and its check sum
        PutBig(&b[16], width, 4);
        PutBig(&b[20], height, 4);
        // The sum covers the 4 type bytes and the 13 data bytes, so it is taken after both sizes
        // are in place. With the old sum left in, a decoder could turn the picture down as damaged
        // before its size counts.
        PutBig(&b[29], Crc32(&b[12], 17), 4);
        return WriteFileBytes(to, b.data(), b.size());
    }
    // Walks the JPEG segments, starting after the two-byte start marker. A segment's length counts
    // its own two bytes but not the marker before it, hence the extra 2 in each step. The bound at
    // + 9 keeps the last byte written, at + 8, inside the buffer.
    for (size_t at = 2; at + 9 < b.size(); at += 2 + (b[at + 2] << 8 | b[at + 3]))
        if (b[at + 1] == 0xC0 || b[at + 1] == 0xC2) {
            // C0 and C2 are the baseline and progressive frame headers. They give the height
            // before the width, two bytes each, the reverse of PNG's order. If no such header
            // turns up, the function returns false and writes nothing.
            PutBig(&b[at + 5], height, 2);
            PutBig(&b[at + 7], width, 2);
            return WriteFileBytes(to, b.data(), b.size());
        }
    return false;
}

// A little-endian TIFF of one 8 x 8 RGB strip under the given compression,
// its strip bytes made up.
bool WriteTiff(const std::string &path, unsigned compression)
{
    // The header says little-endian and puts the directory at offset 8, directly behind these
    // eight bytes.
    std::vector<unsigned char> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    // Each row is a tag, its type (3 for a 16-bit value, 4 for a 32-bit one) and its value, in the
    // rising tag order TIFF requires. The strip is said to start at 200 and to have 64 bytes,
    // which must agree with the two resizes below.
    const unsigned tags[][3] = {{256, 3, 8}, {257, 3, 8}, {258, 3, 8}, {259, 3, compression},
                                {262, 3, 2}, {273, 4, 200}, {277, 3, 3}, {278, 3, 8}, {279, 4, 64}};
    // The number of entries as a 16-bit value; it has to change together with the rows of tags.
    b.push_back(9);
    b.push_back(0);
    for (const auto &t : tags) {
        // Twelve bytes an entry: tag, type, a count of 1 and the value. Two bytes of the value are
        // kept, so a value above 65535 would not survive.
        unsigned char e[12] = {(unsigned char)t[0], (unsigned char)(t[0] >> 8), (unsigned char)t[1], 0, 1, 0, 0, 0,
                               (unsigned char)t[2], (unsigned char)(t[2] >> 8), 0, 0};
        b.insert(b.end(), e, e + 12);
    }
    // The nine entries end at 8 + 2 + 9 * 12 = 118. The zeros up to 200 also serve as the offset
    // of the next directory, meaning there is none; after them come the 64 strip bytes.
    b.resize(200, 0);
    b.resize(264, 0x5A);
    return WriteFileBytes(path, b.data(), b.size());
}

} // namespace

// Every reason names what is wrong, and the probe, which reads only the
// stated size, gives the same one where the size alone tells.
TEST(HostImages, DamagedFilesSayWhy)
{
    std::string folder = PictureFolder();
    std::string png = folder + "whole.png", jpeg = folder + "whole.jpg";
    // The two whole pictures come first because the halved and restated files are cut from them
    // when their cases run.
    ASSERT_TRUE(WritePng(png, Png(2, 8, [](int r) { return Channels(Colours[r], 1); })));
    ASSERT_TRUE(MakeJpeg(jpeg, GUID_WICPixelFormat24bppBGR, 0));
    // The first half still holds the header with its size, so a probe that reads no pixels may
    // succeed. Those cases therefore leave probeWhy null.
    auto half = [](const std::string &from, const std::string &to) {
        std::vector<unsigned char> bytes = ReadFileBytes(from);
        return WriteFileBytes(to, bytes.data(), bytes.size() / 2);
    };
    // The text is written by its length, so zero bytes inside it survive. That is also why the
    // cases build such strings with an explicit count. Their literals are split before "ftyp"
    // because f is a hex digit and would otherwise be read as part of the \x18 or \x1c escape.
    auto bytes = [&](const char *name, const std::string &text) {
        return WriteFileBytes(folder + name, text.data(), text.size());
    };
    const char *noWebp = "WebP picture: this system has no decoder for it";
    // The megabytes in the size messages are those of 24-bit pixels, in units of 1048576 bytes and
    // rounded up: 16000 * 3 * 12000 is 576000000 bytes, or 549.3, given as 550. The 70000 x 10
    // picture has well under 120 MP, so it can fail by its side alone, and 60001 is the first side
    // past the limit.
    const struct {
        const char *label;
        std::string path;
        std::function<bool()> make;
        const char *why;
        const char *probeWhy;   // null: not asked (the probe may find the size)
    } cases[] = {
        {"no such file", folder + "missing.png", [] { return true; }, "no such file", "no such file"},
        {"a folder", folder + "folder.png", [&] { return CreateDirectoryA((folder + "folder.png").c_str(), NULL) || GetLastError() == ERROR_ALREADY_EXISTS; },
         "a folder, not a picture file", "a folder, not a picture file"},
        {"a text file", folder + "notes.png", [&] { return bytes("notes.png", "hello, world\n"); },
         "not a picture", "not a picture"},
        {"an empty file", folder + "empty.jpg", [&] { return bytes("empty.jpg", ""); }, "empty file", "empty file"},
        {"png cut in half", folder + "half.png", [&] { return half(png, folder + "half.png"); }, "truncated", nullptr},
        {"jpeg cut in half", folder + "half.jpg", [&] { return half(jpeg, folder + "half.jpg"); }, "truncated", nullptr},
        {"jpeg of 16000 x 12000", folder + "huge.jpg", [&] { return Restated(jpeg, folder + "huge.jpg", 16000, 12000); },
         "too large: 16000 x 12000 pixels (550 MB); the largest picture kvhost reads is 120 MP",
         "too large: 16000 x 12000 pixels (550 MB); the largest picture kvhost reads is 120 MP"},
        {"jpeg of 14000 x 10500", folder + "big.jpg", [&] { return Restated(jpeg, folder + "big.jpg", 14000, 10500); },
         "too large: 14000 x 10500 pixels (421 MB); the largest picture kvhost reads is 120 MP",
         "too large: 14000 x 10500 pixels (421 MB); the largest picture kvhost reads is 120 MP"},
        {"png of 16000 x 12000", folder + "huge.png", [&] { return Restated(png, folder + "huge.png", 16000, 12000); },
         "too large: 16000 x 12000 pixels (550 MB); the largest picture kvhost reads is 120 MP",
         "too large: 16000 x 12000 pixels (550 MB); the largest picture kvhost reads is 120 MP"},
        {"png of 70000 x 10", folder + "wide.png", [&] { return Restated(png, folder + "wide.png", 70000, 10); },
         "too large: 70000 pixels wide; the longest side kvhost reads is 60000",
         "too large: 70000 pixels wide; the longest side kvhost reads is 60000"},
        {"png of 60001 x 1", folder + "line.png", [&] { return Restated(png, folder + "line.png", 60001, 1); },
         "too large: 60001 pixels wide; the longest side kvhost reads is 60000",
         "too large: 60001 pixels wide; the longest side kvhost reads is 60000"},
        {"png of 1 x 60001", folder + "post.png", [&] { return Restated(png, folder + "post.png", 1, 60001); },
         "too large: 60001 pixels high; the longest side kvhost reads is 60000",
         "too large: 60001 pixels high; the longest side kvhost reads is 60000"},
        {"JPEG-compressed TIFF", folder + "jpeg.tif", [&] { return WriteTiff(folder + "jpeg.tif", 7); },
         "unsupported: JPEG-compressed TIFF", nullptr},
        {"WebP", folder + "photo.webp",
         [&] { return bytes("photo.webp", std::string("RIFF\x20\0\0\0WEBPVP8 ", 16) + std::string(24, '\0')); }, noWebp,
         noWebp},
        {"HEIC", folder + "photo.heic",
         [&] { return bytes("photo.heic", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) + std::string(16, '\0')); },
         "HEIC picture: this system has no decoder for it", "HEIC picture: this system has no decoder for it"},
        {"HEIC sequence (msf1)", folder + "clip.heic",
         [&] { return bytes("clip.heic", std::string("\0\0\0\x18" "ftypmsf1\0\0\0\0msf1heic", 24) + std::string(16, '\0')); },
         "HEIC picture: this system has no decoder for it", "HEIC picture: this system has no decoder for it"},
        {"HEIC layers (heim)", folder + "layers.heic",
         [&] { return bytes("layers.heic", std::string("\0\0\0\x18" "ftypheim\0\0\0\0mif1heic", 24) + std::string(16, '\0')); },
         "HEIC picture: this system has no decoder for it", "HEIC picture: this system has no decoder for it"},
        {"AVIF", folder + "photo.avif",
         [&] { return bytes("photo.avif", std::string("\0\0\0\x1c" "ftypavif\0\0\0\0avifmif1miaf", 28) + std::string(16, '\0')); },
         "AVIF picture: this system has no decoder for it", "AVIF picture: this system has no decoder for it"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(c.make()) << c.label;
        char why[ReasonBytes] = "not set";
        HGLOBAL picture = ReadImageFileWhy(Wide(c.path).c_str(), why, sizeof why);
        EXPECT_TRUE(picture == NULL) << c.label;
        // A picture that should have been refused is freed, so the remaining cases can still run.
        if (picture)
            GlobalFree(picture);
        EXPECT_STREQ(why, c.why) << c.label;
        if (!c.probeWhy)
            continue;
        int width = 0, height = 0;
        // The buffer still holds the reader's reason; without this reset a probe that wrote
        // nothing would pass on the old words.
        strcpy(why, "not set");
        // The probe must return 1 exactly when the expected reason is empty. Each probeWhy given
        // in the table has words, so for these files it must not return 1.
        EXPECT_EQ(c.probeWhy[0] == 0, ProbeImageFile(Wide(c.path).c_str(), &width, &height, why, sizeof why) == 1)
            << c.label;
        EXPECT_STREQ(why, c.probeWhy) << c.label << " (probe)";
    }
}

namespace {

// A white picture with one black column and one black row, a pixel thick.
HGLOBAL Grid(int width, int height, int column, int row)
{
    // All three channels of a pixel get the same value, so the tests can measure darkness on green
    // alone. A column or row outside the picture draws no line.
    HGLOBAL dib = AllocHostDib(width, height);
    BYTE *bits = (BYTE *)GlobalLock(dib);
    int stride = DibStride(24, width);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            memset(DibRowAt(bits, height, stride, y) + 3 * x, x == column || y == row ? 0 : 255, 3);
    GlobalUnlock(dib);
    return dib;
}

} // namespace

TEST(HostImages, ScalingDownAveragesAreasAndKeepsProportions)
{
    // The wanted sizes follow from the tighter of the two limits: 1500 x 1000 into 320 x 240 is
    // held by its width, and 1000 * 320 / 1500 gives 213. Tall into wide is held by its height, so
    // 500 becomes 120. A picture that already fits must not be enlarged.
    const struct {
        const char *label;
        int width, height, column, row, maxW, maxH, wantW, wantH;
    } cases[] = {
        {"a third across and down", 300, 210, 151, 100, 100, 100, 100, 70},
        {"a page into a sheet cell", 1500, 1000, 700, 333, 320, 240, 320, 213},
        {"tall into wide", 500, 1000, 250, 499, 320, 240, 120, 240},
        {"smaller than the box: as it is", 50, 40, 10, 20, 320, 240, 50, 40},
    };
    for (const auto &c : cases) {
        HGLOBAL source = Grid(c.width, c.height, c.column, c.row);
        BYTE *from = (BYTE *)GlobalLock(source);
        HGLOBAL scaled = ScaleDibDown(from, c.maxW, c.maxH);
        ASSERT_TRUE(scaled != NULL) << c.label;
        const BYTE *dib = (const BYTE *)GlobalLock(scaled);
        const BITMAPINFOHEADER *h = (const BITMAPINFOHEADER *)dib;
        EXPECT_EQ(h->biWidth, c.wantW) << c.label;
        EXPECT_EQ(h->biHeight, c.wantH) << c.label;
        // Each line stays visible wherever it crosses (not one row or column
        // of the scaled picture misses it), and its ink is kept: the darkness
        // summed across the line is the line's share of the area.
        int x = c.column * c.wantW / c.width, y = c.row * c.wantH / c.height;
        // The part of a scaled pixel that one source pixel covers. For 300 to 100 across it is a
        // third, so the black column should leave 255 / 3 = 85 of darkness in every row, however
        // it is split between neighbours.
        double across = (double)c.wantW / c.width, down = (double)c.wantH / c.height;
        for (int yy = 0; yy < c.wantH; yy += 7) {
            // Near the crossing the black row adds its own darkness to the sum, so those rows are
            // left out.
            if (abs(yy - y) <= 1)
                continue;
            double ink = 0;
            // The line may fall across a pixel border, so its neighbours are summed as well; the
            // bounds keep a line at the edge from reading outside the picture.
            for (int xx = x - 1; xx <= x + 1; xx++)
                if (xx >= 0 && xx < c.wantW)
                    ink += 255 - PixelAt(dib, xx, yy).g;
            EXPECT_NEAR(ink, 255 * across, 3) << c.label << ": the column at row " << yy;
        }
        for (int xx = 0; xx < c.wantW; xx += 7) {
            if (abs(xx - x) <= 1)
                continue;
            double ink = 0;
            for (int yy = y - 1; yy <= y + 1; yy++)
                if (yy >= 0 && yy < c.wantH)
                    ink += 255 - PixelAt(dib, xx, yy).g;
            EXPECT_NEAR(ink, 255 * down, 3) << c.label << ": the row at column " << xx;
        }
        if (c.wantW == c.width && c.wantH == c.height) {
            // Without scaling the result must equal the source byte for byte, header included. The
            // source stays locked until here for this comparison.
            EXPECT_EQ(memcmp(dib, from, GlobalSize(source)), 0) << c.label;
        }
        GlobalUnlock(scaled);
        GlobalFree(scaled);
        GlobalUnlock(source);
        GlobalFree(source);
    }
}

// The picture-format table's words and the view's file lists, as messages,
// --help and the dialogs have always spelt them.
TEST(HostImages, FormatTableTexts)
{
    char text[256];
    AcceptedImageFormats(text, sizeof text);
    EXPECT_STREQ(text, "bmp, png, jpg/jpeg");
    WrittenFormatWords(text, sizeof text);
    EXPECT_STREQ(text, "bmp, png or jpg");
    ReadFormatNames(text, sizeof text);
    EXPECT_STREQ(text, "BMP, PNG, JPEG, GIF, TIFF");
    const struct {
        int format;
        const wchar_t *want;
    } extensions[] = {{ImageBmp, L"bmp"}, {ImagePng, L"png"}, {ImageJpeg, L"jpg"}, {ImageUnknown, L""}};
    for (const auto &e : extensions)
        EXPECT_EQ(std::wstring(PageExtension(e.format)), e.want) << e.format;
    EXPECT_EQ(DefaultPageFormat, ImagePng);

    // Lists of null-ended entries, ended by one more null.
    wchar_t filter[512];
    OpenDialogFilter(filter, 512);
    // The array's size counts the null the compiler adds after the last \0, which is the one that
    // ends the list. Comparing by that length looks past the inner nulls, where an ordinary string
    // comparison would stop after "Pictures".
    const wchar_t openWant[] = L"Pictures\0*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff\0All files\0*.*\0";
    EXPECT_EQ(std::wstring(filter, sizeof openWant / sizeof openWant[0]),
              std::wstring(openWant, sizeof openWant / sizeof openWant[0]));
    const wchar_t *extension = NULL;
    SaveDialogFilter(filter, 512, &extension);
    const wchar_t saveWant[] = L"PNG picture\0*.png\0JPEG picture\0*.jpg;*.jpeg\0BMP picture\0*.bmp\0";
    EXPECT_EQ(std::wstring(filter, sizeof saveWant / sizeof saveWant[0]),
              std::wstring(saveWant, sizeof saveWant / sizeof saveWant[0]));
    ASSERT_TRUE(extension != NULL);
    EXPECT_EQ(std::wstring(extension), L"png");
    // Too small a buffer gives a list that is still ended.
    wchar_t small[12];
    // Twelve characters hold "Pictures" and its null, nine in all, but not the pattern that
    // follows. The tenth must then be the null that ends the list; the last two are not looked at.
    OpenDialogFilter(small, 12);
    EXPECT_EQ(std::wstring(small, 10), std::wstring(L"Pictures\0\0", 10));
}

TEST(HostImages, PagesGoOutAsNamed)
{
    // What the names fix: upper case counts as lower, a bare word such as "png" is taken as a
    // format, and a dot in a folder's name does not count, so C:\pages.png\page has no known
    // format.
    const struct {
        const char *name;
        int format;
    } names[] = {
        {"png", ImagePng}, {"x.JPG", ImageJpeg}, {"jpeg", ImageJpeg}, {"C:\\a.b\\page.bmp", ImageBmp},
        {"page.jpeg", ImageJpeg}, {"page.gif", ImageUnknown}, {"C:\\pages.png\\page", ImageUnknown},
        {"", ImageUnknown},
    };
    for (const auto &n : names)
        EXPECT_EQ(ImageFormatOf(Wide(n.name).c_str()), n.format) << n.name;

    HGLOBAL sample = MakeSamplePicture(640, 480);
    const BYTE *page = (const BYTE *)GlobalLock(sample);
    // A row of 640 pixels is 1920 bytes, already a multiple of four, so there is no padding and
    // each byte compared belongs to a pixel.
    const SIZE_T pixelBytes = (SIZE_T)DibStride(24, 640) * 480;
    // PNG and BMP come back exactly; JPEG close on average (Wine's encoder
    // keeps libjpeg's own quality whatever the ImageQuality option says, so
    // the quality is not checked here).
    const struct {
        const char *label;
        const char *file;
        int format;
        double meanDifference;
    } outputs[] = {
        {"png", "out.png", ImagePng, 0},
        {"bmp", "out.bmp", ImageBmp, 0},
        {"jpeg", "out.jpg", ImageJpeg, 3},
    };
    for (const auto &o : outputs) {
        std::string path = PictureFolder() + o.file;
        ASSERT_EQ(WriteImageFileAs(Wide(path).c_str(), page, o.format, 90), 1) << o.label;
        HGLOBAL back = ReadImageFile(Wide(path).c_str());
        ASSERT_TRUE(back != NULL) << o.label;
        const BYTE *dib = (const BYTE *)GlobalLock(back);
        const BYTE *got = DibPixels(dib), *want = DibPixels(page);
        double total = 0;
        // The differences of all channel bytes are summed and then averaged, so a limit of 0
        // demands an exact copy, while JPEG may be off by 3 on average with single pixels further
        // away.
        for (SIZE_T i = 0; i < pixelBytes; i++)
            total += abs(got[i] - want[i]);
        EXPECT_LE(total / pixelBytes, o.meanDifference) << o.label;
        EXPECT_EQ(memcmp(dib, page, sizeof(BITMAPINFOHEADER)), 0) << o.label;
        GlobalUnlock(back);
        GlobalFree(back);
    }
    // By the name: WriteImageFile takes the format from the extension.
    std::string jpeg = PictureFolder() + "named.jpeg";
    ASSERT_EQ(WriteImageFile(Wide(jpeg).c_str(), page), 1);
    std::vector<unsigned char> head = ReadFileBytes(jpeg);
    // This must stop the test on a short file, since the next check reads the first three bytes.
    ASSERT_GE(head.size(), 3u);
    // FF D8 FF is how a JPEG starts, so the content is checked and not just the name.
    EXPECT_TRUE(head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF);
    GlobalUnlock(sample);
    GlobalFree(sample);
}

// A 24 MP page of 1-pixel lines every 300 pixels, on its contact sheet's
// cell (a twentieth of its size): every line stays visible, and keeps its
// ink (sampling keeps a few whole and drops the rest).
TEST(HostImages, ContactSheetKeepsThinLines)
{
    const int width = 6000, height = 4500, every = 300;
    // A source pixel covers 320 / 6000 of a cell pixel, so a one-pixel black line should leave
    // 13.6 of darkness. The height shrinks by the same factor, 4500 to 240, so one share serves
    // both directions.
    const double share = 255.0 * 320 / width;
    HGLOBAL page = AllocHostDib(width, height);
    BYTE *bits = (BYTE *)GlobalLock(page);
    int stride = DibStride(24, width);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            memset(DibRowAt(bits, height, stride, y) + 3 * x, x % every == 150 || y % every == 150 ? 0 : 255, 3);
    HGLOBAL sheet = CreateContactSheet();
    ASSERT_TRUE(sheet != NULL);
    PlaceOnSheet(sheet, 5, bits);   // second row, second column: a cell of 320 x 240 at (344, 264)
    const BYTE *dib = (const BYTE *)GlobalLock(sheet);
    const int left = 12 + 320 + 12, top = 12 + 240 + 12;
    // The ink of a line across the cell: 255 for each source pixel's worth.
    auto ink = [&](int x, int y, int dx, int dy) {
        int sum = 0;
        for (int k = -2; k <= 2; k++)
            sum += 255 - PixelAt(dib, x + k * dx, y + k * dy).g;
        return sum;
    };
    // The black rows land at 8, 24, 40 and so on, and one of them exactly at 120. The extra 4
    // moves the measurement to row 124, which is clear of them; the row check below steps aside to
    // column 164, between the columns at 152 and 168, in the same way.
    for (int line = 150; line < width; line += every)
        EXPECT_NEAR(ink(left + line * 320 / width, top + 120 + 4, 1, 0), share, 3) << "the column at " << line;
    for (int line = 150; line < height; line += every)
        EXPECT_NEAR(ink(left + 160 + 4, top + line * 240 / height, 0, 1), share, 3) << "the row at " << line;
    // Two pixels left of the cell lie in the 12-pixel gap, so a page drawn too wide or too far
    // left would show here.
    EXPECT_EQ(PixelAt(dib, left - 2, top + 10).g, 96) << "the gap stays the sheet's grey";
    GlobalUnlock(sheet);
    GlobalFree(sheet);
    GlobalUnlock(page);
    GlobalFree(page);
}

// JPEG pages written on the workers: all twelve under their names, nothing
// partial left, progress in page order, each a different month.
TEST(HostImages, YearWritesJpegPagesInOrder)
{
    // The pages and the settings get separate folders under one temporary root, so a single
    // RemoveFolder at the end clears both.
    std::string root = MakeTempFolder("yearjpg"), out = root + "out\\", user = root + "user\\";
    CreateDirectoryA(user.c_str(), NULL);
    ASSERT_TRUE(WriteSamplePhoto(root + "photo.png", 640, 480));
    std::string output;
    ASSERT_EQ(0, RunProcess(HostCommand() + "year 2031 \"" + root + "photo.png\" --format jpg --out " +
                                QuotedArgument(out) + " --dir " + QuotedArgument(user),
                            &output, 180000))
        << output;
    size_t at = 0;
    std::vector<BYTE> previous;
    for (int month = 1; month <= 12; month++) {
        char line[64], name[32];
        sprintf(name, "2031-%02d.jpg", month);
        // The month is padded to two places, so the text looked for is "page  1/12: " with two
        // spaces and later "page 12/12: ".
        sprintf(line, "page %2d/12: ", month);
        // The search starts where the page before was found, so a line printed too early is not
        // seen and counts as out of order.
        size_t found = output.find(line, at);
        EXPECT_NE(found, std::string::npos) << "progress of " << name << " in order";
        // After a miss the old position is kept; the later months are then still searched from a
        // valid place.
        at = found == std::string::npos ? at : found;
        std::vector<BYTE> page = PicturePixels(out + name);
        ASSERT_GT(page.size(), 40u) << name;
        // The first month is compared with an empty vector, which the size check above has already
        // made different.
        EXPECT_TRUE(page != previous) << name << " equals the month before";
        previous = page;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((out + "*.partial*").c_str(), &found);
    // No match is the wanted result. The name in the message is used only when the expectation
    // fails, that is, when a file was found and the structure is filled.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a partial file is left: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    RemoveFolder(root);
}
