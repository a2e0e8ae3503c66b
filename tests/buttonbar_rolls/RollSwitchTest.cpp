// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of switching rolls: the save question, the current roll's button, and where the new roll
// opens.
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/MainWindowFixture.h"
#include "support/TempFolder.h"
#include "support/ViewerDlgPeer.h"

namespace {

using RollSwitch = MainWindowTest;

// Clicks roll buttons in the real main window and checks what happens to unsaved changes, to the
// button labels and to the view. A change is made by turning a picture, which marks it modified
// and brings up this question when another roll is chosen. The answers come from
// ScriptMessageBoxes, which is filled before Run starts the window. State is then read through
// Peer, and painted buttons are compared after UpdateWindow.
const std::string kSaveQuestion = "Images have been modified.  Save changes before proceeding? ";

// Judges by the painted button, so call UpdateWindow first after a switch; otherwise the old
// colour may be read.
bool LabelRed(CViewerDlg& dlg, int id) {
    return CompareButton(dlg.GetDlgItem(id), IDB_ROLL).bRedInk;
}

} // namespace

TEST_F(RollSwitch, SaveQuestionCancelKeepsNoDiscardsYesSaves) {
    struct Case {
        const char* name;
        int nAnswer;
        int nRollAfter;
        // Cancel gives 90 because roll 1 was never left, No gives 0 because the turn was dropped,
        // and Yes gives 90 because it is read back from the saved line.
        int nRotationWhenBack; // of picture 0 after switching back to roll 1
    } cases[] = {
        {"Cancel", IDCANCEL, 1, 90},
        {"No", IDNO, 2, 0},
        {"Yes", IDYES, 2, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        // Roll 2 starts with a line that hides Pic03.jpg. It proves that the new roll loads its
        // own states, and that saving roll 1 leaves other sections alone.
        disk.Roll(1, 2).Roll(2, 3).ImgData("[Roll2]\r\nPic03.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n");
        const std::string before = ReadWholeFile(disk.RootPath() + "/ImgData.ini");
        // One answer is enough: switching back to roll 1 must not ask again.
        ScriptMessageBoxes({c.nAnswer});
        Run(disk, [&](CViewerDlg& dlg) {
            TestClick(dlg.GetDlgItem(IDC_ROTATE_LEFT), {3, 3}); // turns the selected thumbnail
            // Without a modified picture there would be no question, and the rest of the case
            // would prove nothing.
            ASSERT_TRUE(Peer(dlg).m_pictures[0].m_bModified);
            ASSERT_EQ(Peer(dlg).m_pictures[0].m_nRotation, 90);
            TestClick(dlg.GetDlgItem(IDC_ROLL2), {3, 3});
            ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
            EXPECT_EQ(RecordedMessageBoxes()[0].text, kSaveQuestion);
            EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Question);
            EXPECT_EQ(Peer(dlg).m_nCurRoll, c.nRollAfter);
            dlg.UpdateWindow();
            EXPECT_EQ(LabelRed(dlg, IDC_ROLL1), c.nRollAfter == 1);
            EXPECT_EQ(LabelRed(dlg, IDC_ROLL2), c.nRollAfter == 2);
            if (c.nRollAfter == 1) {
                // After Cancel the change is still pending, not just the roll unchanged.
                EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bModified);
                EXPECT_EQ(dlg.RollPictureCount(), 2);
            } else {
                // The count tells the rolls apart, as roll 1 has 2 pictures and roll 2 has 3.
                EXPECT_EQ(dlg.RollPictureCount(), 3);
                EXPECT_TRUE(Peer(dlg).m_pictures[2].m_bHidden); // its own saved state
                // Back to roll 1: nothing is modified now, so no question.
                TestClick(dlg.GetDlgItem(IDC_ROLL1), {3, 3});
                EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
                EXPECT_EQ(Peer(dlg).m_nCurRoll, 1);
            }
            EXPECT_EQ(Peer(dlg).m_pictures[0].m_nRotation, c.nRotationWhenBack);
        });
        // Read after Run has returned, so anything written while the window closed is included.
        // After Cancel the turn was still unsaved, and the file must be as it was all the same.
        const std::string after = ReadWholeFile(disk.RootPath() + "/ImgData.ini");
        if (c.nAnswer == IDYES) {
            // Saving adds a section for roll 1, and roll 2's line must still be there word for
            // word.
            EXPECT_NE(after.find("[Roll1]"), std::string::npos);
            EXPECT_NE(after.find("Pic01.jpg="), std::string::npos);
            EXPECT_NE(after.find("Pic03.jpg=0,0,0,0,0,0,0,0;100;0,0;1"), std::string::npos);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(RollSwitch, CurrentRollsButtonDoesNothingNotEvenTheQuestion) {
    CFixtureDisk disk;
    disk.Roll(1, 2).Roll(2, 2);
    Run(disk, [](CViewerDlg& dlg) {
        // The turn comes first, while picture 0 is still selected, so there is a change that a
        // real switch would ask about.
        TestClick(dlg.GetDlgItem(IDC_ROTATE_LEFT), {3, 3});
        // Moves the selection off 0, because reloading the roll would put it back to 0 and show up
        // in the check below.
        Peer(dlg).m_nCurPicture = 1;
        TestClick(dlg.GetDlgItem(IDC_ROLL1), {3, 3});
        EXPECT_TRUE(RecordedMessageBoxes().empty());
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
        EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bModified);
    });
}

TEST_F(RollSwitch, FromTheEnlargedViewToTheNewRollsGridAtItsFirstPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 3).Roll(2, 2);
    Run(disk, [](CViewerDlg& dlg) {
        // Index 2 exists in roll 1 but not in roll 2, which has two pictures. Keeping the old
        // index across the switch would point past the end.
        Peer(dlg).m_nCurPicture = 2;
        TestClick(dlg.GetDlgItem(IDC_VIEW), {3, 3});
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        // Makes sure the button is shown at first, so that its being hidden after the switch means
        // something.
        ASSERT_TRUE(dlg.GetDlgItem(IDC_NEXT)->IsWindowVisible());
        TestClick(dlg.GetDlgItem(IDC_ROLL2), {3, 3});
        EXPECT_TRUE(RecordedMessageBoxes().empty());
        EXPECT_EQ(Peer(dlg).m_nCurRoll, 2);
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 0);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_NEXT)->IsWindowVisible());
        EXPECT_EQ(Tip(dlg, IDC_VIEW), "Enlarge the selected image");
        dlg.UpdateWindow();
        // The view button must be back to its grid picture with no differing pixel, matching the
        // tooltip above.
        EXPECT_EQ(CompareButton(dlg.GetDlgItem(IDC_VIEW), IDB_VIEW).nDifferent, 0);
    });
}

TEST_F(RollSwitch, EnlargedCopyIsDecodedAgainAfterDiscardedChanges) {
    CFixtureDisk disk;
    disk.Roll(1, 2, CFixtureDisk::kLoRes | CFixtureDisk::kHiRes)
        .Roll(2, 2, CFixtureDisk::kLoRes | CFixtureDisk::kHiRes);
    // No is the single answer needed: it drops the turn on leaving roll 1, and the way back finds
    // nothing modified.
    ScriptMessageBoxes({IDNO});
    Run(disk, [](CViewerDlg& dlg) {
        TestClick(dlg.GetDlgItem(IDC_VIEW), {3, 3});
        dlg.UpdateWindow();
        // Kept from before the turn, to compare with the copy shown after coming back.
        const int nWidth = Peer(dlg).m_viewPicture.m_image.Width();
        TestClick(dlg.GetDlgItem(IDC_ROTATE_LEFT), {3, 3}); // turn the enlarged picture
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_viewPicture.m_nRotation, 90);
        TestClick(dlg.GetDlgItem(IDC_ROLL2), {3, 3}); // leave the roll, discarding the turn
        TestClick(dlg.GetDlgItem(IDC_ROLL1), {3, 3});
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 1);
        TestClick(dlg.GetDlgItem(IDC_VIEW), {3, 3});
        dlg.UpdateWindow();
        // The same picture is opened again, so a copy left over from the first visit would still
        // carry the turn of 90.
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_nRotation, 0);
        EXPECT_EQ(Peer(dlg).m_viewPicture.m_image.Width(), nWidth);
    });
}
