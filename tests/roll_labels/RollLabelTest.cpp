// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the roll buttons' number labels as drawn: exact colours, unsmoothed, and squeezed
// narrow enough that two digits stay on the light label of the roll bitmap.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/RollInfo.h"
#include "platform/TestSeams.h"
#include "resources/Bitmaps.h"
#include "resources/Resources.h"
#include "support/MainWindowFixture.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerHarness.h"

namespace {

using RollLabels = MainWindowTest;

constexpr int kRollBitmap = 193;
constexpr int kLightLabel = 0xF; // palette index of the light label the number sits on

struct Ink {
    int nPixels = 0;   // pixels shown in the label colour where the bitmap has another
    int nStray = 0;    // pixels that are neither the bitmap's colour nor the label colour
    int nOffLabel = 0; // label-colour pixels drawn over anything but the light label
    CRect box{99, 99, -1, -1};
};

Ink LabelInk(CWnd* button, COLORREF label) {
    const CBitmapResource* bitmap = FindBitmapResource(kRollBitmap);
    Ink ink;
    if (bitmap == nullptr) {
        ADD_FAILURE() << "no roll bitmap";
        return ink;
    }
    CRect rc;
    button->GetClientRect(&rc);
    for (int y = 0; y < rc.bottom; ++y) {
        for (int x = 0; x < rc.right; ++x) {
            const COLORREF shown = TestGetPixel(button, x, y);
            const int index = BitmapPixelIndex(*bitmap, x, y);
            const CBitmapColor c = kBitmapPalette[index < 0 ? 0 : index];
            if (shown == RGB(c.r, c.g, c.b)) {
                continue;
            }
            if (shown != label) {
                ++ink.nStray;
                continue;
            }
            ++ink.nPixels;
            if (index != kLightLabel) {
                ++ink.nOffLabel;
            }
            ink.box.left = std::min<LONG>(ink.box.left, x);
            ink.box.top = std::min<LONG>(ink.box.top, y);
            ink.box.right = std::max<LONG>(ink.box.right, x + 1);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
        }
    }
    return ink;
}

} // namespace

TEST_F(RollLabels, DrawnInPureColoursOnTheLightLabel) {
    CFixtureDisk disk;
    for (int roll = 1; roll <= 12; ++roll) {
        disk.Roll(roll, 1);
    }
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_nRolls, 12);
        CWnd* seven = dlg.GetDlgItem(kRollButtonIds[6]);
        ClickButton(dlg, kRollButtonIds[6]);
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 7);

        struct Case {
            const char* name;
            CWnd* button;
            COLORREF label;
            int nFirstColumn; // one digit stands further right than two
        } cases[] = {
            {"roll 7, the current one", seven, RGB(200, 0, 0), 14},
            {"roll 12", dlg.GetDlgItem(kRollButtonIds[11]), RGB(0, 0, 0), 11},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Ink ink = LabelInk(c.button, c.label);
            EXPECT_GE(ink.nPixels, 10);
            EXPECT_EQ(ink.nStray, 0) << "blended colours at the glyphs' edges";
            EXPECT_EQ(ink.nOffLabel, 0) << "ink outside the light label";
            EXPECT_GE(ink.box.left, c.nFirstColumn);
            EXPECT_LE(ink.box.left, c.nFirstColumn + 2);
            EXPECT_GE(ink.box.top, 6);
        }
    });
}

TEST_F(RollLabels, LoadErrorTextInTheSameFontIsPureWhite) {
    CFixtureDisk disk;
    // The HiRes folder exists but lacks the second picture, which then fails to load.
    disk.Roll(1, 2, CFixtureDisk::kLoRes).Picture("Images/Roll1/HiRes/Pic01.jpg", 192, 128);
    Run(disk, [](CViewerDlg& dlg) {
        if (Peer(dlg).m_nViewMode == ViewMode::Enlarged) {
            ClickButton(dlg, IDC_VIEW);
        }
        DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[1]));
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        ASSERT_FALSE(Peer(dlg).m_viewPicture.m_bLoaded);
        int white = 0, other = 0;
        const CRect& view = Peer(dlg).m_rcView;
        for (int y = view.top; y < view.bottom; ++y) {
            for (int x = view.left; x < view.right; ++x) {
                const COLORREF c = TestGetPixel(&dlg, x, y);
                white += c == RGB(255, 255, 255);
                other += c != RGB(255, 255, 255) && c != RGB(0, 0, 0);
            }
        }
        EXPECT_GT(white, 50);
        EXPECT_EQ(other, 0) << "grey edges: the text is smoothed";
    });
}

// The labels' font asks for a weight below regular, which the classic desktop's faces do not
// have: the regular face draws them, not a lighter one this system may hold.
TEST_F(RollLabels, AWeightBelowRegularGetsTheRegularFace) {
    CFixtureDisk disk;
    disk.Roll(1, 1).Roll(2, 1);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_LT(Peer(dlg).m_font.GetLogFont().lfWeight, FW_NORMAL);
        CClientDC dc(&dlg);
        dc.SelectObject(&Peer(dlg).m_font);
        TEXTMETRIC tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    });
}
