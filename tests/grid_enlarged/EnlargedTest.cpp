// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the enlarged view: opening, stepping, turning, zooming, panning, reset and errors.
#include "support/ViewerHarness.h"

#include <algorithm>
#include <string>

#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/TestSeams.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "support/ViewerDlgPeer.h"

namespace {

using EnlargedTest = ViewerTest;

constexpr COLORREF kProbe = RGB(1, 2, 3);

int MarkerShown(CViewerDlg& dlg) {
    const CRect& rc = Peer(dlg).m_rcPicture;
    return MarkerAt(Backing(dlg), rc.left, rc.top, rc.Width(), rc.Height());
}

// Probes the enlarged picture away from its marker; true when the click repainted it.
bool Repainted(CViewerDlg& dlg, int button) {
    const CPoint probe(Peer(dlg).m_rcPicture.left + 2, Peer(dlg).m_rcPicture.top + 2);
    PutProbe(dlg, probe, kProbe);
    ClickButton(dlg, button);
    return TestGetPixel(&dlg, probe.x, probe.y) != kProbe;
}

void Drag(CViewerDlg& dlg, CPoint from, CPoint to) {
    TestMouseDown(&dlg, from);
    TestMouseMove(&dlg, to, true);
    TestMouseUp(&dlg, to);
    dlg.UpdateWindow();
}

} // namespace

TEST_F(EnlargedTest, DoubleClickOpensTheHiResTwinWhateverItsLetterCase) {
    CFixtureDisk disk;
    disk.Roll(1, 2, CFixtureDisk::kLoRes)
        .Picture("Images/Roll1/HiRes/PIC01.JPG", 192, 128, 7)
        .Picture("Images/Roll1/HiRes/pic02.jpg", 192, 128, 8);
    Run(disk, [](CViewerDlg& dlg) {
        DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[1]));
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_VIEW));
        EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoaded);
        EXPECT_EQ(
            Peer(dlg).m_viewPicture.m_strFile.substr(Peer(dlg).m_viewPicture.m_strFile.size() - 10),
            "/pic02.jpg");
        // A picture smaller than the area is shown at its own size, centred.
        const CRect& rc = Peer(dlg).m_rcPicture;
        EXPECT_EQ(rc.Width(), 192);
        EXPECT_EQ(rc.Height(), 128);
        EXPECT_EQ(rc.left - Peer(dlg).m_rcView.left, (Peer(dlg).m_rcView.Width() - 192) / 2);
        EXPECT_EQ(rc.top - Peer(dlg).m_rcView.top, (Peer(dlg).m_rcView.Height() - 128) / 2);
        EXPECT_TRUE(EnlargedShows(dlg, Turn::None));
        EXPECT_EQ(MarkerShown(dlg), 8);

        OpenEnlarged(dlg, 0);
        EXPECT_EQ(MarkerShown(dlg), 7);
    });
}

namespace {

struct StepCase {
    int start;
    int button;
    int expected;
};

const StepCase kStepCases[] = {
    {0, IDC_PREVIOUS, 0}, {0, IDC_FIRST, 0}, {2, IDC_NEXT, 2},  {2, IDC_LAST, 2},
    {0, IDC_NEXT, 1},     {0, IDC_LAST, 2},  {2, IDC_FIRST, 0}, {2, IDC_PREVIOUS, 1},
};

} // namespace

TEST_F(EnlargedTest, StepsThroughTheRollWithoutWrappingAround) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        for (const StepCase& c : kStepCases) {
            SCOPED_TRACE(::testing::Message() << c.start << " " << c.button);
            OpenEnlarged(dlg, c.start);
            const bool repainted = Repainted(dlg, c.button);
            EXPECT_EQ(Peer(dlg).m_nCurPicture, c.expected);
            EXPECT_EQ(repainted, c.start != c.expected);
            EXPECT_EQ(MarkerShown(dlg), c.expected + 1);
        }
    });
}

TEST_F(EnlargedTest, TurnInTheGridTurnsTheThumbnailAndLaterTheDecodedPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0); // the full-resolution copy is decoded unturned
        ClickButton(dlg, IDC_VIEW);
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);

        ClickButton(dlg, IDC_ROTATE_LEFT);
        const CPicture& picture = Peer(dlg).m_pictures[0];
        EXPECT_EQ(picture.m_nRotation, 90);
        EXPECT_TRUE(picture.m_bModified);
        EXPECT_FALSE(Peer(dlg).m_viewPicture.m_bLoaded);
        const CRect thumb = ThumbnailImageRect(dlg, 0);
        EXPECT_LT(thumb.Width(), thumb.Height());
        EXPECT_TRUE(QuadrantsMatch(Backing(dlg), thumb.left, thumb.top, thumb.Width(),
                                   thumb.Height(), Turn::Left));

        ClickButton(dlg, IDC_VIEW);
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_image.Width(), 128);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_image.Height(), 192);
        EXPECT_TRUE(EnlargedShows(dlg, Turn::Left));
    });
}

TEST_F(EnlargedTest, TurnInTheEnlargedViewTurnsBothCopies) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 1);
        const CPoint centre = Centre(Peer(dlg).m_rcPicture);
        ClickButton(dlg, IDC_ROTATE_RIGHT);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nRotation, -90);
        EXPECT_EQ(Peer(dlg).m_rcPicture.Width(), 128);
        EXPECT_EQ(Peer(dlg).m_rcPicture.Height(), 192);
        EXPECT_EQ(Centre(Peer(dlg).m_rcPicture), centre);
        EXPECT_TRUE(EnlargedShows(dlg, Turn::Right));
        const CPicture& picture = Peer(dlg).m_pictures[1];
        EXPECT_EQ(picture.m_nRotation, -90);
        EXPECT_TRUE(picture.m_bModified);
        EXPECT_LT(picture.m_image.Width(), picture.m_image.Height());

        ClickButton(dlg, IDC_VIEW);
        const CRect thumb = ThumbnailImageRect(dlg, 1);
        EXPECT_TRUE(QuadrantsMatch(Backing(dlg), thumb.left, thumb.top, thumb.Width(),
                                   thumb.Height(), Turn::Right));
    });
}

namespace {

struct ZoomStep {
    int button;
    double zoom;
    bool repainted;
};

const ZoomStep kZoomSteps[] = {
    {IDC_ZOOM_IN, 1.2, true},
    {IDC_ZOOM_IN, 1.44, true},
    {IDC_ZOOM_IN, 1.728, true},
    {IDC_ZOOM_OUT, 1.44, true},
    {IDC_RESET, 1.0, true},
    {IDC_ZOOM_OUT, 1.0, false}, // not above 1.01
    {IDC_ZOOM_IN, 1.2, true},
    {IDC_ZOOM_OUT, 1.0, true}, // 1.2 x 0.8333333333333334, within rounding of 1.0
    {IDC_ZOOM_OUT, 1.0, false},
};

} // namespace

TEST_F(EnlargedTest, ZoomSequenceAndTheRefusedZoomOut) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        for (const ZoomStep& step : kZoomSteps) {
            SCOPED_TRACE(::testing::Message() << step.button << " to " << step.zoom);
            EXPECT_EQ(Repainted(dlg, step.button), step.repainted);
            EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, step.zoom, 1e-12);
            EXPECT_EQ(Peer(dlg).m_pictures[0].m_dZoom, Peer(dlg).m_viewPicture.m_dZoom);
        }
        EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bModified);
    });
}

TEST_F(EnlargedTest, DragPansTheZoomedPictureWithinItsLimits) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        const CPoint centre = Centre(Peer(dlg).m_rcPicture);

        // At zoom 1.0 a press starts no drag and draws no mark.
        PutProbe(dlg, {centre.x, centre.y - 5}, kProbe);
        TestMouseDown(&dlg, centre);
        EXPECT_FALSE(Peer(dlg).m_bDragging);
        EXPECT_EQ(TestGetPixel(&dlg, centre.x, centre.y - 5), kProbe);
        TestMouseUp(&dlg, centre);

        ClickButton(dlg, IDC_ZOOM_IN);
        ClickButton(dlg, IDC_ZOOM_IN); // 1.44: 276 x 184 shown in 192 x 128, limits 42 and 28

        // The press marks the start with a black cross over a white one.
        TestMouseDown(&dlg, centre);
        EXPECT_TRUE(Peer(dlg).m_bDragging);
        EXPECT_EQ(TestGetPixel(&dlg, centre.x, centre.y - 5), RGB(0, 0, 0));
        EXPECT_EQ(TestGetPixel(&dlg, centre.x + 1, centre.y - 5), RGB(255, 255, 255));
        TestMouseMove(&dlg, {centre.x + 20, centre.y + 10}, true);
        TestMouseUp(&dlg, {centre.x + 20, centre.y + 10});
        dlg.UpdateWindow();
        EXPECT_FALSE(Peer(dlg).m_bDragging);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanX, 20);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanY, 10);
        // The roll picture keeps the pan in pixels of its own (half-size) image.
        EXPECT_EQ(Peer(dlg).m_pictures[0].m_nPanX, 10);
        EXPECT_EQ(Peer(dlg).m_pictures[0].m_nPanY, 5);

        // A long drag stops at the limits.
        Drag(dlg, centre, {centre.x + 200, centre.y + 200});
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanX, 42);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanY, 28);

        // A drag the limits reduce to nothing changes nothing, marks nothing, but repaints.
        Peer(dlg).m_viewPicture.m_bModified = 0;
        Peer(dlg).m_pictures[0].m_bModified = 0;
        PutProbe(dlg, centre, kProbe);
        Drag(dlg, centre, {centre.x + 30, centre.y + 5});
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanX, 42);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanY, 28);
        EXPECT_FALSE(Peer(dlg).m_pictures[0].m_bModified);
        EXPECT_NE(TestGetPixel(&dlg, centre.x, centre.y), kProbe);

        // A press and release on one point leaves the mark and the picture as they were.
        Drag(dlg, centre, centre);
        EXPECT_EQ(TestGetPixel(&dlg, centre.x, centre.y - 5), RGB(0, 0, 0));
        EXPECT_FALSE(Peer(dlg).m_pictures[0].m_bModified);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nPanX, 42);
    });
}

TEST_F(EnlargedTest, ResetKeepsTheTurnAndReloadReturnsToTheSavedState) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        // Reloading an unmodified picture does nothing.
        EXPECT_FALSE(Repainted(dlg, IDC_RELOAD));

        ClickButton(dlg, IDC_ROTATE_LEFT);
        ClickButton(dlg, IDC_ZOOM_IN);
        const CPoint centre = Centre(Peer(dlg).m_rcPicture);
        Drag(dlg, centre, {centre.x + 5, centre.y + 5});
        ASSERT_NE(Peer(dlg).m_viewPicture.m_nPanX, 0);

        ClickButton(dlg, IDC_RESET);
        const CPicture& picture = Peer(dlg).m_pictures[0];
        EXPECT_EQ(picture.m_dZoom, 1.0);
        EXPECT_EQ(picture.m_nPanX, 0);
        EXPECT_EQ(picture.m_nPanY, 0);
        EXPECT_EQ(picture.m_nRotation, 90);
        EXPECT_TRUE(picture.m_bModified);
        EXPECT_TRUE(EnlargedShows(dlg, Turn::Left));

        EXPECT_TRUE(Repainted(dlg, IDC_RELOAD));
        EXPECT_EQ(picture.m_nRotation, 0);
        EXPECT_EQ(picture.m_dZoom, 1.0);
        EXPECT_FALSE(picture.m_bModified);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_image.Width(), 192);
        EXPECT_TRUE(EnlargedShows(dlg, Turn::None));
        // The thumbnail is decoded again too, unturned.
        EXPECT_GT(picture.m_image.Width(), picture.m_image.Height());
    });
}

TEST_F(EnlargedTest, MissingFullResolutionFileShowsTheErrorInTheView) {
    CFixtureDisk disk;
    disk.Roll(1, 2, CFixtureDisk::kLoRes).Picture("Images/Roll1/HiRes/Pic01.jpg", 192, 128, 1);
    Run(disk, [&](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 1);
        const std::string expectedPath = disk.RollPath(1) + "/HiRes/Pic02.jpg";
        EXPECT_FALSE(Peer(dlg).m_viewPicture.m_bLoaded);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_strFile, expectedPath);
        // The message in white on the black view, its top at half the view's height and centred
        // across the view: every lit pixel lies in the box its extent takes there, and the ink
        // reaches that box's edges but for the side bearings of the first and last letters (the
        // last one also takes up to a pixel of rounding, as the folder's name varies).
        const std::string text = "Error loading image: " + expectedPath + ".";
        const CRect& view = Peer(dlg).m_rcView;
        CSize extent;
        {
            CClientDC dc(&dlg);
            dc.SelectObject(&Peer(dlg).m_font);
            extent = dc.GetTextExtent(text);
        }
        ASSERT_LT(extent.cx, view.Width());
        const int boxLeft = view.left + (view.Width() - extent.cx) / 2;
        const int boxTop = (view.bottom - view.top) / 2;
        const CRect box(boxLeft, boxTop, boxLeft + extent.cx, boxTop + extent.cy);
        int lit = 0;
        CRect ink(view.right, view.bottom, view.left, view.top);
        for (int y = view.top; y < view.bottom; ++y) {
            for (int x = view.left; x < view.right; ++x) {
                const Rgb c = PixelAt(dlg, x, y);
                if (c.r > 128 && c.r == c.g && c.g == c.b) {
                    ++lit;
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x + 1);
                    ink.bottom = std::max(ink.bottom, y + 1);
                }
            }
        }
        EXPECT_GT(lit, 50);
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.left, box.left + 2);
        EXPECT_LE(ink.right, box.right);
        EXPECT_GE(ink.right, box.right - 8);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.top, box.top + extent.cy / 3);
        EXPECT_LE(ink.bottom, box.bottom);
        // The rest of the view is black.
        EXPECT_EQ(CountInRow(dlg, box.top - 20, view.left, view.right, {0, 0, 0}), view.Width());
        EXPECT_TRUE(RecordedMessageBoxes().empty());

        // Printing, saving and the clipboard ask with the report flag: a message box.
        EXPECT_FALSE(dlg.PrepareViewPicture(1, FALSE, TRUE));
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text, "Error loading image: " + expectedPath + ".");
        EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::None);
        EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::Ok);
    });
}

TEST_F(EnlargedTest, ResizingTheWindowRescalesThePan) {
    CFixtureDisk disk;
    disk.Roll(1, 1, CFixtureDisk::kLoRes).Picture("Images/Roll1/HiRes/Pic01.jpg", 1600, 1064, 1);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        ClickButton(dlg, IDC_ZOOM_IN);
        ClickButton(dlg, IDC_ZOOM_IN);
        const CPoint centre = Centre(Peer(dlg).m_rcPicture);
        Drag(dlg, centre, {centre.x + 40, centre.y + 20});
        ASSERT_EQ(Peer(dlg).m_viewPicture.m_nPanX, 40);
        const CRect before = Peer(dlg).m_rcPicture;
        const CPoint cornerBefore = QuadrantCornerShown(dlg);
        ASSERT_GT(cornerBefore.x, before.left);
        ASSERT_GT(cornerBefore.y, before.top);

        CRect window;
        dlg.GetWindowRect(&window);
        dlg.SetWindowPos(nullptr, 0, 0, window.Width() * 2 / 3, window.Height() * 2 / 3,
                         SWP_NOZORDER | SWP_NOMOVE);
        dlg.UpdateWindow();
        const CRect after = Peer(dlg).m_rcPicture;
        ASSERT_LT(after.Width(), before.Width());
        // The same point of the picture stays at the same place of its smaller frame: the corner
        // of the quadrants lies at the same fractions of the frame's width and height as before.
        const CPoint cornerAfter = QuadrantCornerShown(dlg);
        const double fx = static_cast<double>(cornerBefore.x - before.left) / before.Width();
        const double fy = static_cast<double>(cornerBefore.y - before.top) / before.Height();
        EXPECT_NEAR(cornerAfter.x, after.left + fx * after.Width(), 2);
        EXPECT_NEAR(cornerAfter.y, after.top + fy * after.Height(), 2);
    });
}
