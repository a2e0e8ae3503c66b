// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: a headless window system, the resources, manual timers and the
// user-interface thread rule checked.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/TestSeams.h"
#include "platform/UiThread.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    CPlatformSession session(argc, argv);
    InstallResources();
    SetManualTimers(true);
    ArmUiThreadCheck(true);
    return RUN_ALL_TESTS();
}
