#pragma once
// Display tests that send simulated input or grab the screen run in a child
// process with an X server of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Runs the current test again in a child process with an X server of its own,
// so that simulated keys and screen grabs meet no window of a test running
// beside it. True in the child, which then does the work.
inline bool InPrivateDisplay() {
    if (std::getenv("VE_PRIVATE_DISPLAY")) return true;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string cmd = "VE_PRIVATE_DISPLAY=1 timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' '" + self +
                            "' --gtest_filter=" + filter + " > private.txt 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in("private.txt", std::ios::binary);
    const std::string output(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    return false;
}

