// The tests' own runner of programs: what a child prints is kept, and a
// child that hangs with its output still open is ended at the time limit
// instead of holding the test until the whole run's watchdog.
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::string OwnProgram()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    return std::string("\"") + path + "\"";
}

TEST(RunProcess, KeepsTheOutputOfAChildThatEnds)
{
    std::string output;
    EXPECT_EQ(0, RunProcess(OwnProgram() + " " + HangingChildFlag + " 0", &output));
    EXPECT_EQ("hanging\r\n", output);
}

// The child would hang for twenty seconds; the limit is one. Before,
// the runner read to the end of the output first and so waited the child
// out, answering its exit code 0.
TEST(RunProcess, EndsAChildThatHangsWithItsOutputOpen)
{
    std::string output;
    EXPECT_EQ(-1, RunProcess(OwnProgram() + " " + HangingChildFlag + " 20000", &output, 1000));
    EXPECT_EQ("hanging\r\n", output);
}

}  // namespace
