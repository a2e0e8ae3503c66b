// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real main window on a fixture disk, on a 1024 x 768 screen, with message boxes scripted.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/ViewerDlg.h"
#include "support/FixtureDisk.h"
#include "support/ViewerRun.h"

class MainWindowTest : public ViewerTestBase {
protected:
    static INT_PTR Run(const CFixtureDisk& disk, const std::function<void(CViewerDlg&)>& body);

    static CRect ClientRectOf(CViewerDlg& dlg, int id);
    static std::string Tip(CViewerDlg& dlg, int id);
    // File names of the roll's pictures, in their order.
    static std::vector<std::string> PictureNames(CViewerDlg& dlg);
};

// The pixels a button shows against bitmap `bitmapId` drawn at (dx, dy) inside it.
struct ButtonComparison {
    int nSame = 0;             // bitmap pixels shown as the bitmap has them
    int nDifferent = 0;        // bitmap pixels shown otherwise (a label, say)
    int nMinDiffX = 99;        // leftmost differing bitmap column
    bool bRedInk = false;      // a differing pixel is clearly red
    bool bDarkInk = false;     // a differing pixel is near black
    bool bOutsideBlack = true; // everything of the button outside the bitmap is black
};
ButtonComparison CompareButton(CWnd* button, int bitmapId, int dx = 0, int dy = 0);

// True when every pixel of the button is black.
bool ButtonAllBlack(CWnd* button);
