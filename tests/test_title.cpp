// The title export, called the way a host calls it, and the title loader's
// failure message.
#include "frame/module.h"
#include "host/plugin/plugin.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>

// String 100 as the system converts it to its ANSI code page.
static std::string ExpectedTitle()
{
    char ansi[64] = "";
    WideCharToMultiByte(CP_ACP, 0, L"\u65E5\u66C6", -1, ansi, sizeof ansi, NULL, NULL);
    return ansi;
}

TEST(Title, ExportFillsBufferAndFlags)
{
    Plugin dll;
    ASSERT_TRUE(LoadWholePlugin(&dll));
    char title[250];
    memset(title, 0xCC, sizeof title);
    int first = 7, second = 7;
    EXPECT_EQ(1, dll.getTitle(0x12345678, title, &first, &second));
    std::string expected = ExpectedTitle();
    EXPECT_STREQ(expected.c_str(), title);
    EXPECT_EQ((char)0xCC, title[expected.size() + 1]) << "wrote past the terminator";
    EXPECT_EQ(1, first);
    EXPECT_EQ(0, second);
    UnloadPlugin(&dll);
}

TEST(Title, MissingStringShowsMessage)
{
    BoxCatch box;
    StartBoxCatch(&box, "error");
    char *result = LoadTitleString(4242);
    ASSERT_TRUE(FinishBoxCatch(&box));
    EXPECT_EQ("id[4242]LoadString error", box.text);
    EXPECT_EQ(titleBuffer, result);
}

TEST(Title, ThroughTheHost)
{
    std::string output;
    int code = RunProcess("\"" + BuildFolder() + "kvhost.exe\" title", &output);
    EXPECT_EQ(0, code) << output;
    std::string expected = ExpectedTitle(), hex = "title:";
    for (unsigned char c : expected) {
        char part[8];
        sprintf(part, " %02X", c);
        hex += part;
    }
    EXPECT_NE(std::string::npos, output.find(hex + "\r\n")) << output;
    EXPECT_NE(std::string::npos, output.find("first: 1")) << output;
    EXPECT_NE(std::string::npos, output.find("second: 0")) << output;
    EXPECT_NE(std::string::npos, output.find("result: 1")) << output;
}
