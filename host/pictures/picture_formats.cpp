// The picture-format table and what reads it.
#include "host/pictures/picture_formats.h"
#include "host/pictures/image_write.h"
#include "host/pictures/jpeg_bands.h"
#include "host/base/console_text.h"
#include <ocidl.h>
#include <wincodec.h>
#include <string.h>
#include <wchar.h>

static void SetOption(IPropertyBag2 *bag, const wchar_t *name, VARIANT *value)
{
    PROPBAG2 option = {};
    option.pstrName = (LPOLESTR)name;
    bag->Write(1, &option, value);
}

static void JpegOptions(IPropertyBag2 *bag, int quality)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = (quality < 1 ? 1 : quality > 100 ? 100 : quality) / 100.0f;
    SetOption(bag, L"ImageQuality", &value);
}

// Pages go out without the encoder's adaptive filtering: Sub on every row.
static void PngPageOptions(IPropertyBag2 *bag, int quality)
{
    SetPngFilter(bag, PngPageFilter);
}

// Photos keep well above these fractions of their BMP size; a page of flat
// colour may fall below, and then the write itself tells.
const PictureFormat pictureFormats[] = {
    {"BMP", {L"bmp"}, WriteBmpPicture, {}, 0, 1, L"BMP picture", 3},
    {"PNG", {L"png"}, WriteEncodedPicture, {&GUID_ContainerFormatPng, PngPageOptions, EmbedInPng}, 0,
     16, L"PNG picture", 1},
    {"JPEG", {L"jpg", L"jpeg"}, WriteJpegPicture,
     {&GUID_ContainerFormatJpeg, JpegOptions, EmbedInJpeg}, 1, 64, L"JPEG picture", 2},
    {"GIF", {L"gif"}, NULL, {}, 0, 0, NULL, 4},
    {"TIFF", {L"tif", L"tiff"}, NULL, {}, 0, 0, NULL, 5},
};
const int pictureFormatCount = sizeof pictureFormats / sizeof pictureFormats[0];

static_assert(sizeof pictureFormats / sizeof pictureFormats[0] >= ImageJpeg,
              "the rows that code names are in the table");

const PictureFormat *PictureFormatOf(int format)
{
    return format >= 1 && format <= pictureFormatCount ? &pictureFormats[format - 1] : NULL;
}

int ImageFormatOf(const wchar_t *nameOrPath)
{
    if (!nameOrPath)
        return ImageUnknown;
    const wchar_t *dot = wcsrchr(nameOrPath, L'.');
    const wchar_t *slash = wcspbrk(dot ? dot : nameOrPath, L"\\/");
    const wchar_t *name = dot && !slash ? dot + 1 : nameOrPath;
    for (int i = 0; i < pictureFormatCount; i++)
        for (int e = 0; pictureFormats[i].write && pictureFormats[i].extensions[e]; e++)
            if (_wcsicmp(name, pictureFormats[i].extensions[e]) == 0)
                return i + 1;
    return ImageUnknown;
}

const wchar_t *PageExtension(int format)
{
    const PictureFormat *row = PictureFormatOf(format);
    return row ? row->extensions[0] : L"";
}

// Appends to text at *used; stays terminated when cut.
static void Append(char *text, int size, int *used, const char *format, const wchar_t *word)
{
    int put = FormatText(text + *used, size - *used, format, word);
    if (put > 0)
        *used += put;
}

void AcceptedImageFormats(char *text, int size)
{
    int used = 0;
    text[0] = 0;
    for (int i = 0; i < pictureFormatCount; i++)
        for (int e = 0; pictureFormats[i].write && pictureFormats[i].extensions[e]; e++)
            Append(text, size, &used, e ? "/%ls" : used ? ", %ls" : "%ls",
                   pictureFormats[i].extensions[e]);
}

void WrittenFormatWords(char *text, int size)
{
    int used = 0, last = 0;
    text[0] = 0;
    for (int i = 0; i < pictureFormatCount; i++)
        if (pictureFormats[i].write)
            last = i;
    for (int i = 0, n = 0; i < pictureFormatCount; i++)
        if (pictureFormats[i].write)
            Append(text, size, &used, n++ == 0 ? "%ls" : i == last ? " or %ls" : ", %ls",
                   pictureFormats[i].extensions[0]);
}

void ReadFormatNames(char *text, int size)
{
    int used = 0;
    text[0] = 0;
    for (int i = 0; i < pictureFormatCount; i++) {
        int put = FormatText(text + used, size - used, "%s%s", i ? ", " : "", pictureFormats[i].name);
        if (put > 0)
            used += put;
    }
}

// The row at a place of the dialogs' lists, or null.
static const PictureFormat *AtPlace(int place)
{
    for (int i = 0; i < pictureFormatCount; i++)
        if (pictureFormats[i].dialogPlace == place)
            return &pictureFormats[i];
    return NULL;
}

// Appends text and its null; 0 when it does not fit with the closing null.
static int AppendEntry(wchar_t *filter, int size, int *used, const wchar_t *text)
{
    int length = (int)wcslen(text);
    if (*used + length + 2 > size)
        return 0;
    wmemcpy(filter + *used, text, length + 1);
    *used += length + 1;
    filter[*used] = 0;
    return 1;
}

// "*.jpg;*.jpeg" of one row, after what patterns holds.
static void AddPatterns(const PictureFormat *row, wchar_t *patterns, int size)
{
    for (int e = 0; row->extensions[e]; e++) {
        size_t used = wcslen(patterns);
        swprintf(patterns + used, size - used, L"%ls*.%ls", used ? L";" : L"", row->extensions[e]);
    }
}

void OpenDialogFilter(wchar_t *filter, int size)
{
    wchar_t patterns[256] = L"";
    int used = 0;
    for (int place = 1; AtPlace(place); place++)
        AddPatterns(AtPlace(place), patterns, 256);
    filter[0] = 0;
    AppendEntry(filter, size, &used, L"Pictures") && AppendEntry(filter, size, &used, patterns) &&
        AppendEntry(filter, size, &used, L"All files") && AppendEntry(filter, size, &used, L"*.*");
}

void SaveDialogFilter(wchar_t *filter, int size, const wchar_t **defaultExtension)
{
    int used = 0;
    filter[0] = 0;
    *defaultExtension = NULL;
    for (int place = 1; AtPlace(place); place++) {
        const PictureFormat *row = AtPlace(place);
        wchar_t patterns[64] = L"";
        if (!row->write)
            continue;
        if (!*defaultExtension)
            *defaultExtension = row->extensions[0];
        AddPatterns(row, patterns, 64);
        if (!AppendEntry(filter, size, &used, row->dialogName) ||
            !AppendEntry(filter, size, &used, patterns))
            return;
    }
}
