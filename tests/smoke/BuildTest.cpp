// SPDX-License-Identifier: GPL-3.0-or-later
// Checks what every other test program stands on: the test main's headless window session with
// the program's resources installed, in which a dialog can be made and ended.
#include <gtest/gtest.h>

#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/Strings.h"

TEST(Build, SuiteStarts) {
    EXPECT_EQ(LoadString(IDS_ABOUT_ITEM), "About %1...");
    CDialog about(IDD_ABOUTBOX);
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    EXPECT_NE(about.GetDlgItem(IDC_VERSION), nullptr);
    RECT rc;
    about.GetClientRect(&rc);
    EXPECT_GT(rc.right, 0);
    EXPECT_GT(rc.bottom, 0);
    EXPECT_TRUE(about.DestroyWindow());
}
