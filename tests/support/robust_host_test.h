// The surroundings every robustness fixture starts from: the plug-in loaded
// as a host loads it, a host window, a settings folder, and a private
// temporary folder (TMP and TEMP) that must be empty again at the end.
#pragma once
#include "tests/support/robust_plugin.h"
#include <gtest/gtest.h>
#include <string>

class RobustHostTest : public testing::Test {
protected:
    // tag names the two folders.
    void OpenHost(const char *tag);
    void CloseHost();

    Plugin plugin = {};
    HWND host = NULL;
    std::string folder, temp;
};
