// The GUI tests' entry: the toolkit and the classic look first, the tests, then the GUI side's
// orderly end.
#include <gtest/gtest.h>

#include "platform/win32/startup.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    kv::InitializeGui(argc, argv);
    const int result = RUN_ALL_TESTS();
    kv::ShutdownGui();
    return result;
}
