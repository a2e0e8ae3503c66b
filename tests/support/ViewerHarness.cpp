// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer harness: runs the real main window, and reads pixels and markers from its backing.
#include "support/ViewerHarness.h"

#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/ViewerDlgPeer.h"

// Drives the real window by simulated clicks and reads back the pixels it shows. Each click helper
// calls UpdateWindow afterwards, so that pending painting is done before a test looks. Pixels are
// turned into Rgb and offered as a sampler, which lets the checks for test pictures work on the
// window as they do on a decoded file. Where to click and where to look come from the window's own
// rectangles, read through the peer.
void ViewerTest::Run(const CFixtureDisk& disk, const std::function<void(CViewerDlg&)>& steps) {
    RunViewer(disk, steps);
}

Rgb ToRgb(COLORREF color) {
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

Rgb PixelAt(CViewerDlg& dlg, int x, int y) {
    return ToRgb(TestGetPixel(&dlg, x, y));
}

PixelSampler Backing(CViewerDlg& dlg) {
    // Captures the window by reference and reads it anew at each call, so the sampler shows later
    // painting but must not outlive the window.
    return [&dlg](int x, int y) { return PixelAt(dlg, x, y); };
}

void ClickButton(CViewerDlg& dlg, int id) {
    TestClick(dlg.GetDlgItem(id), {5, 5});
    dlg.UpdateWindow();
}

void ClickAt(CViewerDlg& dlg, CPoint point) {
    TestClick(&dlg, point);
    dlg.UpdateWindow();
}

void DoubleClickAt(CViewerDlg& dlg, CPoint point) {
    TestDoubleClick(&dlg, point);
    dlg.UpdateWindow();
}

CPoint Centre(const CRect& rc) {
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void OpenEnlarged(CViewerDlg& dlg, int i) {
    // An enlarged view is left first, since the double click is aimed at a cell of the grid.
    if (Peer(dlg).m_nViewMode == ViewMode::Enlarged) {
        ClickButton(dlg, IDC_VIEW);
    }
    DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[static_cast<std::size_t>(i)]));
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for a fatal failure.
    ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
    ASSERT_EQ(Peer(dlg).m_nCurPicture, i);
}

::testing::AssertionResult EnlargedShows(CViewerDlg& dlg, Turn turn) {
    const CRect& rc = Peer(dlg).m_rcPicture;
    return QuadrantsMatch(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height(), turn);
}

CRect ThumbnailImageRect(CViewerDlg& dlg, int i) {
    const CRect box = Peer(dlg).m_cellRects[static_cast<std::size_t>(i)];
    const CImageBuffer& image = Peer(dlg).m_pictures[static_cast<std::size_t>(i)].m_image;
    CRect fitted = CPicture::AspectFit(box, SIZE{image.Width(), image.Height()});
    // Shifts by half of the room left over: an image fitted to 80 wide in a box of 100 moves 10 to
    // the right.
    fitted.OffsetRect((box.Width() - fitted.Width()) / 2, (box.Height() - fitted.Height()) / 2);
    return fitted;
}

int CountInRow(CViewerDlg& dlg, int y, int x0, int x1, Rgb color) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        // Compares exactly, without a tolerance, and column x1 is not counted.
        n += PixelAt(dlg, x, y) == color ? 1 : 0;
    }
    return n;
}

CPoint QuadrantCornerShown(CViewerDlg& dlg) {
    const CRect& rc = Peer(dlg).m_rcPicture;
    CPoint corner(-1, -1);
    // Looks one pixel inside the top and left edges for the first green column and the first blue
    // row, where the quadrants of an unturned picture meet. A coordinate whose colour is not found
    // stays -1.
    for (int x = rc.left; x < rc.right && corner.x < 0; ++x) {
        if (ColorNear(PixelAt(dlg, x, rc.top + 1), kTopRightColor)) {
            corner.x = x;
        }
    }
    for (int y = rc.top; y < rc.bottom && corner.y < 0; ++y) {
        if (ColorNear(PixelAt(dlg, rc.left + 1, y), kBottomLeftColor)) {
            corner.y = y;
        }
    }
    return corner;
}

void PutProbe(CViewerDlg& dlg, CPoint point, COLORREF color) {
    CClientDC dc(&dlg);
    dc.FillSolidRect(point.x, point.y, 1, 1, color);
}
