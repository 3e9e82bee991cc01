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
