#include <gtest/gtest.h>

#include "platform/Application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    CPlatformSession session(argc, argv);
    return RUN_ALL_TESTS();
}
