// The host's path rules in-process: the folder that holds a path, for
// plain, root, long (\\?\) and UNC names, and the folder kvhost runs from.
#include "host/base/paths.h"
#include "host/plugin/plugin.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string>

// Feeds a table of names to AllocParentFolder and compares the folder that comes back, or its
// absence, then checks HostFolder against the path Windows reports for the running module. A name
// that ends in a backslash has no file part, so the table expects NULL for it.
TEST(HostPaths, TheFolderThatHoldsAPath)
{
    // Nine characters and forty pieces of eleven make 449, well past MAX_PATH, so a fixed buffer
    // of that size could not hold the answer.
    std::wstring deep = L"\\\\?\\C:\\kv";
    for (int i = 0; i < 40; i++)
        deep += L"\\abcdefghij";
    const struct {
        const char *label;
        std::wstring path;
        bool found;
        std::wstring want;
    } cases[] = {
        {"plain", L"C:\\a\\b.c\\page.png", true, L"C:\\a\\b.c"},
        {"forward slashes", L"C:/a/page.png", true, L"C:\\a"},
        {"dots resolved", L"C:\\a\\x\\..\\page.png", true, L"C:\\a"},
        {"in a root", L"C:\\page.png", true, L"C:\\"},
        {"long name in a root", L"\\\\?\\C:\\page.png", true, L"\\\\?\\C:\\"},
        {"long name", deep + L"\\page.x.png", true, deep},
        {"unc", L"\\\\?\\UNC\\server\\share\\page.png", true, L"\\\\?\\UNC\\server\\share"},
        {"a folder's name", L"C:\\a\\", false, L""},
        {"a root", L"C:\\", false, L""},
        {"nothing", L"", false, L""},
    };
    for (const auto &c : cases) {
        wchar_t *parent = AllocParentFolder(c.path.c_str());
        EXPECT_EQ(parent != NULL, c.found) << c.label;
        // A wstring cannot be built from NULL, so a wrong NULL is reported above and goes no
        // further.
        if (parent && c.found) {
            EXPECT_EQ(std::wstring(parent), c.want) << c.label;
        }
        FreePath(parent);
    }
}

TEST(HostPaths, TheHostsOwnFolderEndsInABackslash)
{
    wchar_t folder[MAX_PATH + 32], module[MAX_PATH];
    HostFolder(folder, MAX_PATH);
    GetModuleFileNameW(NULL, module, MAX_PATH);
    std::wstring got = folder, path = module;
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), L'\\');
    EXPECT_EQ(path.compare(0, got.size(), got), 0) << "folder of " << std::string(path.begin(), path.end());
    // No backslash after the prefix means the file name alone is left, so a folder higher up would
    // not pass.
    EXPECT_EQ(path.find(L'\\', got.size()), std::wstring::npos);
}
