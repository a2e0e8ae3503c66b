// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of saving the pictures' states from the main window and loading them back.
#include <gtest/gtest.h>

#include "app/ViewerDlg.h"
#include "platform/LocalData.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFileIo.h"
#include "platform/System.h"
#include "resources/Strings.h"
#include "support/ExifBlock.h"
#include "support/FixtureDisk.h"
#include "support/ViewerDlgPeer.h"
#include "util/PathUtil.h"

namespace {

constexpr const char* kData = "[Roll1]\r\n"
                              "Pic01.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
                              "pic02.JPG=0,0,0,0,0,0,90,0;100;0,0;0\r\n"
                              "[Roll2]\r\n"
                              "Pic01.jpg=0,0,0,0,0,0,-90,0;120;3,4;1\r\n";

// A main window (never shown) with roll `roll` of a fixture disk listed and its saved states
// applied, as the roll loading leaves it.
class SaveStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLocalDataFolderForTest(m_disk / "local");
        SetInstantSleep(true);
        m_disk.Roll(1, 3).Roll(2, 1);
    }
    void TearDown() override {
        SetWriteRefusalHook({});
        StopScriptingMessageBoxes();
        SetInstantSleep(false);
        SetLocalDataFolderForTest({});
    }
    void OpenRoll(int roll) { OpenRoll(roll, m_dlg); }
    void OpenRoll(int roll, CViewerDlg& dlg) {
        Peer(dlg).m_strRoot = m_disk.RootPath();
        Peer(dlg).m_dataFile.Locate(Peer(dlg).m_strRoot);
        Peer(dlg).m_nCurRoll = roll;
        ASSERT_TRUE(dlg.ListPictures(m_disk.RollPath(roll) + "/LoRes"));
        // The application's own restore; false without a data file or section, which leaves the
        // pictures their new-picture states.
        dlg.RestorePictureStates();
    }
    std::string DataFile() const { return m_disk.RootPath() + "/ImgData.ini"; }

    CFixtureDisk m_disk;
    CViewerDlg m_dlg;
};

TEST_F(SaveStatesTest, RoundTripOnAFixtureDisk) {
    m_disk.ImgData(kData);
    OpenRoll(1);
    EXPECT_EQ(Peer(m_dlg).m_dataFile.m_strReadPath, DataFile());
    EXPECT_EQ(Peer(m_dlg).m_dataFile.m_strWritePath, DataFile());
    ASSERT_EQ(m_dlg.RollPictureCount(), 3);

    // The second picture's line turns it a quarter to the left: it loads turned.
    CPicture& second = Peer(m_dlg).m_pictures[1];
    ASSERT_TRUE(second.Load(false, true, nullptr));
    EXPECT_EQ(second.m_image.m_rcImage, CRect(0, 0, 64, 96));
    EXPECT_TRUE(QuadrantsMatch(
        [&second](int x, int y) {
            const std::uint8_t* p = second.m_image.PixelAddress(x, y);
            return Rgb{p[2], p[1], p[0]};
        },
        0, 0, 64, 96, Turn::Left));
    EXPECT_FALSE(m_dlg.AnyModified());

    // A change, then the exit question answered Yes.
    ASSERT_TRUE(Peer(m_dlg).m_pictures[2].Load(false, true, nullptr));
    ASSERT_TRUE(Peer(m_dlg).m_pictures[2].Turn(-90, true));
    EXPECT_TRUE(m_dlg.AnyModified());
    ScriptMessageBoxes({IDYES});
    EXPECT_EQ(m_dlg.SaveAllStates(IDS_SAVE_ALL_QUESTION), SaveResult::Saved);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, "Save all image changes?");
    EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Question);
    EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::YesNoCancel);

    EXPECT_EQ(ReadWholeFile(DataFile()), "[Roll1]\r\n"
                                         "Pic01.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
                                         "Pic02.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n"
                                         "Pic03.jpg=0,0,0,0,0,0,-90,0;100;0,0;0\r\n"
                                         "[Roll2]\r\n"
                                         "Pic01.jpg=0,0,0,0,0,0,-90,0;120;3,4;1\r\n");
    EXPECT_FALSE(m_dlg.AnyModified());
    EXPECT_EQ(Peer(m_dlg).m_pictures[2].m_strSavedState, "0,0,0,0,0,0,-90,0;100;0,0;0");
    EXPECT_EQ(RecordedSleeps(), std::vector<UINT>{1000u});

    // The next run reads the change back.
    CViewerDlg next;
    Peer(next).m_dataFile.Locate(m_disk.RootPath());
    ASSERT_TRUE(Peer(next).m_dataFile.LoadSection("1"));
    EXPECT_EQ(Peer(next).m_dataFile.GetValue("PIC03.JPG"), "0,0,0,0,0,0,-90,0;100;0,0;0");
}

// A disc image mounted through FUSE reports itself writable and then refuses every write: the
// turns are kept in the local copy, as a CD's are, and come back at the next roll load.
TEST_F(SaveStatesTest, TurnsOnAMediumThatRefusesTheWriteAreKept) {
    m_disk.ImgData(kData);
    const std::string root = m_disk.RootPath();
    SetWriteRefusalHook(
        [root](const std::string& path) { return path.rfind(root, 0) == 0 ? ENOSYS : 0; });
    OpenRoll(1);
    ASSERT_EQ(Peer(m_dlg).m_dataFile.m_strWritePath, DataFile());
    ASSERT_TRUE(Peer(m_dlg).m_pictures[2].Load(false, true, nullptr));
    ASSERT_TRUE(Peer(m_dlg).m_pictures[2].Turn(-90, true));
    ScriptMessageBoxes({IDYES});
    EXPECT_EQ(m_dlg.SaveAllStates(IDS_SAVE_ALL_QUESTION), SaveResult::Saved);
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u) << "the question only";
    EXPECT_EQ(ReadWholeFile(DataFile()), kData) << "the medium is never written";

    OpenRoll(1);
    EXPECT_EQ(Peer(m_dlg).m_dataFile.m_strReadPath, Peer(m_dlg).m_dataFile.m_strLocalPath);
    EXPECT_EQ(Peer(m_dlg).m_pictures[2].m_strSavedState, "0,0,0,0,0,0,-90,0;100;0,0;0");
}

// Two windows over one disc, saving in turn from the grid, the enlarged view and the exit: each
// keeps the other's turns, since a save writes only what its own window changed, also when both
// read the disc before it had the roll's section.
TEST_F(SaveStatesTest, TwoWindowsOverOneDiscKeepBothTheirTurns) {
    struct {
        const char* data;
        const char* after;
    } cases[] = {
        {kData, "[Roll1]\r\n"
                "Pic01.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n"
                "Pic02.jpg=0,0,0,0,0,0,90,0;100;0,0;1\r\n"
                "Pic03.jpg=0,0,0,0,0,0,90,0;100;0,0;1\r\n"
                "[Roll2]\r\n"
                "Pic01.jpg=0,0,0,0,0,0,-90,0;120;3,4;1\r\n"},
        {"", "[Roll1]\r\n"
             "Pic01.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n"
             "Pic02.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n"
             "Pic03.jpg=0,0,0,0,0,0,90,0;100;0,0;1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        m_disk.ImgData(c.data);
        CViewerDlg a;
        CViewerDlg b;
        OpenRoll(1, a);
        OpenRoll(1, b);

        Peer(a).m_pictures[0].SetRotation(180);
        Peer(a).m_nViewMode = ViewMode::Grid;
        a.OnSaveData();
        Peer(b).m_pictures[2].SetRotation(90);
        Peer(b).m_nViewMode = ViewMode::Grid;
        b.OnSaveData();
        Peer(a).m_nViewMode = ViewMode::Enlarged;
        Peer(a).m_nCurPicture = 1;
        Peer(a).m_pictures[1].ToggleHidden();
        a.OnSaveData();
        Peer(b).m_pictures[2].ToggleHidden();
        ScriptMessageBoxes({IDYES});
        EXPECT_EQ(b.SaveAllStates(IDS_SAVE_ALL_QUESTION), SaveResult::Saved);
        EXPECT_EQ(a.SaveAllStates(IDS_SAVE_ALL_QUESTION), SaveResult::NotSaved) << "all saved";
        EXPECT_EQ(ReadWholeFile(DataFile()), c.after);
    }
}

TEST_F(SaveStatesTest, AnswersNoAndCancelWriteNothing) {
    m_disk.ImgData(kData);
    OpenRoll(1);
    EXPECT_EQ(m_dlg.SaveAllStates(IDS_SAVE_ALL_QUESTION), SaveResult::NotSaved)
        << "nothing modified: no question";
    EXPECT_TRUE(RecordedMessageBoxes().empty());

    Peer(m_dlg).m_pictures[0].ToggleHidden();
    ScriptMessageBoxes({IDCANCEL, IDNO});
    EXPECT_EQ(m_dlg.SaveAllStates(IDS_SAVE_BEFORE_QUESTION), SaveResult::Cancelled);
    EXPECT_EQ(m_dlg.SaveAllStates(IDS_SAVE_BEFORE_QUESTION), SaveResult::NotSaved);
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text,
              "Images have been modified.  Save changes before proceeding? ");
    EXPECT_EQ(ReadWholeFile(DataFile()), kData);
    EXPECT_TRUE(m_dlg.AnyModified());
}

TEST_F(SaveStatesTest, SaveDataInTheGridSavesEveryPictureWithoutAsking) {
    OpenRoll(2); // no data file yet
    Peer(m_dlg).m_nViewMode = ViewMode::Grid;
    m_dlg.OnSaveData();
    EXPECT_FALSE(PathExists(DataFile(), false)) << "nothing modified, nothing written";
    Peer(m_dlg).m_pictures[0].ToggleHidden();
    ScriptMessageBoxes({});
    m_dlg.OnSaveData();
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    EXPECT_EQ(ReadWholeFile(DataFile()), "[Roll2]\r\nPic01.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n");
}

TEST_F(SaveStatesTest, SaveDataInTheEnlargedViewSavesTheCurrentPicture) {
    struct {
        const char* data; // the file before
        const char* after;
    } cases[] = {
        // The roll's section exists: only the current entry is rewritten.
        {kData, "[Roll1]\r\n"
                "Pic01.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
                "Pic02.jpg=0,0,0,0,0,0,90,0;100;0,0;1\r\n"
                "[Roll2]\r\n"
                "Pic01.jpg=0,0,0,0,0,0,-90,0;120;3,4;1\r\n"},
        // No section: an entry for every picture, the others with the new-picture line.
        {"[Roll2]\r\nPic01.jpg=0,0,0,0,0,0,-90,0;120;3,4;1\r\n",
         "[Roll1]\r\n"
         "Pic01.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
         "Pic02.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n"
         "Pic03.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
         "[Roll2]\r\n"
         "Pic01.jpg=0,0,0,0,0,0,-90,0;120;3,4;1\r\n"},
    };
    for (const auto& c : cases) {
        SetInstantSleep(true); // a fresh record of sleeps for each case
        m_disk.ImgData(c.data);
        OpenRoll(1);
        Peer(m_dlg).m_nViewMode = ViewMode::Enlarged;
        Peer(m_dlg).m_nCurPicture = 1;
        m_dlg.OnSaveData();
        EXPECT_EQ(ReadWholeFile(DataFile()), c.data) << "not modified: nothing written";

        Peer(m_dlg).m_pictures[0].SetRotation(180); // modified, but not the current picture
        Peer(m_dlg).m_pictures[1].ToggleHidden();
        m_dlg.OnSaveData();
        EXPECT_EQ(ReadWholeFile(DataFile()), c.after);
        EXPECT_FALSE(Peer(m_dlg).m_pictures[1].m_bModified);
        EXPECT_TRUE(Peer(m_dlg).m_pictures[0].m_bModified);
        EXPECT_TRUE(Peer(m_dlg).m_viewPicture.m_bHidden) << "the enlarged picture takes the state";
        EXPECT_EQ(RecordedSleeps(), std::vector<UINT>{2000u});
    }
}

// Names that cannot stand as keys as they are, and names differing only in case, keep their own
// states through the application's save and the next load of the roll.
TEST_F(SaveStatesTest, AwkwardNamesAndCaseTwinsGetTheirStatesBack) {
    const char* const names[] = {";c.jpg",    "[1].jpg",  "p=q.jpg",
                                 " lead.jpg", "Case.jpg", "case.jpg"};
    for (const char* name : names) {
        m_disk.Picture(std::string("Images/Roll3/LoRes/") + name, 16, 16);
    }
    OpenRoll(3);
    ASSERT_EQ(m_dlg.RollPictureCount(), 6);
    std::vector<std::string> states;
    for (int i = 0; i < 6; ++i) {
        CPicture& picture = Peer(m_dlg).m_pictures[static_cast<std::size_t>(i)];
        picture.SetRotation(90 * (i % 4));
        if (i % 2 == 1) {
            picture.ToggleHidden();
        }
        states.push_back(picture.FormatState());
    }
    ASSERT_TRUE(m_dlg.AnyModified());
    EXPECT_EQ(m_dlg.SaveAllStates(CViewerDlg::kNoPrompt), SaveResult::Saved);

    CViewerDlg next;
    OpenRoll(3, next);
    ASSERT_EQ(next.RollPictureCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const CPicture& picture = Peer(next).m_pictures[static_cast<std::size_t>(i)];
        EXPECT_EQ(picture.m_strSavedState, states[static_cast<std::size_t>(i)])
            << picture.m_strFile;
    }
}

// Pictures whose thumbnails were never decoded (an exit while the grid was still filling) are
// saved with the turn their tags ask for, not lying on their side.
TEST_F(SaveStatesTest, PicturesNotDecodedYetAreSavedWithTheirTagsTurn) {
    m_disk.File("Images/Roll1/LoRes/Pic02.jpg", EncodeTaggedJpeg(96, 64, 6, 2))
        .File("Images/Roll1/LoRes/Pic03.jpg", EncodeTaggedJpeg(96, 64, 3, 3));
    struct {
        const char* data;
        const char* after;
    } cases[] = {
        {"", "[Roll1]\r\n"
             "Pic01.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n"
             "Pic02.jpg=0,0,0,0,0,0,-90,0;100;0,0;0\r\n"
             "Pic03.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n"},
        // A picture's line stays what it was.
        {"[Roll1]\r\nPic03.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n",
         "[Roll1]\r\n"
         "Pic03.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
         "Pic01.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n"
         "Pic02.jpg=0,0,0,0,0,0,-90,0;100;0,0;0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        m_disk.ImgData(c.data);
        OpenRoll(1);
        Peer(m_dlg).m_pictures[0].ToggleHidden();
        ScriptMessageBoxes({IDYES});
        EXPECT_EQ(m_dlg.SaveAllStates(IDS_SAVE_ALL_QUESTION), SaveResult::Saved);
        EXPECT_EQ(ReadWholeFile(DataFile()), c.after);
    }
}

} // namespace
