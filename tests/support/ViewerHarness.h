// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the real main window on a fixture disk under the offscreen platform, with a forced screen
// of 1024 x 768 and scripted message boxes; tests act on it with real clicks and keys and read
// its backing image.

#include <gtest/gtest.h>

#include <functional>

#include "app/ViewerDlg.h"
#include "support/FixtureDisk.h"
#include "support/TestPictures.h"
#include "support/ViewerRun.h"

class ViewerTest : public ViewerTestBase {
protected:
    static void Run(const CFixtureDisk& disk, const std::function<void(CViewerDlg&)>& steps);
};

// The window's backing image as the quadrant checks read it.
PixelSampler Backing(CViewerDlg& dlg);
Rgb PixelAt(CViewerDlg& dlg, int x, int y);
Rgb ToRgb(COLORREF color);

// A real click on a button of the main window, then the paint it queued.
void ClickButton(CViewerDlg& dlg, int id);
// A real click (or double click) at a client point of the main window, then the queued paint.
void ClickAt(CViewerDlg& dlg, CPoint point);
void DoubleClickAt(CViewerDlg& dlg, CPoint point);

CPoint Centre(const CRect& rc);
// Where thumbnail i shows its picture inside its box.
CRect ThumbnailImageRect(CViewerDlg& dlg, int i);
// Picture i enlarged by a double click on its thumbnail (from the grid, returned to first).
void OpenEnlarged(CViewerDlg& dlg, int i);
// The quadrant check of the enlarged picture's rectangle.
::testing::AssertionResult EnlargedShows(CViewerDlg& dlg, Turn turn);
// Counts the pixels of a row span [x0, x1) that have exactly the given colour.
int CountInRow(CViewerDlg& dlg, int y, int x0, int x1, Rgb color);
// Where the corner shared by the four quadrants of the shown (unturned) test picture lies in the
// window: the first column of the top-right colour along the top row of the picture rectangle,
// and the first row of the bottom-left colour down its left column. (-1, -1) when not seen.
CPoint QuadrantCornerShown(CViewerDlg& dlg);
// Writes a probe pixel into the backing image, to tell later whether a region was repainted.
void PutProbe(CViewerDlg& dlg, CPoint point, COLORREF color);
