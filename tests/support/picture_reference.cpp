#include "tests/support/picture_reference.h"
#include "tests/support/support.h"
#include <stdio.h>
#include <string.h>

std::string ToText(const Rgb &c)
{
    char text[64];
    snprintf(text, sizeof text, "(%d, %d, %d)", c.red, c.green, c.blue);
    return text;
}

Picture MakePicture(int width, int height, Rgb (*pattern)(int x, int y))
{
    Picture picture = {width, height, {}};
    picture.pixels.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            picture.At(x, y) = pattern(x, y);
    return picture;
}

Rgb StripedPattern(int x, int y)
{
    return {(x * 7 + y * 3) % 256, 1 + (x * 5 + y * 11) % 250, (x * x + 2 * y) % 256};
}

PackedDib *NewDib(const Picture &picture)
{
    PackedDib *dib = AllocPackedDib(picture.width, picture.height, 24);
    if (!dib)
        return NULL;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            const Rgb &c = picture.At(x, y);
            PutPixelRgb(dib, x, y, c.red, c.green, c.blue);
        }
    return dib;
}

Picture DibPicture(const PackedDib *dib)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    Picture picture = {width, height, {}};
    picture.pixels.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            Rgb &c = picture.At(x, y);
            GetPixelRgb(dib, x, y, &c.red, &c.green, &c.blue);
        }
    return picture;
}

std::vector<unsigned char> DibBytes(const PackedDib *dib)
{
    return std::vector<unsigned char>(dib, dib + PackedDibSize(dib));
}

// The source indices that make up target index t of a direction.
static std::vector<std::vector<int>> SourceGroups(int source, int target)
{
    std::vector<std::vector<int>> groups(target > 0 ? target : 0);
    if (source > target) {
        long long divisor = source - 1 > 1 ? source - 1 : 1;
        for (int j = 0; j < source; j++) {
            long long t = (long long)(target - 1) * j / divisor;
            if (t >= 0 && t < target)
                groups[t].push_back(j);
        }
    } else {
        long long divisor = target - 1 > 1 ? target - 1 : 1;
        for (int t = 0; t < target; t++)
            groups[t].push_back((int)((long long)t * (source - 1) / divisor));
    }
    return groups;
}

Picture ReferenceResize(const Picture &src, int width, int height)
{
    Picture dst = {width, height, {}};
    dst.pixels.resize((size_t)width * height);
    std::vector<std::vector<int>> columns = SourceGroups(src.width, width);
    std::vector<std::vector<int>> rows = SourceGroups(src.height, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            long long sum[3] = {0, 0, 0};
            for (int i : rows[y]) {
                long long rowSum[3] = {0, 0, 0};
                for (int j : columns[x]) {
                    const Rgb &c = src.At(j, i);
                    rowSum[0] += c.red;
                    rowSum[1] += c.green;
                    rowSum[2] += c.blue;
                }
                for (int k = 0; k < 3; k++)
                    sum[k] += rowSum[k] / (long long)columns[x].size();
            }
            long long n = (long long)rows[y].size();
            dst.At(x, y) = {(int)(sum[0] / n), (int)(sum[1] / n), (int)(sum[2] / n)};
        }
    return dst;
}

static bool ReadVariable(const char *name, std::string *value)
{
    char buffer[1024];
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return false;
    *value = buffer;
    return true;
}

void SetTempVariables(const std::string &folder)
{
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
}

PrivateTempFolder::PrivateTempFolder(const char *tag)
{
    folder = MakeTempFolder(tag);
    hadTmp = ReadVariable("TMP", &oldTmp);
    hadTemp = ReadVariable("TEMP", &oldTemp);
    SetTempVariables(folder);
}

PrivateTempFolder::~PrivateTempFolder()
{
    SetEnvironmentVariableA("TMP", hadTmp ? oldTmp.c_str() : NULL);
    SetEnvironmentVariableA("TEMP", hadTemp ? oldTemp.c_str() : NULL);
    RemoveFolder(folder);
}

std::vector<std::string> PrivateTempFolder::Files() const
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(found.cFileName, ".") && strcmp(found.cFileName, ".."))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}
