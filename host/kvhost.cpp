// kvhost: a host for trying and testing the plug-in from the command line.
//   kvhost title
//   kvhost apply [IN] OUT [--dir DIR]
//   kvhost options [--dir DIR]
//   kvhost view [IN] [--dir DIR]
//   kvhost sample OUT
//   kvhost year YEAR PHOTO... --out DIR [--dir SETTINGS] [--format png|bmp] [--sheet FILE]
#include "host/host.h"
#include "host/image_io.h"
#include "host/plugin.h"
#include <objbase.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static void Usage()
{
    fprintf(stderr, "usage: kvhost title\n"
                    "       kvhost apply [IN] OUT [--dir DIR]\n"
                    "       kvhost options [--dir DIR]\n"
                    "       kvhost view [IN] [--dir DIR]\n"
                    "       kvhost sample OUT\n"
                    "       kvhost year YEAR PHOTO... --out DIR [--dir SETTINGS] [--format png|bmp] [--sheet FILE]\n");
}

// The settings folder as the ANSI string the plug-in expects, with its
// trailing backslash; by default a folder of the host's own under the
// user's application data.
int SettingsDirectory(const wchar_t *given, char *directory, int size)
{
    wchar_t path[MAX_PATH + 2];
    if (given) {
        wcsncpy(path, given, MAX_PATH);
        path[MAX_PATH] = 0;
    } else {
        DWORD length = GetEnvironmentVariableW(L"APPDATA", path, MAX_PATH - 16);
        if (length == 0 || length >= MAX_PATH - 16)
            return 0;
        wcscat(path, L"\\kvhost");
        CreateDirectoryW(path, NULL);
    }
    size_t length = wcslen(path);
    if (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/')
        wcscat(path, L"\\");
    return WideCharToMultiByte(CP_ACP, 0, path, -1, directory, size, NULL, NULL) > 0;
}

HWND CreateOwnerWindow()
{
    return CreateWindowExW(0, L"STATIC", L"kvhost", WS_OVERLAPPED, 0, 0, 100, 100,
                           NULL, NULL, GetModuleHandleW(NULL), NULL);
}

static int CommandTitle(Plugin *plugin)
{
    char title[256] = {};
    int first = -1, second = -1;
    int result = plugin->getTitle(0, title, &first, &second);
    printf("title:");
    for (const char *p = title; *p; p++)
        printf(" %02X", (unsigned char)*p);
    printf("\ntext: %s\nfirst: %d\nsecond: %d\nresult: %d\n", title, first, second, result);
    return 0;
}

static int CommandApply(Plugin *plugin, const wchar_t *in, const wchar_t *out, const char *directory)
{
    if (!plugin->proc) {
        fprintf(stderr, "kvhost: the plug-in has no FilterProc export\n");
        return 3;
    }
    HGLOBAL image = in ? ReadImageFile(in) : MakeSamplePicture(640, 480);
    if (!image) {
        fprintf(stderr, "kvhost: cannot read %ls\n", in ? in : L"the sample");
        return 2;
    }
    HWND owner = CreateOwnerWindow();
    BYTE *dib = (BYTE *)GlobalLock(image);
    int result = plugin->proc(owner, dib, 0, directory);
    int written = WriteImageFile(out, dib);
    GlobalUnlock(image);
    GlobalFree(image);
    DestroyWindow(owner);
    if (!written) {
        fprintf(stderr, "kvhost: cannot write %ls\n", out);
        return 2;
    }
    printf("result: %d\n", result);
    return 0;
}

static int CommandOptions(Plugin *plugin, const char *directory)
{
    if (!plugin->option) {
        fprintf(stderr, "kvhost: the plug-in has no FilterOption export\n");
        return 3;
    }
    HWND owner = CreateOwnerWindow();
    int result = plugin->option(owner, directory);
    DestroyWindow(owner);
    printf("result: %d\n", result);
    return 0;
}

int wmain(int argc, wchar_t **argv)
{
    HostArguments arguments = {};
    for (int i = 1; i < argc; i++) {
        const wchar_t **option = wcscmp(argv[i], L"--dir") == 0      ? &arguments.dir
                                 : wcscmp(argv[i], L"--out") == 0    ? &arguments.out
                                 : wcscmp(argv[i], L"--format") == 0 ? &arguments.format
                                 : wcscmp(argv[i], L"--sheet") == 0  ? &arguments.sheet
                                                                     : NULL;
        if (option && i + 1 < argc) {
            *option = argv[++i];
        } else if (!option && arguments.count < 16) {
            arguments.positional[arguments.count++] = argv[i];
        } else {
            Usage();
            return 1;
        }
    }
    int count = arguments.count;
    const wchar_t **positional = arguments.positional;
    if (count == 0) {
        Usage();
        return 1;
    }
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    Plugin plugin = {};
    if (!LoadPlugin(&plugin) || !plugin.getTitle) {
        fprintf(stderr, "kvhost: cannot load KV_CALEN.dll beside kvhost.exe\n");
        return 2;
    }
    char directory[MAX_PATH * 2];
    int status = 1;
    if (wcscmp(positional[0], L"title") == 0 && count == 1) {
        status = CommandTitle(&plugin);
    } else if (wcscmp(positional[0], L"apply") == 0 && (count == 2 || count == 3)) {
        if (!SettingsDirectory(arguments.dir, directory, sizeof directory))
            fprintf(stderr, "kvhost: no settings folder\n");
        else
            status = CommandApply(&plugin, count == 3 ? positional[1] : NULL,
                                  positional[count - 1], directory);
    } else if (wcscmp(positional[0], L"options") == 0 && count == 1) {
        if (!SettingsDirectory(arguments.dir, directory, sizeof directory))
            fprintf(stderr, "kvhost: no settings folder\n");
        else
            status = CommandOptions(&plugin, directory);
    } else if (wcscmp(positional[0], L"view") == 0 && count <= 2) {
        if (!SettingsDirectory(arguments.dir, directory, sizeof directory))
            fprintf(stderr, "kvhost: no settings folder\n");
        else
            status = CommandView(&plugin, count == 2 ? positional[1] : NULL, directory);
    } else if (wcscmp(positional[0], L"sample") == 0 && count == 2) {
        HGLOBAL sample = MakeSamplePicture(640, 480);
        status = sample && WriteImageFile(positional[1], (BYTE *)GlobalLock(sample)) ? 0 : 2;
        if (sample) {
            GlobalUnlock(sample);
            GlobalFree(sample);
        }
        if (status)
            fprintf(stderr, "kvhost: cannot write %ls\n", positional[1]);
    } else if (wcscmp(positional[0], L"year") == 0) {
        status = CommandYear(&plugin, &arguments);
    } else {
        Usage();
    }
    UnloadPlugin(&plugin);
    CoUninitialize();
    return status;
}
