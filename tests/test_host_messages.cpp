// Messages keep every name whole: composed as UTF-8 from wide names of any
// script, cut only between characters, and printed by kvhost as UTF-8 when
// its output is a pipe.
#include "host/base/console_text.h"
#include "tests/support/host_cli.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>

TEST(HostMessages, FormatTextKeepsNamesOfAnyScript)
{
    const struct {
        const char *label;
        std::string got;
        std::string want;
    } cases[] = {
        {"chinese and japanese", [] {
             char t[128];
             FormatText(t, sizeof t, "cannot read %ls: %s", L"\x7167\x7247\x56fe.jpg", "cannot open");
             return std::string(t);
         }(), "cannot read \xe7\x85\xa7\xe7\x89\x87\xe5\x9b\xbe.jpg: cannot open"},
        {"latin-1 letter", [] {
             char t[64];
             FormatText(t, sizeof t, "[%ls]", L"caf\x00e9");
             return std::string(t);
         }(), "[caf\xc3\xa9]"},
        {"numbers beside", [] {
             char t[64];
             FormatText(t, sizeof t, "page %2d/12: %04d-%02d %02X %lu", 3, 2027, 7, 0xAB, 12ul);
             return std::string(t);
         }(), "page  3/12: 2027-07 AB 12"},
        {"width counts characters", [] {
             char t[64];
             FormatText(t, sizeof t, "%-6s|%4ls|", "\xc3\xa9t\xc3\xa9", L"\x65e5");
             return std::string(t);
         }(), "\xc3\xa9t\xc3\xa9   |   \xe6\x97\xa5|"},
        {"precision cuts wide text", [] {
             char t[64];
             FormatText(t, sizeof t, "%.*ls.partial", 2, L"\x65e5\x672c\x8a9e");
             return std::string(t);
         }(), "\xe6\x97\xa5\xe6\x9c\xac.partial"},
        {"cut between characters", [] {
             char t[6];
             FormatText(t, sizeof t, "ab%ls", L"\x65e5\x672c");
             return std::string(t);
         }(), "ab\xe6\x97\xa5"},
        {"percent", [] {
             char t[16];
             FormatText(t, sizeof t, "100%%");
             return std::string(t);
         }(), "100%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want) << c.label;
}

TEST(HostMessages, SystemReasonSaysWhy)
{
    char reason[256];
    SystemReason(ERROR_ACCESS_DENIED, reason, sizeof reason);
    EXPECT_NE(std::string(reason).find("ccess"), std::string::npos) << reason;
    EXPECT_NE(reason[strlen(reason) - 1], '\n');
    SystemReason(0x2fffffff, reason, sizeof reason);
    EXPECT_STREQ(reason, "error 805306367");
}

TEST(HostMessages, NamesOutsideTheCodePageArriveWhole)
{
    std::string folder = MakeTempFolder("msg");
    // 图 (simplified Chinese) has no form in code page 932.
    std::wstring name = Wide(folder) + L"\x7167\x7247\x56fe.jpg";
    std::string output;
    int code = RunHostW(L"apply \"" + name + L"\" \"" + name + L"\"", &output);
    EXPECT_EQ(2, code) << output;
    EXPECT_NE(output.find("\xe7\x85\xa7\xe7\x89\x87\xe5\x9b\xbe.jpg is an input"), std::string::npos)
        << output;
    RemoveFolder(folder);
}
