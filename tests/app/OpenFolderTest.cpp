// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+O: another folder or disc without a restart, after the roll switch's save question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ViewerApp.h"
#include "app/ViewerDlg.h"
#include "platform/App.h"
#include "platform/FileDialogs.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "resources/Strings.h"
#include "support/FixtureDisk.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

class OpenFolder : public ViewerTestBase {
protected:
    // The scripted answers end before the base class cleans up. Google Test calls this after a
    // failed ASSERT as well, so a test that stops early doesn't leave its scripting on.
    void TearDown() override {
        StopScriptingFileDialogs();
        ViewerTestBase::TearDown();
    }
};

// A file that cannot be opened gives empty text, not an error, so a search in a data file that was
// never written finds nothing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(OpenFolder, StartsOverInTheFolderChosenWithItsRollsSplashAndLogo) {
    // The two discs differ in each value checked below: rolls 3 and 4 against roll 1, a logo 40
    // wide against 64, and a splash only on the second. A value left over from the first disc
    // would fail.
    CFixtureDisk first, second;
    first.Roll(1, 2).Logo(64, 32);
    second.Roll(3, 1).Roll(4, 2).Logo(40, 20).Splash(80, 60);
    CCurrentDirectory here(first.Path());
    CViewerApp app;
    // The checks sit inside posted actions, which would be skipped silently if an action never
    // ran; these flags show that both did.
    bool bFirst = false, bSecond = false;
    PostTestAction([&] {
        bFirst = true;
        auto* dlg = static_cast<CViewerDlg*>(app.m_pMainWnd);
        ScriptFileDialogs({second.Path()});
        // Posted before Ctrl+O is sent, because that key ends this run and the action has to be
        // waiting for the next one.
        PostTestActionInNextRun([&] {
            bSecond = true;
            // Read afresh, since `dlg` belongs to the run that has ended.
            auto* next = static_cast<CViewerDlg*>(app.m_pMainWnd);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(std::filesystem::path(Peer(*next).m_strStartDir),
                      std::filesystem::canonical(second.Path()));
            EXPECT_EQ(Peer(*next).m_nRolls, 2);
            EXPECT_EQ(Peer(*next).m_nCurRoll, 3);
            EXPECT_EQ(Peer(*next).m_logo.m_image.Width(), 40);
            EXPECT_EQ(Peer(*next).m_splash.m_picture.m_image.Width(), 80);
            next->EndDialog(IDCANCEL);
        });
        TestKey(dlg, 'O', true);
    });
    // Both runs take place inside this call, so the locals captured by reference outlive the
    // actions.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(bFirst);
    EXPECT_TRUE(bSecond);
    ASSERT_EQ(RecordedFileDialogs().size(), 1u);
    EXPECT_TRUE(RecordedFileDialogs()[0].bFolders);
    EXPECT_EQ(RecordedFileDialogs()[0].title, "Open a folder of pictures");
    EXPECT_EQ(std::filesystem::path(RecordedFileDialogs()[0].initialFolder),
              std::filesystem::canonical(first.Path()));
    // Nothing was modified: no question.
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(OpenFolder, UnsavedChangesAreAskedAboutAsARollSwitchAsks) {
    const struct {
        const char* name;
        int answer;
        bool bSaved;
        bool bOpened;
    } cases[] = {
        {"Yes", IDYES, true, true},
        {"No", IDNO, false, true},
        {"Cancel", IDCANCEL, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New discs for each case, so the state saved under "Yes" cannot be found under "No".
        CFixtureDisk first, second;
        first.Roll(1, 2);
        second.Roll(2, 1);
        ScriptMessageBoxes({c.answer});
        ScriptFileDialogs({second.Path()});
        std::string strOpened;
        const INT_PTR result = RunViewer(first, [&](CViewerDlg& dlg) {
            TestKey(&dlg, 'R', true); // turns the selected picture: a change to save
            TestKey(&dlg, 'O', true);
            if (!c.bOpened) {
                EXPECT_TRUE(dlg.IsWindowVisible());
                EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bModified);
                EXPECT_EQ(Peer(dlg).m_strRoot, first / "Images");
            }
            // Copied out while the dialog is at hand; after "Cancel" it is expected to be empty.
            strOpened = dlg.FolderToOpen();
        });
        EXPECT_EQ(result, c.bOpened ? CViewerDlg::kOpenFolderResult : INT_PTR{IDCANCEL});
        EXPECT_EQ(strOpened, c.bOpened ? second.Path() : std::string());
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text, LoadString(IDS_SAVE_BEFORE_QUESTION));
        // The picture's name is a key in the data file only once its state was saved, so finding
        // it tells "Yes" from the other two answers.
        EXPECT_EQ(ReadText(first / "Images/ImgData.ini").find("Pic01.jpg") != std::string::npos,
                  c.bSaved);
    }
}

TEST_F(OpenFolder, AFolderWithoutPicturesGivesTheStartsMessagesAndKeepsTheDiscOpen) {
    CFixtureDisk disk, empty;
    disk.Roll(1, 2);
    // Roll1 exists but holds only a text file, so the folder has a roll and still no picture.
    empty.File("Images/Roll1/notes.txt", "no pictures");
    ScriptFileDialogs({empty.Path()});
    const INT_PTR result = RunViewer(disk, [&](CViewerDlg& dlg) {
        // This leaves a change unsaved, yet only the two messages below are expected: the folder
        // is turned down without the save question.
        TestKey(&dlg, 'R', true);
        TestKey(&dlg, 'O', true);
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_EQ(Peer(dlg).m_strRoot, disk / "Images");
        EXPECT_EQ(dlg.RollPictureCount(), 2);
        EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bModified);
    });
    EXPECT_EQ(result, IDCANCEL);
    const auto& boxes = RecordedMessageBoxes();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, FormatString(IDS_NO_PICTURES_IN_DIR, empty / "Images/Roll1"));
    EXPECT_EQ(boxes[1].text, LoadString(IDS_NO_PICTURES));
}

} // namespace
