// SPDX-License-Identifier: GPL-3.0-or-later
// The "please wait" window: its minimum display time, showing again, and hiding by the close
// box or Escape.

#include <gtest/gtest.h>

#include <vector>

#include "export/MessageDlg.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"

namespace {

// Drives a CMessageDlg on its own and checks its state number, its visibility, the timers it armed
// and the pauses it made. Showing arms a minimum-time timer, and what hiding does depends on
// whether that timer has been handled by then. Timers and pauses are read from records kept
// outside the window, so the helpers pick out the part that belongs to one window or one action.
class MessageDlgTest : public ::testing::Test {
protected:
    void SetUp() override { SetInstantSleep(true); }
    void TearDown() override { SetInstantSleep(false); }
};

// The pauses made while `action` ran.
template <typename Action> std::vector<UINT> SleepsDuring(Action action) {
    // The record may already hold earlier pauses, so its size marks where the new ones begin: with
    // 3 before and 6 after, the last 3 are returned.
    const std::size_t before = RecordedSleeps().size();
    action();
    return {RecordedSleeps().begin() + static_cast<std::ptrdiff_t>(before), RecordedSleeps().end()};
}

bool ArmedMinTime(CMessageDlg& dlg) {
    for (const ArmedTimer& t : ArmedTimers()) {
        if (t.wnd == &dlg && t.id == CMessageDlg::kMinTimeTimer) {
            // The tests that expect true call ShowMessage(3), hence 3000 milliseconds; a timer
            // armed with another interval counts as not armed.
            return t.elapse == 3000;
        }
    }
    return false;
}

TEST_F(MessageDlgTest, StaysTheMinimumTimeUnlessItsTimerCameFirst) {
    struct Case {
        bool timerDispatched;
        std::vector<UINT> sleeps;
    };
    // With no timer handled, hiding makes up the three seconds in pauses of 1000; once it was
    // handled, hiding pauses not at all.
    const Case cases[] = {{false, {1000, 1000, 1000}}, {true, {}}};
    for (const Case& c : cases) {
        CMessageDlg dlg;
        dlg.m_strCaption = "Viewer Quillet";
        dlg.m_strMessage = "Copying files, please wait...";
        dlg.ShowMessage(3);
        ASSERT_EQ(dlg.m_nState, 2);
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_EQ(dlg.GetWindowText(), "Viewer Quillet");
        // The caption goes to the title only; the line shows the message.
        EXPECT_EQ(TestShownText(dlg.GetDlgItem(IDC_MESSAGE_TEXT)), "Copying files, please wait...");
        EXPECT_TRUE(ArmedMinTime(dlg));
        if (c.timerDispatched) {
            ASSERT_TRUE(FireTimer(&dlg, CMessageDlg::kMinTimeTimer));
            EXPECT_FALSE(ArmedMinTime(dlg));
        }
        EXPECT_EQ(SleepsDuring([&] { dlg.HideMessage(); }), c.sleeps);
        EXPECT_EQ(dlg.m_nState, 1);
        EXPECT_FALSE(dlg.IsWindowVisible());
    }
}

TEST_F(MessageDlgTest, ShowingAgainArmsNoNewMinimumTime) {
    CMessageDlg dlg;
    dlg.ShowMessage(3);
    ASSERT_TRUE(FireTimer(&dlg, CMessageDlg::kMinTimeTimer));
    dlg.HideMessage();
    dlg.ShowMessage(5);
    EXPECT_EQ(dlg.m_nState, 2);
    EXPECT_FALSE(ArmedMinTime(dlg));
    // The 5 of the second call is not taken over, and the 3 kept from the first costs no pause,
    // its timer having fired already.
    EXPECT_EQ(dlg.m_nMinSeconds, 3);
    EXPECT_TRUE(SleepsDuring([&] { dlg.HideMessage(); }).empty());
}

TEST_F(MessageDlgTest, CloseBoxAndEscapeHideTheWindowAndKeepTheObject) {
    const std::vector<void (*)(CMessageDlg&)> closers = {
        [](CMessageDlg& dlg) { dlg.SendMessage(WM_CLOSE); },
        [](CMessageDlg& dlg) { TestKey(&dlg, VK_ESCAPE); },
    };
    for (auto close : closers) {
        CMessageDlg dlg;
        dlg.ShowMessage(0);
        close(dlg);
        EXPECT_EQ(dlg.m_nState, 1);
        EXPECT_FALSE(dlg.IsWindowVisible());
        // Closing only hides: the window handle must survive for the second ShowMessage to work on
        // the same object.
        EXPECT_NE(dlg.m_hWnd, nullptr);
        dlg.ShowMessage(0);
        EXPECT_TRUE(dlg.IsWindowVisible());
    }
}

} // namespace
