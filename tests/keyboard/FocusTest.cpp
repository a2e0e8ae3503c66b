// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the keyboard focus on the button bar: Tab walks the shown buttons in the bar's order,
// and the focus is drawn only once the keyboard has moved it.
#include <algorithm>
#include <vector>

#include "catalog/RollInfo.h"
#include "platform/TestSeams.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "support/MainWindowFixture.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerHarness.h"

namespace {

using FocusTest = ViewerTest;

int FocusId() {
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

void Press(CViewerDlg& dlg, UINT vk, bool shift = false) {
    CWnd* focus = CWnd::GetFocus();
    TestKey(focus != nullptr ? focus : &dlg, vk, false, false, shift);
    dlg.UpdateWindow();
}

// The button's face exactly as its bitmap, with nothing drawn over it.
bool ShowsPlain(CViewerDlg& dlg, int id, int bitmap) {
    const ButtonComparison c = CompareButton(dlg.GetDlgItem(id), bitmap);
    return c.nDifferent == 0 && c.bOutsideBlack;
}

bool ShowsFocusCue(CViewerDlg& dlg, int id, int bitmap) {
    return CompareButton(dlg.GetDlgItem(id), bitmap).nDifferent > 0;
}

const std::vector<int> kGridOrder = {
    IDC_VIEW, IDC_PLAY,      IDC_SHOW_HIDE,   IDC_CLIPBOARD, IDC_SAVE,        IDC_PRINT,
    IDC_COPY, IDC_SAVE_DATA, IDC_HELP_BUTTON, IDC_EXIT,      IDC_ROTATE_LEFT, IDC_ROTATE_RIGHT,
};

struct TabCase {
    const char* name;
    int nRolls;
    ViewMode view;
    bool bHelpFile;
    std::vector<int> order;
};

std::vector<TabCase> TabCases() {
    std::vector<int> enlarged = kGridOrder;
    enlarged.insert(enlarged.end(),
                    {IDC_ZOOM_IN, IDC_ZOOM_OUT, IDC_RESET, IDC_RELOAD, IDC_FIRST, IDC_PREVIOUS,
                     IDC_NEXT, IDC_LAST, kRollButtonIds[0], kRollButtonIds[1]});
    std::vector<int> withoutHelp = kGridOrder;
    withoutHelp.erase(std::find(withoutHelp.begin(), withoutHelp.end(), IDC_HELP_BUTTON));
    return {
        // One roll: no roll buttons; the grid has no stepping or zoom buttons.
        {"grid, one roll", 1, ViewMode::Grid, true, kGridOrder},
        {"enlarged, two rolls", 2, ViewMode::Enlarged, true, enlarged},
        // Without a help file the Help button is put away: Tab passes it by.
        {"grid, no help file", 1, ViewMode::Grid, false, withoutHelp},
    };
}

} // namespace

TEST_F(FocusTest, TabWalksTheShownButtonsInTheBarsOrderAndShiftTabWalksBack) {
    for (const TabCase& c : TabCases()) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        for (int roll = 1; roll <= c.nRolls; ++roll) {
            disk.Roll(roll, 2);
        }
        Run(disk, [&c](CViewerDlg& dlg) {
            if (c.view == ViewMode::Enlarged) {
                OpenEnlarged(dlg, 0);
            }
            Peer(dlg).m_bHelpFile = c.bHelpFile;
            dlg.SetViewModeButtons(c.view);
            dlg.GetDlgItem(IDC_VIEW)->SetFocus();
            std::vector<int> forward;
            for (std::size_t i = 0; i < c.order.size(); ++i) {
                Press(dlg, VK_TAB);
                forward.push_back(FocusId());
            }
            std::vector<int> expected(c.order.begin() + 1, c.order.end());
            expected.push_back(c.order.front()); // round the end
            EXPECT_EQ(forward, expected);

            std::vector<int> backward;
            for (std::size_t i = 0; i < c.order.size(); ++i) {
                Press(dlg, VK_TAB, true);
                backward.push_back(FocusId());
            }
            expected.assign(c.order.rbegin(), c.order.rend());
            EXPECT_EQ(backward, expected);
            // Tab only moves the focus: nothing was run.
            EXPECT_EQ(Peer(dlg).m_nViewMode, c.view);
            EXPECT_EQ(Peer(dlg).m_nCurPicture, 0);
        });
    }
}

TEST_F(FocusTest, TheFocusIsDrawnOnlyOnceTheKeyboardHasMovedIt) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        dlg.GetDlgItem(IDC_VIEW)->SetFocus();
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        EXPECT_TRUE(ShowsPlain(dlg, IDC_VIEW, IDB_VIEW));
        // A click moves the focus without showing it.
        ClickButton(dlg, IDC_ROTATE_LEFT);
        ASSERT_EQ(FocusId(), IDC_ROTATE_LEFT);
        EXPECT_TRUE(ShowsPlain(dlg, IDC_ROTATE_LEFT, IDB_ROTATE_LEFT));

        Press(dlg, VK_TAB);
        ASSERT_EQ(FocusId(), IDC_ROTATE_RIGHT);
        EXPECT_TRUE(ShowsFocusCue(dlg, IDC_ROTATE_RIGHT, IDB_ROTATE_RIGHT));
        EXPECT_TRUE(ShowsPlain(dlg, IDC_ROTATE_LEFT, IDB_ROTATE_LEFT));
        // From now on the cue follows the focus, a click's too, and survives a repaint.
        ClickButton(dlg, IDC_ROTATE_LEFT);
        EXPECT_TRUE(ShowsFocusCue(dlg, IDC_ROTATE_LEFT, IDB_ROTATE_LEFT));
        EXPECT_TRUE(ShowsPlain(dlg, IDC_ROTATE_RIGHT, IDB_ROTATE_RIGHT));
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        EXPECT_TRUE(ShowsFocusCue(dlg, IDC_ROTATE_LEFT, IDB_ROTATE_LEFT));
    });
}

TEST_F(FocusTest, AnArrowOnAButtonShowsTheFocusAndStillMovesTheSelection) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        dlg.GetDlgItem(IDC_VIEW)->SetFocus();
        Press(dlg, VK_RIGHT);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
        EXPECT_EQ(FocusId(), IDC_VIEW);
        EXPECT_TRUE(ShowsFocusCue(dlg, IDC_VIEW, IDB_VIEW));
        // Enter still opens the selection, and the button, now Thumbnails, keeps the cue.
        Press(dlg, VK_RETURN);
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        EXPECT_TRUE(ShowsFocusCue(dlg, IDC_VIEW, IDB_THUMBNAILS));
    });
}
