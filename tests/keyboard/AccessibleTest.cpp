// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of what a screen reader reads of the main window: each button a push button named by its
// tool tip, as the tip changes; its pressed and hidden states; the current roll; the name of the
// picture the picture area shows or has selected.
#include <algorithm>
#include <string>
#include <vector>

#include "catalog/RollInfo.h"
#include "platform/MessageLoop.h"
#include "platform/TestSeams.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "support/MainWindowFixture.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerHarness.h"

namespace {

using AccessibleTest = MainWindowTest;

// Takes the first node of the control's own tree. Without a tree it returns a default node, so a
// test fails on its expectations and not on an empty vector.
AccessibleNode NodeOf(CViewerDlg& dlg, int id) {
    const std::vector<AccessibleNode> tree = TestAccessibleTree(dlg.GetDlgItem(id));
    return tree.empty() ? AccessibleNode{} : tree.front();
}

// The name of the picture area, the window's one graphic; "(none)" without one.
std::string AreaName(CViewerDlg& dlg) {
    // Searches the tree of the whole window and returns the first graphic it meets.
    for (const AccessibleNode& node : TestAccessibleTree(&dlg)) {
        if (node.role == "graphic") {
            return node.name;
        }
    }
    return "(none)";
}

// Every button of the bar, the roll buttons included.
std::vector<int> AllButtons() {
    // The list does not depend on the view or on the number of rolls. It includes buttons that are
    // hidden at the moment, so callers have to ask for visibility themselves.
    std::vector<int> ids = {IDC_VIEW,        IDC_PLAY,     IDC_SHOW_HIDE,   IDC_CLIPBOARD,
                            IDC_SAVE,        IDC_PRINT,    IDC_COPY,        IDC_SAVE_DATA,
                            IDC_HELP_BUTTON, IDC_EXIT,     IDC_ROTATE_LEFT, IDC_ROTATE_RIGHT,
                            IDC_ZOOM_IN,     IDC_ZOOM_OUT, IDC_RESET,       IDC_RELOAD,
                            IDC_FIRST,       IDC_PREVIOUS, IDC_NEXT,        IDC_LAST};
    ids.insert(ids.end(), kRollButtonIds.begin(), kRollButtonIds.end());
    return ids;
}

} // namespace

TEST_F(AccessibleTest, EveryShownButtonIsAPushButtonNamedByItsTipAsTheTipChanges) {
    CFixtureDisk disk;
    // Two rolls are needed for roll buttons to be shown, so that their names are checked as well.
    disk.Roll(1, 3).Roll(2, 2);
    Run(disk, [](CViewerDlg& dlg) {
        auto check = [&dlg](const char* where) {
            SCOPED_TRACE(where);
            for (int id : AllButtons()) {
                SCOPED_TRACE(id);
                const AccessibleNode node = NodeOf(dlg, id);
                EXPECT_EQ(node.role, "push button");
                const bool shown = dlg.GetDlgItem(id)->IsWindowVisible() != FALSE;
                // A hidden button still answers when asked directly, but its node is marked both
                // invisible and disabled.
                EXPECT_EQ(node.invisible, !shown);
                EXPECT_EQ(node.disabled, !shown);
                if (shown) {
                    // Checked apart from the comparison below, which would also hold if name and
                    // tip were both empty.
                    EXPECT_FALSE(node.name.empty());
                    EXPECT_EQ(node.name, Tip(dlg, id));
                }
            }
        };
        check("grid");
        EXPECT_EQ(NodeOf(dlg, IDC_VIEW).name, "Enlarge the selected image");
        // The click changes the button's tip, and the name has to follow without the window being
        // built anew.
        ClickButton(dlg, IDC_SHOW_HIDE);
        EXPECT_EQ(NodeOf(dlg, IDC_SHOW_HIDE).name,
                  "Show the selected image when running the slide show");
        OpenEnlarged(dlg, 1);
        check("enlarged");
        // This is the same button as before: its command and its tip change with the view.
        EXPECT_EQ(NodeOf(dlg, IDC_VIEW).name, "View thumbnails");
        EXPECT_EQ(NodeOf(dlg, IDC_SAVE_DATA).name,
                  "Save modified image data for the current image");
    });
}

TEST_F(AccessibleTest, TheWindowListsItsShownButtonsOnlyAndNoHelpWithoutAHelpFile) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        for (const bool bHelpFile : {true, false}) {
            SCOPED_TRACE(bHelpFile ? "a help file" : "no help file");
            Peer(dlg).m_bHelpFile = bHelpFile;
            // Changing the flag alone does not alter the bar; this call shows or hides the buttons
            // again according to it.
            dlg.SetViewModeButtons(ViewMode::Grid);
            std::vector<std::string> read, shown;
            for (const AccessibleNode& node : TestAccessibleTree(&dlg)) {
                // Read from the window, the tree leaves hidden buttons out altogether, whereas
                // NodeOf still returns a node for one.
                EXPECT_FALSE(node.invisible) << node.name;
                if (node.role == "push button") {
                    read.push_back(node.name);
                }
            }
            for (int id : AllButtons()) {
                if (dlg.GetDlgItem(id)->IsWindowVisible()) {
                    shown.push_back(Tip(dlg, id));
                }
            }
            // Both lists are sorted because only their contents are compared, not the order in
            // which the window lists its buttons.
            std::sort(read.begin(), read.end());
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(read, shown);
            EXPECT_EQ(std::count(read.begin(), read.end(), Tip(dlg, IDC_HELP_BUTTON)),
                      bHelpFile ? 1 : 0);
        }
    });
}

TEST_F(AccessibleTest, RollButtonsSayTheirRollAndWhichOneIsCurrent) {
    CFixtureDisk disk;
    disk.Roll(1, 2).Roll(2, 2);
    Run(disk, [](CViewerDlg& dlg) {
        const int first = kRollButtonIds[0], second = kRollButtonIds[1];
        EXPECT_EQ(NodeOf(dlg, first).name, "View images from Roll 1");
        EXPECT_EQ(NodeOf(dlg, second).name, "View images from Roll 2");
        // Roll 1 is the current one at the start. Both roll buttons are checkable, but only one is
        // checked.
        EXPECT_TRUE(NodeOf(dlg, first).checkable && NodeOf(dlg, first).checked);
        EXPECT_TRUE(NodeOf(dlg, second).checkable && !NodeOf(dlg, second).checked);
        // Command buttons are not one of a group.
        EXPECT_FALSE(NodeOf(dlg, IDC_VIEW).checkable);

        ClickButton(dlg, second);
        // Rolls count from 1 and the button ids from 0, so the second button stands for roll 2. If
        // the click had not changed the roll, the checks below would mean nothing.
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 2);
        EXPECT_FALSE(NodeOf(dlg, first).checked);
        EXPECT_TRUE(NodeOf(dlg, second).checked);
    });
}

TEST_F(AccessibleTest, ThePictureAreaIsNamedByTheSelectedOrEnlargedPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 4);
    Run(disk, [](CViewerDlg& dlg) {
        const std::vector<std::string> names = PictureNames(dlg);
        // The indices up to 3 used below need four names; the assertion leaves the lambda if there
        // are fewer.
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(AreaName(dlg), names[0]);
        CWnd* view = dlg.GetDlgItem(IDC_VIEW);
        // The key goes to the View button, yet it moves the selection in the picture area, from
        // names[0] to names[1].
        TestKey(view, VK_RIGHT);
        EXPECT_EQ(AreaName(dlg), names[1]);
        ClickAt(dlg, Centre(Peer(dlg).m_cellRects[3]));
        EXPECT_EQ(AreaName(dlg), names[3]);

        OpenEnlarged(dlg, 2);
        EXPECT_EQ(AreaName(dlg), names[2]);
        // Stepping back from index 2 enlarges picture 1, and the area's name follows in this view
        // as well.
        ClickButton(dlg, IDC_PREVIOUS);
        EXPECT_EQ(AreaName(dlg), names[1]);
    });
}

TEST_F(AccessibleTest, AButtonIsPressedWhileHeldAndAnAssistivePressClicksIt) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        CWnd* view = dlg.GetDlgItem(IDC_VIEW);
        TestMouseDown(view, {5, 5});
        // The state is read between button down and button up, the only time the button counts as
        // pressed here.
        EXPECT_TRUE(NodeOf(dlg, IDC_VIEW).pressed);
        TestMouseUp(view, {5, 5});
        EXPECT_FALSE(NodeOf(dlg, IDC_VIEW).pressed);
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);

        // The press reaches the window as a click does, after the reader has its answer.
        dlg.GetDlgItem(IDC_EXIT)->SetFocus();
        ASSERT_TRUE(TestAccessiblePress(view));
        // The press is only queued until the messages are pumped, so the view must not be checked
        // before this.
        PumpMessages(&dlg, {});
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
        EXPECT_EQ(CWnd::GetFocus(), view);
        // A hidden button cannot be pressed.
        ASSERT_TRUE(TestAccessiblePress(dlg.GetDlgItem(IDC_NEXT)));
        PumpMessages(&dlg, {});
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 0);
    });
}
