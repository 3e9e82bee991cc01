// The cover's words read on any photo: painted on dark, night, light, mid
// and busy photos, the letters' ink is measured against the pixels right
// around them by the relative luminance's contrast ratio. Where the letters
// are comes from the same cover painted on a black photo, where only the
// letters stand out.
#include "host/page/cover.h"
#include "settings/settings.h"
#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <math.h>
#include <string.h>
#include <vector>

namespace {

const int coverWidth = 600, coverHeight = 400;

unsigned Scatter(int x, int y)
{
    unsigned h = (unsigned)x * 73856093u ^ (unsigned)y * 19349663u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

Rgb Black(int, int) { return {0, 0, 0}; }
Rgb DarkBlue(int, int) { return {10, 20, 70}; }
Rgb Light(int, int) { return {235, 230, 215}; }
Rgb MidGrey(int, int) { return {119, 119, 119}; }
// Near black with bright dots (lights, stars) about one pixel in sixty.
Rgb Night(int x, int y)
{
    return Scatter(x / 2, y / 2) % 60 == 0 ? Rgb{250, 240, 200} : Rgb{6, 6, 14};
}
// Every pixel any colour.
Rgb Noise(int x, int y)
{
    unsigned h = Scatter(x, y);
    return {(BYTE)h, (BYTE)(h >> 8), (BYTE)(h >> 16)};
}
// Black and white stripes three pixels wide, across the letters.
Rgb Stripes(int x, int)
{
    return (x / 3) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
}

double Channel(int value)
{
    double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgb &c)
{
    return 0.2126 * Channel(c.red) + 0.7152 * Channel(c.green) + 0.0722 * Channel(c.blue);
}

double Contrast(double a, double b)
{
    return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05);
}

Picture PaintedCover(Rgb (*photo)(int, int), int firstMonth, const wchar_t *words)
{
    PackedDib *dib = NewDib(MakePicture(coverWidth, coverHeight, photo));
    DWORD bytes = PackedDibSize(dib);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), dib, bytes);
    GlobalUnlock(block);
    FreePackedDib(dib);
    PageChoices page = {};
    CalendarSettings record;
    SetDefaultSettings(&record);
    HGLOBAL cover = PaintCover(block, &page, &record, 2027, firstMonth, words);
    if (!cover)
        return Picture{0, 0, {}};
    Picture painted = DibPicture((const PackedDib *)GlobalLock(cover));
    GlobalUnlock(cover);
    GlobalFree(cover);
    return painted;
}

// What the letters' pixels and their surroundings measure.
struct Reading {
    int letters, ring;         // pixel counts
    double ink, around;        // mean luminances
    double worstShare;         // the share of ring pixels under 4.5:1 with the ink
    bool lightLetters;
};

// The letters: the black photo's cover's pixels all but as lit as its
// brightest (a letter's ink fully laid). The ring: the
// pixels within reach of a letter's pixel that no letter touches at all.
Reading Measure(const Picture &cover, const Picture &mask, int reach)
{
    Reading r = {};
    int w = mask.width, h = mask.height;
    std::vector<char> touched(w * h), core(w * h);
    int brightest = 0;
    for (const Rgb &c : mask.pixels)
        brightest = std::max(brightest, c.red + c.green + c.blue);
    for (int i = 0; i < w * h; i++) {
        const Rgb &c = mask.pixels[i];
        touched[i] = c.red + c.green + c.blue > 24;
        core[i] = brightest > 24 && (c.red + c.green + c.blue) * 100 >= brightest * 97;
    }
    double ink = 0;
    for (int i = 0; i < w * h; i++)
        if (core[i]) {
            ink += Luminance(cover.pixels[i]);
            r.letters++;
        }
    if (!r.letters)
        return r;
    r.ink = ink / r.letters;
    r.lightLetters = r.ink > 0.5;
    double around = 0;
    int under = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (touched[y * w + x])
                continue;
            bool close = false;
            for (int dy = -reach; dy <= reach && !close; dy++)
                for (int dx = -reach; dx <= reach && !close; dx++) {
                    int u = x + dx, v = y + dy;
                    close = u >= 0 && v >= 0 && u < w && v < h && touched[v * w + u];
                }
            if (!close)
                continue;
            double l = Luminance(cover.pixels[y * w + x]);
            around += l;
            under += Contrast(l, r.ink) < 4.5;
            r.ring++;
        }
    if (r.ring) {
        r.around = around / r.ring;
        r.worstShare = (double)under / r.ring;
    }
    return r;
}

}  // namespace

// At least 4.5:1 between the letters and their surroundings, on average
// and for all but a hundredth of the pixels around them; light letters on
// the dark photos, dark ones on the light; the span, a year and the user's
// words alike.
TEST(CoverContrast, LettersReadOnEveryPhoto)
{
    struct Case {
        const char *label;
        Rgb (*photo)(int, int);
        int firstMonth;
        const wchar_t *words;
        int light;  // 1 light letters, 0 dark, -1 either
    } cases[] = {
        {"dark blue, the year", DarkBlue, 1, NULL, 1},
        {"dark blue, the span", DarkBlue, 9, NULL, 1},
        {"night with lights, the span", Night, 9, NULL, 1},
        {"light, the year", Light, 1, NULL, 0},
        {"light, the user's words", Light, 1, L"The Smiths 2027", 0},
        {"mid grey", MidGrey, 1, NULL, -1},
        {"noise, the user's words", Noise, 1, L"The Smiths 2027", -1},
        {"stripes, the span", Stripes, 9, NULL, -1},
    };
    for (const Case &c : cases) {
        Picture mask = PaintedCover(Black, c.firstMonth, c.words);
        Picture cover = PaintedCover(c.photo, c.firstMonth, c.words);
        ASSERT_EQ(coverWidth, cover.width) << c.label;
        ASSERT_EQ(coverWidth, mask.width) << c.label;
        Reading r = Measure(cover, mask, 3);
        ASSERT_GT(r.letters, 500) << c.label << ": letters' pixels on the black photo";
        ASSERT_GT(r.ring, 500) << c.label << ": pixels around the letters";
        double contrast = Contrast(r.ink, r.around);
        EXPECT_GE(contrast, 4.5) << c.label << ": letters " << r.ink << ", around " << r.around
                                 << ", contrast " << contrast << ":1";
        EXPECT_LE(r.worstShare, 0.01) << c.label << ": share of the pixels around the letters "
                                      << "under 4.5:1, got " << r.worstShare;
        if (c.light >= 0) {
            EXPECT_EQ(c.light == 1, r.lightLetters)
                << c.label << ": letters' luminance " << r.ink << ", want "
                << (c.light ? "light" : "dark");
        }
    }
}
