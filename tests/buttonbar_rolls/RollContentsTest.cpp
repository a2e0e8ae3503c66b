// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of what a roll shows: its pictures in name order, their saved states, and rolls that
// cannot show.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/MessageBox.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/MainWindowFixture.h"
#include "support/ViewerDlgPeer.h"

namespace {

using RollContents = MainWindowTest;

} // namespace

// Starts the main window on a fixture disk and checks what a roll holds once it is shown, and that
// a roll which cannot be shown leaves the old one in place. Run opens the window and hands it to
// the lambda, clicks go to the real buttons, and Peer reads the window's inner state. Message
// boxes are recorded instead of answered by hand, so a test can check their text, or that there
// were none. The disk must be laid out before Run, because the window looks for its rolls when it
// starts.
TEST_F(RollContents, ListsLoResInNameOrderWithoutSidePicturesAndFindsTheHiResTwins) {
    CFixtureDisk disk;
    for (const char* name : {"c.jpg", "Splash.JPG", "B.jpg", "LOGO.jpg", "a.jpg"}) {
        disk.Picture(std::string("Images/Roll1/LoRes/") + name, 96, 64);
    }
    disk.Picture("Images/Roll1/HiRes/a.jpg", 192, 128).Roll(2, 1);
    Run(disk, [&](CViewerDlg& dlg) {
        EXPECT_EQ(Peer(dlg).m_nCurRoll, 1);
        EXPECT_EQ(PictureNames(dlg), (std::vector<std::string>{"a.jpg", "B.jpg", "c.jpg"}));
        EXPECT_EQ(dlg.RollPictureCount(), 3);
        EXPECT_EQ(Peer(dlg).m_strRollDir, disk.RollPath(1));
        EXPECT_EQ(Peer(dlg).m_strPictureDir, disk.RollPath(1) + "/LoRes");
        EXPECT_EQ(Peer(dlg).m_strHiResDir, disk.RollPath(1) + "/HiRes");
        EXPECT_EQ(Peer(dlg).m_cellRects.size(), 3u);
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 0);
        for (const CPicture& picture : Peer(dlg).m_pictures) {
            EXPECT_EQ(picture.m_dZoom, 1.0);
            EXPECT_FALSE(picture.m_bModified);
        }
    });
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(RollContents, SavedStatesComeFromTheRollsSection) {
    // The picture that gets this line must come back with zoom 1.5 (from 150), pan 10 and -5, and
    // hidden (from the last 1), as checked below.
    const std::string kLine = "0,0,0,0,0,0,0,0;150;10,-5;1";
    struct Case {
        const char* name;
        bool bRoll; // pictures in Roll3, else in the root itself (the unnamed section)
        // Both texts hold a second line for the same picture, with zoom 300, in a section that
        // does not apply. Reading the wrong section would give zoom 3 and not hidden. In the first
        // text the key is "pic02.JPG" while the file is Pic02.jpg, so keys must match in any
        // letter case.
        std::string ini;
    } cases[] = {
        {"roll section", true,
         "[Roll1]\r\nPic02.jpg=0,0,0,0,0,0,0,0;300;0,0;0\r\n\r\n[Roll3]\r\npic02.JPG=" + kLine +
             "\r\n"},
        {"unnamed section of the root", false,
         "Pic02.jpg=" + kLine + "\r\n\r\n[Roll3]\r\nPic02.jpg=0,0,0,0,0,0,0,0;300;0,0;0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        if (c.bRoll) {
            disk.Roll(3, 3, CFixtureDisk::kLoRes);
        } else {
            // No roll folder is made, so the root's own pictures are shown and their lines are the
            // ones before the first section header.
            for (int k = 1; k <= 3; ++k) {
                disk.Picture("Images/" + CFixtureDisk::PictureName(k), 96, 64, k);
            }
        }
        disk.ImgData(c.ini);
        Run(disk, [&](CViewerDlg& dlg) {
            // The checks below index up to 2, so a wrong count has to stop here.
            ASSERT_EQ(dlg.RollPictureCount(), 3);
            // Index 1 is the second picture in name order, Pic02.jpg, the one with a line.
            const CPicture& restored = Peer(dlg).m_pictures[1];
            EXPECT_DOUBLE_EQ(restored.m_dZoom, 1.5);
            EXPECT_EQ(restored.m_nPanX, 10);
            EXPECT_EQ(restored.m_nPanY, -5);
            EXPECT_TRUE(restored.m_bHidden);
            EXPECT_EQ(restored.m_strSavedState, kLine);
            // Taking over a saved state is not a change by the user, or leaving the roll would ask
            // to save.
            EXPECT_FALSE(restored.m_bModified);
            // The first and third pictures have no line and must keep the defaults.
            for (int i : {0, 2}) {
                EXPECT_EQ(Peer(dlg).m_pictures[i].m_dZoom, 1.0);
                EXPECT_FALSE(Peer(dlg).m_pictures[i].m_bHidden);
            }
        });
    }
}

TEST_F(RollContents, RollWithoutPicturesShows144AndTheOldRollStays) {
    CFixtureDisk disk;
    // The text file gives roll 2 a LoRes folder that exists but lists nothing, so the switch fails
    // for lack of pictures and not for a missing folder.
    disk.Roll(1, 2).File("Images/Roll2/LoRes/readme.txt", "no pictures");
    Run(disk, [&](CViewerDlg& dlg) {
        // Shown enlarged: the failed switch leaves the view as it is, too.
        TestClick(dlg.GetDlgItem(IDC_VIEW), {3, 3});
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        TestClick(dlg.GetDlgItem(IDC_ROLL2), {3, 3});
        // This must stop the test on a wrong count, since box 0 is read next.
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        const MessageBoxCall& box = RecordedMessageBoxes()[0];
        EXPECT_EQ(box.text, "No images found in this directory:\n\n" + disk.RollPath(2));
        EXPECT_EQ(box.icon, MbIcon::Stop);
        EXPECT_EQ(box.buttons, MbButtons::Ok);
        EXPECT_EQ(Peer(dlg).m_nCurRoll, 1);
        EXPECT_EQ(dlg.RollPictureCount(), 2);
        EXPECT_EQ(Peer(dlg).m_strPictureDir, disk.RollPath(1) + "/LoRes");
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        // The button colours are read from what was painted, so pending paints must be done first.
        // Roll 1 keeps the red label and roll 2 must not have gained it.
        dlg.UpdateWindow();
        EXPECT_TRUE(CompareButton(dlg.GetDlgItem(IDC_ROLL1), IDB_ROLL).bRedInk);
        EXPECT_FALSE(CompareButton(dlg.GetDlgItem(IDC_ROLL2), IDB_ROLL).bRedInk);
    });
}

TEST_F(RollContents, VanishedRollFolderShows143AndTheOldRollStays) {
    CFixtureDisk disk;
    disk.Roll(1, 2).Roll(2, 2);
    Run(disk, [&](CViewerDlg& dlg) {
        // The folder goes away after the window has listed its rolls, so the button is still there
        // and leads to a path that no longer exists.
        std::filesystem::remove_all(disk.RollPath(2));
        TestClick(dlg.GetDlgItem(IDC_ROLL2), {3, 3});
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text,
                  "This directory does not exist:\n\n" + disk.RollPath(2));
        EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Stop);
        // The failed switch must leave the roll number, the pictures and the folder of roll 1
        // together; a mix of both rolls would show the wrong files.
        EXPECT_EQ(Peer(dlg).m_nCurRoll, 1);
        EXPECT_EQ(dlg.RollPictureCount(), 2);
        EXPECT_EQ(Peer(dlg).m_strRollDir, disk.RollPath(1));
    });
}
