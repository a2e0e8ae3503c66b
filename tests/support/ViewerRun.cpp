// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real main window on a fixture disk, failing when its body never ran.
#include "support/ViewerRun.h"

#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"

// Posts its steps before entering the modal loop, so they run inside DoModal, and a flag they set
// tells a started window from one that never ran; the fixture forces the screen and scripts the
// boxes around each test.
INT_PTR RunViewer(const CFixtureDisk& disk, const std::function<void(CViewerDlg&)>& body) {
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    bool bRan = false;
    PostTestAction([&] {
        bRan = true;
        dlg.UpdateWindow();
        body(dlg);
        // Skipped when the body has already closed the window, so its own result is returned.
        if (dlg.m_hWnd != nullptr && dlg.IsWindowVisible()) {
            dlg.EndDialog(IDCANCEL);
        }
    });
    const INT_PTR result = dlg.DoModal();
    EXPECT_TRUE(bRan) << "the viewer did not start";
    return result;
}

void ViewerTestBase::SetUp() {
    ForceScreenSize(1024, 768);
    ScriptMessageBoxes({});
}

void ViewerTestBase::TearDown() {
    ForceScreenSize(0, 0);
    ForceDisplayDepth(0);
    StopScriptingMessageBoxes();
}
