// SPDX-License-Identifier: GPL-3.0-or-later
// A roll of progressive pictures each of which needs nearly the whole decode budget: the grid
// decoded on several workers shows every one, and the process stays within one budget of memory
// (not one per worker).

#include <gtest/gtest.h>

#include <sched.h>

#include <fstream>
#include <string>

#include "platform/TestSeams.h"
#include "support/TestPictures.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

class BudgetRoll : public ViewerTestBase {
protected:
    void SetUp() override {
        ViewerTestBase::SetUp();
        ASSERT_EQ(::sched_getaffinity(0, sizeof(m_cpus), &m_cpus), 0);
    }
    void TearDown() override {
        ::sched_setaffinity(0, sizeof(m_cpus), &m_cpus);
        ViewerTestBase::TearDown();
    }

    // The pool has as many workers as the process may use cores.
    static void UseCores(int n) {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        for (int i = 0; i < n; ++i) {
            CPU_SET(i, &cpus);
        }
        ASSERT_EQ(::sched_setaffinity(0, sizeof(cpus), &cpus), 0);
    }

private:
    cpu_set_t m_cpus{};
};

// The peak resident size counts from now on; false when the system cannot restart it.
bool RestartPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

std::int64_t PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            std::int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

TEST_F(BudgetRoll, GridShowsEveryPictureWithinOneBudgetOnFourWorkers) {
    // 10896 x 10896 without chroma subsampling: 712 MB of coefficients and 356 MB of pixels,
    // 1 MB short of the budget at full size; a thumbnail still needs the coefficients.
    constexpr int kSide = 10896;
    constexpr int kPictures = 6;
    const std::string picture = EncodeTestJpeg(kSide, kSide, 0, 75, true);
    ASSERT_FALSE(picture.empty());
    CFixtureDisk disk;
    disk.Roll(1, 0, CFixtureDisk::kLoRes);
    for (int k = 1; k <= kPictures; ++k) {
        disk.File("Images/Roll1/LoRes/" + CFixtureDisk::PictureName(k), picture);
    }
    UseCores(4);
    if (!RestartPeakResident()) {
        GTEST_SKIP() << "the peak resident size cannot be restarted here";
    }
    RunViewer(disk, [](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_cellRects.size(), static_cast<std::size_t>(kPictures));
        EXPECT_TRUE(Peer(dlg).m_bAllLoaded);
        for (int i = 0; i < kPictures; ++i) {
            SCOPED_TRACE(i);
            const CPicture& shown = Peer(dlg).m_pictures[static_cast<std::size_t>(i)];
            ASSERT_TRUE(shown.m_bLoaded);
            const CRect box = Peer(dlg).m_cellRects[static_cast<std::size_t>(i)];
            EXPECT_TRUE(QuadrantsMatch(
                [&dlg](int x, int y) {
                    const COLORREF c = TestGetPixel(&dlg, x, y);
                    return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
                },
                box.left, box.top, box.Width(), box.Height()));
        }
    });
    // One picture's decode at a time: 1.2 GB at most, where a decode on each worker and one on
    // the user-interface thread took 3.6 GB.
    EXPECT_LT(PeakResidentMegabytes(), 1200);
}

} // namespace
