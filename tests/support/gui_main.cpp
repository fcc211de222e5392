// The GUI tests' entry: the toolkit and the classic look first, the tests, then the GUI side's
// orderly end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/startup.h"

int main(int argc, char** argv)
{
    // The dialogs run in-process without a display; listing the tests needs none either.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // death tests start the program afresh
    kv::InitializeGui(argc, argv);
    const int result = RUN_ALL_TESTS();
    kv::ShutdownGui();
    return result;
}
