#include "tests/support/host_files.h"
#include "host/pictures/image_io.h"
#include "host/commands/year_list.h"
#include "host/pictures/picture_write.h"
#include "host/pictures/sample.h"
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

std::vector<std::string> YearPageFiles(const std::string &pages, const char *extension)
{
    std::vector<std::string> files = {pages + ".kvhost-year", pages.substr(0, pages.size() - 1)};
    for (int month = 1; month <= 12; month++) {
        char name[32];
        snprintf(name, sizeof name, "2027-%02d.%s", month, extension);
        files.push_back(pages + name);
    }
    return files;
}

bool WriteNoisePhoto(const std::string &path, int width, int height)
{
    if (!WriteSamplePhoto(path, width, height))
        return false;
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    unsigned seed = 12345;
    for (size_t i = 54; i < bytes.size(); i++)
        bytes[i] = (unsigned char)((seed = seed * 1103515245u + 12345u) >> 16);
    return WriteFileBytes(path, bytes.data(), bytes.size());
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

std::string ContentChanges(const std::vector<FileState> &before, const std::vector<FileState> &after,
                           const std::string &besides)
{
    auto left = [&](const FileState &file) {
        return besides.empty() || file.path.size() < besides.size() ||
               file.path.compare(file.path.size() - besides.size(), besides.size(), besides) != 0;
    };
    std::string changes;
    size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (i < before.size() && !left(before[i])) {
            i++;
        } else if (j < after.size() && !left(after[j])) {
            j++;
        } else if (j == after.size() || (i < before.size() && before[i].path < after[j].path)) {
            changes += "removed " + before[i++].path + "; ";
        } else if (i == before.size() || after[j].path < before[i].path) {
            changes += "new " + after[j++].path + "; ";
        } else if (before[i++].bytes != after[j++].bytes) {
            changes += "rewritten " + before[i - 1].path + "; ";
        }
    }
    return changes;
}

void RestoreState(const std::vector<FileState> &state, const std::string &folder)
{
    RemoveFolder(folder);
    // Sorted by path: a folder comes before what it holds.
    CreateDirectoryA(folder.c_str(), NULL);
    for (const FileState &file : state) {
        if (file.path.compare(0, folder.size(), folder) != 0)
            continue;
        if (file.folder) {
            CreateDirectoryA(file.path.c_str(), NULL);
            continue;
        }
        WriteFileBytes(file.path, file.bytes.data(), file.bytes.size());
        HANDLE handle = CreateFileA(file.path.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (handle != INVALID_HANDLE_VALUE) {
            SetFileTime(handle, NULL, NULL, &file.written);
            CloseHandle(handle);
        }
    }
}

// The Unix name of a Windows path (Wine's kernel32 tells), or "".
static std::string UnixName(const std::string &path)
{
    typedef char *(CDECL * UnixNameCall)(LPCWSTR);
    UnixNameCall call =
        (UnixNameCall)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    char *name = call ? call(Wide(path).c_str()) : NULL;
    std::string unix = name ? name : "";
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

bool MakeUnixFiles(const std::vector<std::pair<std::string, std::string>> &files)
{
    if (files.empty())
        return true;
    // Wine starts a Unix program as it starts a Windows one, but gives no
    // handle to wait on: the shell's last step makes a marker, and its
    // coming is the shell's end.
    std::string marker = files[0].first + ".made", script;
    for (const auto &file : files) {
        std::string unix = UnixName(file.first);
        if (unix.empty())
            return false;
        script += "printf %s '" + file.second + "' >'" + unix + "' && ";
    }
    script += ": >'" + UnixName(marker) + "'";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    std::string line = "Z:\\bin\\sh -c \"" + script + "\"";
    if (!CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    bool made = false;
    for (DWORD start = GetTickCount(); !made && GetTickCount() - start < 30000; Sleep(10))
        made = FileExists(marker);
    DeleteFileA(marker.c_str());
    return made;
}

bool ListHoldsYear(const std::string &folder)
{
    std::wstring list = Wide(folder + ".kvhost-year");
    for (int month = 1; month <= 12; month++) {
        char name[32];
        snprintf(name, sizeof name, "2027-%02d.png", month);
        if (!IsListedUnchanged(list.c_str(), Wide(folder + name).c_str()))
            return false;
    }
    return true;
}
