// The main of every test program: a headless window system, the resources and manual timers.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    CPlatformSession session(argc, argv);
    InstallResources();
    SetManualTimers(true);
    return RUN_ALL_TESTS();
}
