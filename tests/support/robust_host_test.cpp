#include "tests/support/robust_host_test.h"
#include "tests/support/support.h"

void RobustHostTest::OpenHost(const char *tag)
{
    ASSERT_TRUE(LoadRobustPlugin(&plugin));
    host = CreateHostWindow();
    folder = MakeTempFolder((std::string(tag) + "_settings").c_str());
    temp = MakeTempFolder((std::string(tag) + "_temp").c_str());
    RedirectTempFolder(temp);
}

void RobustHostTest::CloseHost()
{
    RestoreTempFolder();
    EXPECT_TRUE(ListFolder(temp).empty());
    DestroyWindow(host);
    UnloadPlugin(&plugin);
    RemoveFolder(folder);
    RemoveFolder(temp);
}
