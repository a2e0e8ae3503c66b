// SPDX-License-Identifier: GPL-3.0-or-later
// The folder chooser's contract as callers see it through the scripted dialog seam.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialogs.h"

namespace {

// Scripts the answers that file dialogs give, runs PickFolder or a CFileDialog against them, then
// checks the result and the recorded request. ScriptFileDialogs has to come before the dialog
// runs. The folder string works both ways: it supplies the initial folder and receives the choice.
class PickFolderTest : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT, so one test's script can't carry over into
    // the next.
    void TearDown() override { StopScriptingFileDialogs(); }
};

TEST_F(PickFolderTest, ChosenFolderComesBackWithoutTrailingSeparator) {
    struct Case {
        std::string answer;
        std::string expected;
    };
    // The root is the exception: stripping its only separator would turn "/" into an empty string.
    const Case cases[] = {
        {"/media/photos/New", "/media/photos/New"},
        {"/media/photos/New/", "/media/photos/New"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        ScriptFileDialogs({c.answer});
        std::string folder = "/home";
        EXPECT_TRUE(PickFolder(folder, "Select Destination for Files"));
        EXPECT_EQ(folder, c.expected) << c.answer;
    }
}

TEST_F(PickFolderTest, AsksForFoldersWithTitleAndInitialFolder) {
    ScriptFileDialogs({"/x"});
    std::string folder = "/home/user";
    PickFolder(folder, "Select Destination for Files");
    // Ends the test on a wrong count, since the next line needs an entry at index 0.
    ASSERT_EQ(RecordedFileDialogs().size(), 1u);
    const FileDialogCall& call = RecordedFileDialogs()[0];
    EXPECT_TRUE(call.bFolders);
    EXPECT_EQ(call.title, "Select Destination for Files");
    EXPECT_EQ(call.initialFolder, "/home/user");
    EXPECT_EQ(call.filter, "All Files (*.*) | *.*; |");
}

TEST_F(PickFolderTest, EmptyInitialFolderLeavesThePlatformDefault) {
    // An empty optional plays the user cancelling: PickFolder returns false, yet the request is
    // still recorded.
    ScriptFileDialogs({std::nullopt});
    std::string folder;
    EXPECT_FALSE(PickFolder(folder, "t"));
    ASSERT_EQ(RecordedFileDialogs().size(), 1u);
    EXPECT_EQ(RecordedFileDialogs()[0].initialFolder, "");
}

TEST_F(PickFolderTest, CancelLeavesTheFolderUnchanged) {
    ScriptFileDialogs({std::nullopt});
    std::string folder = "/home/user";
    EXPECT_FALSE(PickFolder(folder, "t"));
    EXPECT_EQ(folder, "/home/user");
}

TEST_F(PickFolderTest, SaveDialogRecordsWhatItWasAsked) {
    ScriptFileDialogs({"/p/a.jpg"});
    // FALSE asks for a save dialog, so bOpen is expected to be false below.
    CFileDialog dialog(FALSE, "*.jpg", {}, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "J | *.jpg; ||");
    dialog.m_ofn.lpstrTitle = "Save";
    dialog.m_ofn.lpstrInitialDir = "/p";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/p/a.jpg");
    const FileDialogCall& call = RecordedFileDialogs().at(0);
    EXPECT_FALSE(call.bFolders);
    EXPECT_FALSE(call.bOpen);
    EXPECT_TRUE(call.bOverwritePrompt);
    EXPECT_EQ(call.defaultExt, "*.jpg");
    EXPECT_EQ(call.initialFolder, "/p");
}

} // namespace
