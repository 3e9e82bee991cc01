// FilterOption when its dialog cannot be made at all: no template in the
// module it loads from. That is no OK, so the settings file stays as it was.
#include "frame/module.h"
#include "settings/settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

TEST(FilterOption, DialogThatCannotBeMadeSavesNothing)
{
    std::string folder = MakeTempFolder("option");
    CalendarSettings record = {};
    SetDefaultSettings(&record);
    record.year = 2031;
    record.language = 1;
    ASSERT_TRUE(WriteFileBytes(folder + "kv_calen.dat", &record, 300));   // a short file
    HINSTANCE own = moduleInstance;
    moduleInstance = GetModuleHandleA("kernel32.dll");   // holds no such template
    EXPECT_EQ(1, FilterOption(NULL, folder.c_str()));
    moduleInstance = own;
    std::vector<unsigned char> after = ReadFileBytes(folder + "kv_calen.dat");
    EXPECT_EQ(300u, after.size()) << "the file was rewritten";
    EXPECT_EQ(0, memcmp(after.data(), &record, 300));
    RemoveFolder(folder);
}
