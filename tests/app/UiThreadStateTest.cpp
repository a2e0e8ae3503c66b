// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface thread rule over the program's own shared state: a worker reaching the main
// window's pictures, the data file or the decoder's lists stops the program naming what it
// reached, and the same calls pass on the user-interface thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "app/PictureDecoder.h"
#include "app/RollPictures.h"
#include "state/ProfileFile.h"

namespace {

void OnWorker(const std::function<void()>& call) {
    std::thread worker(call);
    worker.join();
}

// What the main window owns, made on the user-interface thread.
struct Owned {
    CRollPictures pictures;
    CProfileFile dataFile;
    CPictureDecoder decoder;
};

struct SharedState {
    const char* name;
    std::function<void(Owned&)> call;
};

const SharedState kShared[] = {
    {"the main window's pictures", [](Owned& o) { o.pictures.resize(1); }},
    {"the main window's pictures", [](Owned& o) { (void)o.pictures.size(); }},
    {"the data file", [](Owned& o) { (void)o.dataFile.GetValue("001.jpg"); }},
    {"the data file", [](Owned& o) { o.dataFile.SetValue("001.jpg", "0"); }},
    {"the picture decoder's lists", [](Owned& o) { o.decoder.AbandonThumbnails(); }},
    {"the picture decoder's lists",
     [](Owned& o) { (void)o.decoder.HasFull("/nowhere/001.jpg", CPicture()); }},
};

} // namespace

TEST(UiThreadStateDeathTest, AWorkerReachingSharedStateStopsNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Owned owned;
    for (const SharedState& s : kShared) {
        SCOPED_TRACE(s.name);
        EXPECT_DEATH(OnWorker([&] { s.call(owned); }),
                     std::string(s.name) + " used off the user-interface thread");
    }
}

TEST(UiThreadState, TheSameCallsPassOnTheUserInterfaceThread) {
    Owned owned;
    for (const SharedState& s : kShared) {
        s.call(owned);
    }
}
