// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface thread rule: each facility a worker must not reach stops the program there,
// and the same calls on the user-interface thread pass.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/Clipboard.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/UiThread.h"

namespace {

void OnWorker(const std::function<void()>& call) {
    std::thread worker(call);
    worker.join();
}

struct Facility {
    const char* name;
    std::function<void()> call;
};

const Facility kFacilities[] = {
    {"a device context", [] { CDC dc; }},
    {"a message box", [] { PlatformMessageBox("text", MbIcon::None, MbButtons::Ok); }},
    {"the clipboard", [] { EmptyClipboard(); }},
};

} // namespace

TEST(UiThreadDeathTest, AWorkerReachingAFacilityStopsNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Facility& f : kFacilities) {
        SCOPED_TRACE(f.name);
        EXPECT_DEATH(OnWorker(f.call), std::string(f.name) + " used off the user-interface thread");
    }
}

TEST(UiThread, TheSameCallsPassOnTheUserInterfaceThread) {
    ScriptMessageBoxes({IDOK});
    for (const Facility& f : kFacilities) {
        f.call();
    }
    StopScriptingMessageBoxes();
}

TEST(UiThread, ADisarmedCheckLetsAWorkerThrough) {
    ArmUiThreadCheck(false);
    OnWorker([] { CDC dc; });
    ArmUiThreadCheck(true);
}
