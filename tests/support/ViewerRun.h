// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starts the real main window from the disk's top folder, runs `body` inside its loop once the
// first paint is done, and closes it (without the exit questions) unless the body ended it.
// Returns the dialog's result; a start that never reached the loop is a test failure.

#include <functional>

#include <gtest/gtest.h>

#include "app/ViewerDlg.h"
#include "support/FixtureDisk.h"

INT_PTR RunViewer(const CFixtureDisk& disk, const std::function<void(CViewerDlg&)>& body);

// Tests of the real main window: a 1024 x 768 screen and scripted message boxes, undone after.
class ViewerTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
