// SPDX-License-Identifier: GPL-3.0-or-later
// A roll that holds picture bombs among its photographs, as a user opens it: the grid shows the
// photographs, refuses the bombs quickly and stays within its memory, and the enlarged view does
// not decode a failed picture again at every repaint.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/TestSeams.h"
#include "support/HostileJpeg.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

class HostileRoll : public ViewerTestBase {};

JpegRecipe Bomb(int size, bool progressive, bool arithmetic) {
    JpegRecipe r;
    r.progressive = progressive;
    r.arithmetic = arithmetic;
    r.declaredWidth = size;
    r.declaredHeight = size;
    return r;
}

std::int64_t PeakResidentMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

PixelSampler Window(CViewerDlg& dlg) {
    return [&dlg](int x, int y) {
        const COLORREF c = TestGetPixel(&dlg, x, y);
        return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
}

TEST_F(HostileRoll, GridShowsThePhotographsAndRefusesTheBombsWithinItsMemory) {
    // Pictures 1 to 3 are photographs; 4 to 13 a few hundred bytes each that declare up to
    // 65500 x 65500 pixels (the last one within the budget, its data ending at once).
    const JpegRecipe bombs[] = {
        Bomb(65500, false, false), Bomb(65500, false, false), Bomb(20000, false, false),
        Bomb(30000, false, false), Bomb(20000, true, false),  Bomb(65500, true, false),
        Bomb(26000, true, true),   Bomb(65500, true, true),   Bomb(40000, false, true),
        Bomb(9000, false, false),
    };
    CFixtureDisk disk;
    disk.Roll(1, 3, CFixtureDisk::kLoRes);
    int k = 4;
    for (const JpegRecipe& bomb : bombs) {
        disk.File("Images/Roll1/LoRes/" + CFixtureDisk::PictureName(k++), MakeJpeg(bomb));
    }
    RunViewer(disk, [](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_cellRects.size(), 13u);
        EXPECT_TRUE(Peer(dlg).m_bAllLoaded);
        for (int i = 0; i < 13; ++i) {
            SCOPED_TRACE(i);
            const CPicture& picture = Peer(dlg).m_pictures[static_cast<std::size_t>(i)];
            const bool photograph = i < 3 || i == 12;
            EXPECT_EQ(picture.m_bLoaded, photograph);
            EXPECT_EQ(picture.m_bLoadFailed, !photograph);
        }
        for (int i = 0; i < 3; ++i) {
            const CRect box = Peer(dlg).m_cellRects[static_cast<std::size_t>(i)];
            const CImageBuffer& image = Peer(dlg).m_pictures[static_cast<std::size_t>(i)].m_image;
            CRect fitted = CPicture::AspectFit(box, SIZE{image.Width(), image.Height()});
            fitted.OffsetRect((box.Width() - fitted.Width()) / 2,
                              (box.Height() - fitted.Height()) / 2);
            EXPECT_TRUE(QuadrantsMatch(Window(dlg), fitted.left, fitted.top, fitted.Width(),
                                       fitted.Height()))
                << i;
        }
    });
    EXPECT_LT(PeakResidentMegabytes(), 800);
}

TEST_F(HostileRoll, EnlargedViewRemembersAFailedPictureUntilReloaded) {
    CFixtureDisk disk;
    disk.Roll(1, 1, CFixtureDisk::kLoRes)
        .File("Images/Roll1/LoRes/Pic02.jpg", MakeJpeg(Bomb(26000, false, false)));
    RunViewer(disk, [&disk](CViewerDlg& dlg) {
        Peer(dlg).m_nCurPicture = 1;
        dlg.OnView();
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoadFailed);
        EXPECT_FALSE(Peer(dlg).m_viewPicture.m_image.HasPixels());

        // The file becomes a good picture: repaints do not look at it again...
        disk.Picture("Images/Roll1/LoRes/Pic02.jpg", 96, 64, 2);
        for (int repaint = 0; repaint < 3; ++repaint) {
            dlg.InvalidateRect(&Peer(dlg).m_rcView, FALSE);
            dlg.UpdateWindow();
        }
        EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoadFailed);
        EXPECT_FALSE(Peer(dlg).m_viewPicture.m_image.HasPixels());
        // ...a forced preparation, as a reload makes, does.
        EXPECT_TRUE(dlg.PrepareViewPicture(1, TRUE, FALSE));
        EXPECT_TRUE(Peer(dlg).m_viewPicture.m_image.HasPixels());
    });
}

} // namespace
