// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse and keyboard on the main window's buttons (double click, held Space) and the pan's start
// mark, through real input on the real main window.
#include "support/ViewerHarness.h"

#include <functional>

#include "platform/Gdi.h"
#include "platform/TestSeams.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "support/ViewerDlgPeer.h"

namespace {

using ButtonInput = ViewerTest;

constexpr COLORREF kProbe = RGB(1, 2, 3);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

} // namespace

TEST_F(ButtonInput, ADoubleClickOnAButtonRunsItsCommandOnce) {
    struct Case {
        const char* name;
        int id;
        std::function<void(CViewerDlg&)> expect;
    };
    const Case cases[] = {
        {"Next moves one picture", IDC_NEXT,
         [](CViewerDlg& dlg) {
             EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
             EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
         }},
        {"View returns to the grid and stays there", IDC_VIEW,
         [](CViewerDlg& dlg) { EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid); }},
        {"R-L turns a quarter", IDC_ROTATE_LEFT,
         [](CViewerDlg& dlg) { EXPECT_EQ(Peer(dlg).m_pictures[0].m_nRotation, 90); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, 4);
        Run(disk, [&c](CViewerDlg& dlg) {
            OpenEnlarged(dlg, 0);
            TestDoubleClick(dlg.GetDlgItem(c.id), {5, 5});
            dlg.UpdateWindow();
            c.expect(dlg);
            // A single click afterwards still clicks, once.
            TestClick(dlg.GetDlgItem(IDC_ROTATE_RIGHT), {5, 5});
            dlg.UpdateWindow();
            EXPECT_EQ(
                Peer(dlg).m_pictures[static_cast<std::size_t>(Peer(dlg).m_nCurPicture)].m_nRotation,
                c.id == IDC_ROTATE_LEFT ? 0 : -90);
        });
    }
}

TEST_F(ButtonInput, SpaceClicksTheFocusedButtonOnceOnRelease) {
    CFixtureDisk disk;
    disk.Roll(1, 8);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        CWnd* next = dlg.GetDlgItem(IDC_NEXT);
        // A tap, then a key held through five repeats: one picture each.
        for (int presses : {1, 6}) {
            SCOPED_TRACE(presses);
            const int before = Peer(dlg).m_nCurPicture;
            TestKeyHeld(next, VK_SPACE, presses);
            dlg.UpdateWindow();
            EXPECT_EQ(Peer(dlg).m_nCurPicture, before + 1);
        }
    });
}

TEST_F(ButtonInput, TheDragMarksWhiteLinesEndWithTheBlackOnes) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    Run(disk, [](CViewerDlg& dlg) {
        OpenEnlarged(dlg, 0);
        ClickButton(dlg, IDC_ZOOM_IN);
        const CPoint c = Centre(Peer(dlg).m_rcPicture);
        struct Pixel {
            int dx, dy;
            COLORREF color; // kProbe: left as it was
        };
        // The arms end at 9 pixels out, the white 3 wide and square across the whole span, the
        // black 1 wide without its end point.
        const Pixel pixels[] = {
            {0, -9, kBlack},  {0, 9, kWhite},    {-1, -9, kWhite}, {1, -9, kWhite},
            {-1, 9, kWhite},  {1, 9, kWhite},    {0, 8, kBlack},   {0, -10, kProbe},
            {0, 10, kProbe},  {-1, -10, kProbe}, {1, 10, kProbe},  {-2, -9, kProbe},
            {2, 9, kProbe},   {-9, 0, kBlack},   {9, 0, kWhite},   {-9, -1, kWhite},
            {9, 1, kWhite},   {-10, 0, kProbe},  {10, 0, kProbe},  {9, 2, kProbe},
            {-9, -2, kProbe},
        };
        for (const Pixel& p : pixels) {
            PutProbe(dlg, {c.x + p.dx, c.y + p.dy}, kProbe);
        }
        TestMouseDown(&dlg, c);
        ASSERT_TRUE(Peer(dlg).m_bDragging);
        for (const Pixel& p : pixels) {
            EXPECT_EQ(TestGetPixel(&dlg, c.x + p.dx, c.y + p.dy), p.color)
                << "at (" << p.dx << ", " << p.dy << ")";
        }
        TestMouseUp(&dlg, c);
    });
}
