// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the thumbnail grid: its geometry, drawing and selection, and the first grid's
// decoding loop.
#include "support/ViewerHarness.h"

#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/ViewerDlgPeer.h"

#include <functional>

namespace {

using GridTest = ViewerTest;

struct GridCase {
    const char* name;
    int pictures;
    int width, height;
    BOOL margins;
    std::size_t count;
    CRect first, last; // relative to the area's corner
};

const GridCase kGridCases[] = {
    // Cells of 133 to 109 give at most 35 places; 108 gives 8 x 5 boxes of 81, gap 27.
    {"36 in 900x600", 36, 900, 600, TRUE, 36, {31, 43, 112, 124}, {355, 475, 436, 556}},
    // The whole 6 x 4 grid of 133-pixel cells is centred, not the single box.
    {"1 in 900x600", 1, 900, 600, TRUE, 1, {68, 51, 167, 150}, {68, 51, 167, 150}},
    // Without margins (index print): cells of 112, boxes of 7/8.
    {"36 without margins", 36, 900, 600, FALSE, 36, {9, 27, 107, 125}, {345, 475, 443, 573}},
    {"too small for any cell", 5, 2, 2, TRUE, 0, {}, {}},
    {"no height", 5, 900, 0, TRUE, 0, {}, {}},
};

} // namespace

TEST_F(GridTest, GeometryOfTheGrid) {
    CFixtureDisk disk;
    disk.Roll(1, 1, CFixtureDisk::kLoRes);
    Run(disk, [](CViewerDlg& dlg) {
        const int picturesShown = Peer(dlg).m_nPictures;
        for (const GridCase& c : kGridCases) {
            SCOPED_TRACE(c.name);
            const CRect area(10, 20, 10 + c.width, 20 + c.height);
            std::vector<CRect> cells(3, CRect(1, 1, 2, 2)); // an old layout
            const int nominal = 100;
            Peer(dlg).m_nPictures = c.pictures;
            dlg.ComputeThumbnailGrid(area, cells, &nominal, c.margins);
            ASSERT_EQ(cells.size(), c.count);
            if (c.count > 0) {
                CRect first = c.first, last = c.last;
                first.OffsetRect(10, 20);
                last.OffsetRect(10, 20);
                EXPECT_EQ(cells.front(), first);
                EXPECT_EQ(cells.back(), last);
            }
        }
        Peer(dlg).m_nPictures = picturesShown;
    });
}

TEST_F(GridTest, EveryThumbnailIsDrawnInItsBox) {
    CFixtureDisk disk;
    disk.Roll(1, 36, CFixtureDisk::kLoRes);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_cellRects.size(), 36u);
        EXPECT_TRUE(Peer(dlg).m_bAllLoaded);
        for (int i = 0; i < 36; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Peer(dlg).m_pictures[static_cast<std::size_t>(i)].m_bLoaded);
            const CRect image = ThumbnailImageRect(dlg, i);
            EXPECT_TRUE(
                QuadrantsMatch(Backing(dlg), image.left, image.top, image.Width(), image.Height()));
            // Thumbnails are decoded at 1/8: the marker keeps its colour only roughly.
            EXPECT_EQ(
                MarkerAt(Backing(dlg), image.left, image.top, image.Width(), image.Height(), 30),
                (i % 12) + 1);
        }
    });
}

namespace {

struct ColorCase {
    int depth;
    Rgb selected, unselected, frame;
};

const ColorCase kColorCases[] = {
    {32, {200, 0, 0}, {235, 235, 235}, {242, 242, 242}},
    {8, {255, 0, 0}, {255, 255, 255}, {255, 255, 255}},
};

constexpr Rgb kOutlineRgb{55, 55, 55};

// A point of box i's backing above its (landscape) picture.
CPoint BackingPoint(CViewerDlg& dlg, int i) {
    const CRect box = Peer(dlg).m_cellRects[static_cast<std::size_t>(i)];
    return {(box.left + box.right) / 2, box.top + 1};
}

} // namespace

TEST_F(GridTest, SelectionAndHiddenPicturesInBothDisplayModes) {
    for (const ColorCase& c : kColorCases) {
        SCOPED_TRACE(c.depth);
        ForceDisplayDepth(c.depth);
        CFixtureDisk disk;
        disk.Roll(1, 3, CFixtureDisk::kLoRes | CFixtureDisk::kHiRes);
        Run(disk, [&](CViewerDlg& dlg) {
            ASSERT_EQ(Peer(dlg).m_bTrueColorDisplay != FALSE, c.depth > 8);
            ASSERT_EQ(Peer(dlg).m_cellRects.size(), 3u);
            Peer(dlg).m_pictures[2].m_bHidden = 1;
            dlg.Invalidate(TRUE);
            dlg.UpdateWindow();
            auto at = [&](CPoint p) { return PixelAt(dlg, p.x, p.y); };
            EXPECT_EQ(at(BackingPoint(dlg, 0)), c.selected);
            EXPECT_EQ(at(BackingPoint(dlg, 1)), c.unselected);

            // A click selects another thumbnail and redraws just the two.
            ClickAt(dlg, Centre(Peer(dlg).m_cellRects[1]));
            EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
            EXPECT_EQ(at(BackingPoint(dlg, 0)), c.unselected);
            EXPECT_EQ(at(BackingPoint(dlg, 1)), c.selected);

            // The hidden picture's backing is hatched in the outline colour over its colour.
            const CRect box = Peer(dlg).m_cellRects[2];
            const int y = box.top + 2;
            EXPECT_GT(CountInRow(dlg, y, box.left, box.right, kOutlineRgb), 3);
            EXPECT_GT(CountInRow(dlg, y, box.left, box.right, c.unselected), 3);
            const CRect visible = Peer(dlg).m_cellRects[1];
            EXPECT_EQ(CountInRow(dlg, y, visible.left + 2, visible.right - 2, kOutlineRgb), 0);

            // The enlarged view frames the picture; the hidden one with a hatched frame.
            DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[1]));
            ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
            const CRect pic = Peer(dlg).m_rcPicture;
            EXPECT_EQ(PixelAt(dlg, pic.left - 4, Centre(pic).y), c.frame);
            EXPECT_EQ(PixelAt(dlg, Centre(pic).x, pic.top - 4), c.frame);
            ClickButton(dlg, IDC_NEXT);
            ASSERT_EQ(Peer(dlg).m_nCurPicture, 2);
            const int bandY = Peer(dlg).m_rcPicture.top - 4;
            EXPECT_GT(CountInRow(dlg, bandY, Peer(dlg).m_rcPicture.left,
                                 Peer(dlg).m_rcPicture.right, kOutlineRgb),
                      3);
            EXPECT_GT(CountInRow(dlg, bandY, Peer(dlg).m_rcPicture.left,
                                 Peer(dlg).m_rcPicture.right, c.frame),
                      3);
        });
    }
}

// Handlers run between two thumbnails of the first grid. Each case posts a click as input not
// yet read, then paints a grid whose thumbnails are still to be decoded.
TEST_F(GridTest, RollSwitchDuringTheFirstGridStopsTheLoopOnTheOldRoll) {
    CFixtureDisk disk;
    disk.Roll(1, 6, CFixtureDisk::kLoRes).Roll(2, 2, CFixtureDisk::kLoRes);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1)); // fresh pictures, none decoded
        Peer(dlg).m_bAllLoaded = FALSE;
        TestPostClick(dlg.GetDlgItem(IDC_ROLL2), {5, 5});
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 2);
        ASSERT_EQ(Peer(dlg).m_pictures.size(), 2u);
        EXPECT_FALSE(Peer(dlg).m_bAllLoaded);
        // The new roll is drawn by the paint its load queued, still dispatching input.
        dlg.UpdateWindow();
        EXPECT_TRUE(Peer(dlg).m_bAllLoaded);
        for (const CPicture& p : Peer(dlg).m_pictures) {
            EXPECT_TRUE(p.m_bLoaded);
        }
        EXPECT_NE(Peer(dlg).m_pictures[1].m_strFile.find("Roll2"), std::string::npos);
    });
}

// The Exit button or Escape pressed while the first grid fills ends the program once the
// thumbnail being drawn is done.
TEST_F(GridTest, ExitDuringTheFirstGridWaitsForTheThumbnailBeingDrawn) {
    const std::function<void(CViewerDlg&)> presses[] = {
        [](CViewerDlg& dlg) {
            TestPostClick(dlg.GetDlgItem(IDC_EXIT), {5, 5});
        },
        [](CViewerDlg& dlg) { TestPostKey(&dlg, VK_ESCAPE); },
    };
    for (const auto& press : presses) {
        CFixtureDisk disk;
        disk.Roll(1, 5, CFixtureDisk::kLoRes);
        CCurrentDirectory here(disk.Path());
        CViewerDlg dlg;
        int decoded = -1;
        PostTestAction([&] {
            dlg.UpdateWindow();
            ASSERT_TRUE(dlg.LoadRoll(1));
            Peer(dlg).m_bAllLoaded = FALSE;
            press(dlg);
            dlg.UpdateWindow();
            decoded = 0;
            for (const CPicture& p : Peer(dlg).m_pictures) {
                decoded += p.m_bLoaded ? 1 : 0;
            }
            if (dlg.IsWindowVisible()) {
                ADD_FAILURE() << "the exit was not served at the end of the first thumbnail";
                dlg.EndDialog(IDOK); // instead of waiting for ever
            }
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(decoded, 1);
        EXPECT_TRUE(Peer(dlg).m_bExitPending);
    }
}

TEST_F(GridTest, ViewSwitchDuringTheFirstGridDecodesTheRestAfterTheEnlargedPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 5);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1));
        Peer(dlg).m_bAllLoaded = FALSE;
        TestPostClick(dlg.GetDlgItem(IDC_VIEW), {5, 5});
        dlg.UpdateWindow();
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        EXPECT_FALSE(Peer(dlg).m_pictures[1].m_bLoaded);
        // The enlarged view, then background decoding, which yields to input waiting.
        TestPostClick(&dlg, {Peer(dlg).m_rcView.left + 2, Peer(dlg).m_rcView.top + 2});
        dlg.UpdateWindow();
        EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoaded);
        EXPECT_FALSE(Peer(dlg).m_pictures[1].m_bLoaded);
        EXPECT_FALSE(Peer(dlg).m_bAllLoaded);
        PumpMessages(&dlg, {}); // the click is read; the next drawing decodes the rest
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        EXPECT_TRUE(Peer(dlg).m_bAllLoaded);
        for (const CPicture& p : Peer(dlg).m_pictures) {
            EXPECT_TRUE(p.m_bLoaded);
        }
    });
}

// An exit asked for while the first grid fills, then turned down at the save prompt, does not
// come back with every later painting of the grid.
TEST_F(GridTest, AnExitTurnedDownAtTheSavePromptIsNotAskedAgainByLaterPaintings) {
    CFixtureDisk disk;
    disk.Roll(1, 3, CFixtureDisk::kLoRes);
    Run(disk, [](CViewerDlg& dlg) {
        ClickButton(dlg, IDC_ROTATE_LEFT); // something to save
        ScriptMessageBoxes({IDCANCEL});
        Peer(dlg).m_bAllLoaded = FALSE;
        TestPostClick(dlg.GetDlgItem(IDC_EXIT), {5, 5});
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text, "Save all image changes?");
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_FALSE(Peer(dlg).m_bAllLoaded);

        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_TRUE(Peer(dlg).m_bAllLoaded);
    });
}

// The first grid's loop stops as soon as a handler run inside it has painted the grid anew or
// ended the window, leaving the rest to the newer painting (or to nobody).
TEST_F(GridTest, TheFirstGridStopsForANewerPaintingOrTheEndOfTheWindow) {
    CFixtureDisk disk;
    disk.Roll(1, 4, CFixtureDisk::kLoRes);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_TRUE(dlg.LoadRoll(1));            // fresh pictures, none decoded
        Peer(dlg).m_pictures[0].SetRotation(90); // something to save
        ScriptMessageBoxes({IDCANCEL});
        // To the enlarged view and back (the grid is invalid again), a paint, and an exit: the
        // paint draws the grid anew inside the first painting, serves the exit and is turned down
        // at the save prompt. The older painting must not then go on decoding the grid.
        Peer(dlg).m_bAllLoaded = FALSE;
        TestPostClick(dlg.GetDlgItem(IDC_VIEW), {5, 5});
        TestPostClick(dlg.GetDlgItem(IDC_VIEW), {5, 5});
        dlg.PostMessage(WM_PAINT);
        TestPostClick(dlg.GetDlgItem(IDC_EXIT), {5, 5});
        dlg.UpdateWindow();
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_FALSE(Peer(dlg).m_bAllLoaded);
        EXPECT_FALSE(Peer(dlg).m_pictures[3].m_bLoaded);

        // A second exit while the grid fills ends the window at once (answered No): the loop
        // stops there and asks nothing more.
        ASSERT_TRUE(dlg.LoadRoll(1));
        Peer(dlg).m_pictures[0].SetRotation(90);
        ScriptMessageBoxes({IDNO, IDNO});
        Peer(dlg).m_bExitPending = FALSE;
        Peer(dlg).m_bExitServed = FALSE;
        Peer(dlg).m_bAllLoaded = FALSE;
        TestPostClick(dlg.GetDlgItem(IDC_EXIT), {5, 5});
        TestPostClick(dlg.GetDlgItem(IDC_EXIT), {5, 5});
        dlg.UpdateWindow();
        EXPECT_FALSE(dlg.IsWindowVisible());
        EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_FALSE(Peer(dlg).m_pictures[3].m_bLoaded);
    });
}

TEST_F(GridTest, ThumbnailThatCannotBeDecodedShowsItsBackingOnly) {
    CFixtureDisk disk;
    disk.Roll(1, 1, CFixtureDisk::kLoRes).File("Images/Roll1/LoRes/Pic02.jpg", "not a picture");
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_cellRects.size(), 2u);
        EXPECT_FALSE(Peer(dlg).m_pictures[1].m_bLoaded);
        const CRect box = Peer(dlg).m_cellRects[1];
        EXPECT_EQ(PixelAt(dlg, box.left + 3, box.top + 3), (Rgb{235, 235, 235}));
        EXPECT_EQ(PixelAt(dlg, Centre(box).x + 5, Centre(box).y + 5), (Rgb{235, 235, 235}));
        // Nothing of it lands outside its box (an empty fit once did, near the window's corner).
        const CPoint corner(box.Width() / 2, box.Height() / 2);
        EXPECT_NE(PixelAt(dlg, corner.x, corner.y), (Rgb{55, 55, 55}));
    });
}
