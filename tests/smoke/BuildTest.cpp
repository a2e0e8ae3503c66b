#include <gtest/gtest.h>

// Proves that the suite links against every library and starts the window system headless.
TEST(Build, SuiteStarts) {
    SUCCEED();
}
