#include "tests/support/host_files.h"
#include "host/pictures/image_io.h"
#include "tests/support/support.h"

bool WriteSamplePhoto(const std::string &path, int width, int height)
{
    HGLOBAL image = MakeSamplePicture(width, height);
    if (!image)
        return false;
    bool ok = WriteImageFile(Wide(path).c_str(), (BYTE *)GlobalLock(image)) != 0;
    GlobalUnlock(image);
    GlobalFree(image);
    return ok;
}

bool WriteTintedPhoto(const std::string &path, int width, int height, int format, int tint)
{
    HGLOBAL picture = MakeSamplePicture(width, height);
    if (!picture)
        return false;
    BYTE *dib = (BYTE *)GlobalLock(picture);
    SIZE_T size = GlobalSize(picture);
    for (SIZE_T i = sizeof(BITMAPINFOHEADER); i < size; i += 3)
        dib[i] = (BYTE)(dib[i] + 19 * tint);
    bool written = WriteImageFileAs(Wide(path).c_str(), dib, format, 90) != 0;
    GlobalUnlock(picture);
    GlobalFree(picture);
    return written;
}

std::vector<BYTE> PicturePixels(const std::string &path)
{
    std::vector<BYTE> bytes;
    HGLOBAL image = ReadImageFile(Wide(path).c_str());
    if (!image)
        return bytes;
    BYTE *dib = (BYTE *)GlobalLock(image);
    bytes.assign(dib, dib + GlobalSize(image));
    GlobalUnlock(image);
    GlobalFree(image);
    return bytes;
}

std::string QuotedArgument(std::string path)
{
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return "\"" + path + "\"";
}

std::string HostCommand() { return "\"" + BuildFolder() + "kvhost.exe\" "; }
