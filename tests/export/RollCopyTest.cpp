// SPDX-License-Identifier: GPL-3.0-or-later
// Copy on the real main window: what arrives in the chosen folder, the questions asked on the
// way, copy errors, and the "please wait" window with its minimum time and progress bar.

#include "support/ViewerHarness.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "export/MessageDlg.h"
#include "platform/App.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "resources/Strings.h"
#include "support/TempFolder.h"
#include "support/ViewerDlgPeer.h"
#include "util/PathUtil.h"

namespace {

constexpr int kSecondRollButton = IDC_ROLL2;

class RollCopyTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        SetInstantSleep(true);
    }
    void TearDown() override {
        StopScriptingFileDialogs();
        SetInstantSleep(false);
        ViewerTest::TearDown();
    }
};

bool SameFile(const std::string& a, const std::string& b) {
    const std::string left = ReadWholeFile(a);
    return !left.empty() && left == ReadWholeFile(b);
}

int Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// A disk with rolls 5 and 7, the side files, the program in the start folder and the states.
void MakeDisk(CFixtureDisk& disk) {
    disk.Roll(5, 2)
        .Roll(7, 1)
        .Logo()
        .Splash()
        .File(AfxGetAppName(), "#!/bin/sh\n")
        .ImgData("[Roll5]\r\nPic01.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
                 "Pic02.jpg=0,0,0,0,0,0,0,0;100;0,0;90\r\n\r\n"
                 "[Roll7]\r\nPic01.jpg=0,0,0,0,0,0,0,0;100;0,0;180\r\n");
}

// The copy errors asked about after the first box (the folder choice's), each by its first
// paragraph, sorted: the walk meets the files in the file system's order.
std::vector<std::string> AskedCopyErrors() {
    std::vector<std::string> asked;
    for (std::size_t i = 1; i < RecordedMessageBoxes().size(); ++i) {
        const std::string& text = RecordedMessageBoxes()[i].text;
        asked.push_back(text.substr(0, text.find("\n\n")));
    }
    std::sort(asked.begin(), asked.end());
    return asked;
}

// The copy-error question for each file of the roll (relative to it) bound for Roll5 in `out`,
// sorted as AskedCopyErrors sorts.
std::vector<std::string> CopyErrorsFor(const std::string& roll, const CTempFolder& out,
                                       const std::vector<std::string>& relatives) {
    std::vector<std::string> expected;
    expected.reserve(relatives.size());
    const std::string folder = roll + '/';
    for (const std::string& relative : relatives) {
        expected.push_back(
            FormatString(IDS_COPY_FILE_ERROR, folder + relative, out / ("Roll5/" + relative)));
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}

} // namespace

TEST_F(RollCopyTest, TwoRollsCopiedIntoOneFolderWithTheViewerAndMergedStates) {
    CFixtureDisk disk;
    MakeDisk(disk);
    CTempFolder out;
    ScriptFileDialogs({out.Path(), out.Path()});
    const std::size_t sleepsBefore = RecordedSleeps().size();
    Run(disk, [&](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 5);
        ClickButton(dlg, IDC_COPY);
        TestClick(dlg.GetDlgItem(kSecondRollButton), {3, 3});
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 7);
        ClickButton(dlg, IDC_COPY);
    });
    for (const char* name :
         {"Roll5/LoRes/Pic01.jpg", "Roll5/LoRes/Pic02.jpg", "Roll5/HiRes/Pic01.jpg",
          "Roll5/HiRes/Pic02.jpg", "Roll7/LoRes/Pic01.jpg", "Roll7/HiRes/Pic01.jpg"}) {
        const std::string relative = name;
        EXPECT_TRUE(SameFile(disk.RootPath() + "/" + relative, out / relative)) << name;
    }
    for (const std::string& side :
         {std::string("logo.jpg"), std::string("splash.jpg"), AfxGetAppName()}) {
        EXPECT_TRUE(SameFile(disk / side, out / side)) << side;
    }
    const std::string data = ReadWholeFile(out / "ImgData.ini");
    EXPECT_NE(data.find("[Roll5]\r\nPic01.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n"
                        "Pic02.jpg=0,0,0,0,0,0,0,0;100;0,0;90\r\n"),
              std::string::npos)
        << data;
    EXPECT_NE(data.find("[Roll7]\r\nPic01.jpg=0,0,0,0,0,0,0,0;100;0,0;180\r\n"), std::string::npos)
        << data;
    // The second copy found the folder not empty and went on after OK.
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, FormatString(IDS_FOLDER_NOT_EMPTY, out.Path()));
    EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Exclamation);
    EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::OkCancel);
    // The picker asked for the destination, starting in the home folder.
    ASSERT_EQ(RecordedFileDialogs().size(), 2u);
    EXPECT_TRUE(RecordedFileDialogs()[0].bFolders);
    EXPECT_EQ(RecordedFileDialogs()[0].title, "Select Destination for Files");
    EXPECT_EQ(RecordedFileDialogs()[0].initialFolder, UserHomeFolder());
    // The "please wait" window stayed its three seconds after each copy.
    EXPECT_EQ(
        std::vector<UINT>(RecordedSleeps().begin() + static_cast<std::ptrdiff_t>(sleepsBefore),
                          RecordedSleeps().end()),
        (std::vector<UINT>{1000, 1000, 1000, 1000, 1000, 1000}));
}

TEST_F(RollCopyTest, AFolderHoldingOnlyASubFolderIsWarnedAboutAndCancelPicksAgain) {
    CFixtureDisk disk;
    MakeDisk(disk);
    CTempFolder out;
    out.MakeFolder("inner");
    ScriptFileDialogs({out.Path(), std::nullopt});
    ScriptMessageBoxes({IDCANCEL, IDNO});
    Run(disk, [&](CViewerDlg& dlg) {
        ClickButton(dlg, IDC_ROTATE_RIGHT); // a modified picture: the save question comes
        ClickButton(dlg, IDC_COPY);
    });
    ASSERT_EQ(RecordedFileDialogs().size(), 2u);
    EXPECT_EQ(RecordedFileDialogs()[1].initialFolder, out.Path());
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, FormatString(IDS_FOLDER_NOT_EMPTY, out.Path()));
    // Asked after the picker, also when it was cancelled.
    EXPECT_EQ(RecordedMessageBoxes()[1].text, LoadString(IDS_SAVE_BEFORE_QUESTION));
    EXPECT_FALSE(PathExists(out / "Roll5", false));
    EXPECT_FALSE(PathExists(out / "logo.jpg", false));
}

// Copying into the roll folder, or a folder inside it, is refused and the picker asks again; a
// folder beside the roll whose name merely starts with the roll folder's name takes the copy.
TEST_F(RollCopyTest, OnlyTheRollFolderAndFoldersInsideItAreRefused) {
    struct Case {
        const char* name;
        bool bRefused;
        const char* shown; // the folder the refusal names, when not the one picked
    };
    const Case cases[] = {
        {"Images/Roll5/LoRes", true, nullptr},
        {"Images/Roll5", true, nullptr},
        // The roll's parent: the copy's Roll5 would be the roll itself.
        {"Images", true, "Images/Roll5"},
        {"Images/Roll5-backup", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        MakeDisk(disk);
        disk.Folder("Images/Roll5-backup");
        const std::string dest = disk / c.name;
        ScriptFileDialogs({dest, std::nullopt});
        ScriptMessageBoxes({});
        Run(disk, [&](CViewerDlg& dlg) { ClickButton(dlg, IDC_COPY); });
        if (c.bRefused) {
            ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
            const std::string shown = c.shown != nullptr ? disk / c.shown : dest;
            EXPECT_EQ(RecordedMessageBoxes()[0].text,
                      FormatString(IDS_COPY_INTO_ROLL, shown, disk.RollPath(5)));
            EXPECT_EQ(RecordedFileDialogs().size(), 2u);
            EXPECT_EQ(PathExists(dest + "/Roll5", false), c.shown != nullptr);
            EXPECT_FALSE(PathExists(dest + "/logo.jpg", false));
        } else {
            EXPECT_TRUE(RecordedMessageBoxes().empty());
            EXPECT_EQ(RecordedFileDialogs().size(), 1u);
            EXPECT_TRUE(
                SameFile(disk.RollPath(5) + "/HiRes/Pic02.jpg", dest + "/Roll5/HiRes/Pic02.jpg"));
        }
    }
}

TEST_F(RollCopyTest, ACopyErrorAsksAndNoStopsWithoutTheDataFile) {
    struct Case {
        int answer;
        bool dataFile;
    };
    for (const Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
        CFixtureDisk disk;
        MakeDisk(disk);
        CTempFolder out;
        // A folder where a picture should go: that one file cannot be copied.
        out.MakeFolder("Roll5/LoRes/Pic01.jpg");
        ScriptFileDialogs({out.Path()});
        ScriptMessageBoxes({IDOK, c.answer});
        Run(disk, [&](CViewerDlg& dlg) { ClickButton(dlg, IDC_COPY); });
        ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
        const MessageBoxCall& question = RecordedMessageBoxes()[1];
        const std::string line =
            FormatString(IDS_COPY_FILE_ERROR, disk.RollPath(5) + "/LoRes/Pic01.jpg",
                         out / "Roll5/LoRes/Pic01.jpg");
        EXPECT_EQ(question.text.rfind(line + "\n\n", 0), 0u) << question.text;
        EXPECT_NE(question.text.find("\n\nContinue copying files?"), std::string::npos);
        EXPECT_GT(question.text.size(), line.size() + 30); // the system's error text between
        EXPECT_EQ(question.icon, MbIcon::Question);
        EXPECT_EQ(question.buttons, MbButtons::YesNo);
        EXPECT_EQ(PathExists(out / "ImgData.ini", false), c.dataFile) << c.answer;
        if (c.answer == IDYES) {
            EXPECT_TRUE(
                SameFile(disk.RollPath(5) + "/HiRes/Pic01.jpg", out / "Roll5/HiRes/Pic01.jpg"));
        }
    }
}

TEST_F(RollCopyTest, ThePleaseWaitWindowIsKeptAboveTheMainWindowWhileTheCopyAsks) {
    CFixtureDisk disk;
    MakeDisk(disk);
    CTempFolder out;
    out.MakeFolder("Roll5/LoRes/Pic01.jpg");
    ScriptFileDialogs({out.Path()});
    ScriptMessageBoxes({IDOK, IDNO});
    CViewerDlg* pMain = nullptr;
    std::optional<WindowSystemOwner> progress;
    ObserveMessageBoxes([&](const MessageBoxCall&) {
        if (pMain != nullptr && Peer(*pMain).m_pCopyProgress != nullptr) {
            progress = TestWindowSystemOwner(Peer(*pMain).m_pCopyProgress);
        }
    });
    Run(disk, [&](CViewerDlg& dlg) {
        pMain = &dlg;
        ClickButton(dlg, IDC_COPY);
    });
    ObserveMessageBoxes({});
    ASSERT_TRUE(progress.has_value()) << "no question while the window was up";
    EXPECT_EQ(progress->keptAbove, pMain);
    EXPECT_TRUE(progress->dialog);
    EXPECT_FALSE(progress->modal);
}

TEST_F(RollCopyTest, ReadOnlyFilesArriveWritableAndReadOnlyTargetsAreReplaced) {
    CFixtureDisk disk;
    MakeDisk(disk);
    CTempFolder out;
    const std::string source = disk.RollPath(5) + "/HiRes/Pic02.jpg";
    ::chmod(source.c_str(), 0444);
    out.WriteFile("Roll5/HiRes/Pic01.jpg", "an older copy");
    ::chmod((out / "Roll5/HiRes/Pic01.jpg").c_str(), 0444);
    ScriptFileDialogs({out.Path()});
    Run(disk, [&](CViewerDlg& dlg) { ClickButton(dlg, IDC_COPY); });
    EXPECT_TRUE(SameFile(source, out / "Roll5/HiRes/Pic02.jpg"));
    EXPECT_NE(Mode(out / "Roll5/HiRes/Pic02.jpg") & 0200, 0);
    EXPECT_TRUE(SameFile(disk.RollPath(5) + "/HiRes/Pic01.jpg", out / "Roll5/HiRes/Pic01.jpg"));
    EXPECT_NE(Mode(out / "Roll5/HiRes/Pic01.jpg") & 0200, 0);
}

TEST_F(RollCopyTest, TheProgressBarReachesTheTotalOfTheFilesAndTheirBytes) {
    CFixtureDisk disk;
    MakeDisk(disk);
    CTempFolder out;
    Run(disk, [&](CViewerDlg& dlg) {
        CMessageDlg message;
        message.m_strMessage = LoadString(IDS_COPYING_WAIT);
        message.ShowMessage(3);
        Peer(dlg).m_pCopyProgress = &message;
        EXPECT_EQ(dlg.CopyFolderTree(disk.RollPath(5), out / "Roll5", TRUE), CopyResult::Copied);
        Peer(dlg).m_pCopyProgress = nullptr;
        std::int64_t total = 0;
        for (const char* name :
             {"LoRes/Pic01.jpg", "LoRes/Pic02.jpg", "HiRes/Pic01.jpg", "HiRes/Pic02.jpg"}) {
            total +=
                static_cast<std::int64_t>(ReadWholeFile(disk.RollPath(5) + "/" + name).size()) +
                4096;
        }
        EXPECT_EQ(message.m_nTotal, total);
        EXPECT_EQ(message.m_nDone, total);
        // The bar is filled to its right end on the window, inside its frame.
        const CRect bar = message.ProgressRect();
        const int middle = (bar.top + bar.bottom) / 2;
        EXPECT_EQ(TestGetPixel(&message, bar.right - 2, middle), RGB(0, 120, 215));
        EXPECT_EQ(TestGetPixel(&message, bar.left + 1, middle), RGB(0, 120, 215));
        for (const POINT frame :
             {POINT{bar.right - 1, middle}, POINT{bar.left, middle}, POINT{bar.right - 2, bar.top},
              POINT{bar.right - 2, bar.bottom - 1}}) {
            EXPECT_EQ(TestGetPixel(&message, frame.x, frame.y), RGB(120, 120, 120))
                << frame.x << ", " << frame.y;
        }
        EXPECT_EQ(message.GetDlgItemText(IDC_MESSAGE_TEXT), "Copying files, please wait...");
    });
}

TEST_F(RollCopyTest, AnEmptyRollCopiesNothingOfItAndWritesNoDataFile) {
    CFixtureDisk disk;
    MakeDisk(disk);
    disk.Folder("Images/Roll9/LoRes");
    CTempFolder out;
    Run(disk, [&](CViewerDlg& dlg) {
        EXPECT_EQ(dlg.CopyFolderTree(disk.RootPath() + "/Roll9", out / "Roll9", TRUE),
                  CopyResult::Stopped);
    });
    EXPECT_FALSE(PathExists(out / "Roll9", false));
}

TEST_F(RollCopyTest, OddEntriesAreAskedAboutOnceAndNothingOutsideIsReadOrChanged) {
    CFixtureDisk disk;
    MakeDisk(disk);
    CTempFolder outside;
    outside.WriteFile("private/secret.txt", "secret");
    const std::string kept = outside.WriteFile("kept.txt", "outside");
    ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
    const std::string roll = disk.RollPath(5);
    const std::string odd[] = {roll + "/etclink", roll + "/pipe.jpg", roll + "/HiRes/readme.txt"};
    ASSERT_EQ(::symlink((outside / "private").c_str(), odd[0].c_str()), 0);
    ASSERT_EQ(::mkfifo(odd[1].c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", odd[2].c_str()), 0);
    // A side file in the start folder that would block whoever opened it for reading.
    ASSERT_EQ(::unlink((disk.Path() + "/logo.jpg").c_str()), 0);
    ASSERT_EQ(::mkfifo((disk.Path() + "/logo.jpg").c_str(), 0644), 0);
    // Targets that are links: a picture's, and a whole folder's.
    CTempFolder out;
    out.MakeFolder("Roll5/HiRes");
    ASSERT_EQ(::symlink(kept.c_str(), (out / "Roll5/HiRes/Pic01.jpg").c_str()), 0);
    ASSERT_EQ(::symlink(outside.Path().c_str(), (out / "Roll5/LoRes").c_str()), 0);
    ScriptFileDialogs({out.Path()});
    ScriptMessageBoxes({IDOK, IDYES, IDYES, IDYES, IDYES, IDYES});
    Run(disk, [&](CViewerDlg& dlg) { ClickButton(dlg, IDC_COPY); });

    // Each odd entry, and each picture bound for the linked folder, asked about once.
    EXPECT_EQ(AskedCopyErrors(), CopyErrorsFor(roll, out,
                                               {"etclink", "pipe.jpg", "HiRes/readme.txt",
                                                "LoRes/Pic01.jpg", "LoRes/Pic02.jpg"}));
    // The copy went on to its end; nothing outside was copied, read into the copy or changed.
    EXPECT_TRUE(PathExists(out / "ImgData.ini", false));
    EXPECT_TRUE(SameFile(roll + "/HiRes/Pic01.jpg", out / "Roll5/HiRes/Pic01.jpg"));
    EXPECT_FALSE(std::filesystem::is_symlink(out / "Roll5/HiRes/Pic01.jpg"));
    EXPECT_EQ(ReadWholeFile(kept), "outside");
    EXPECT_EQ(Mode(kept), 0444);
    EXPECT_FALSE(PathExists(out / "Roll5/etclink/secret.txt", false));
    EXPECT_FALSE(PathExists(outside / "Pic01.jpg", false));
    EXPECT_FALSE(PathExists(out / "Roll5/HiRes/readme.txt", false));
    EXPECT_FALSE(PathExists(out / "logo.jpg", false));
}

TEST_F(RollCopyTest, ARollFolderOrSubFolderThatIsALinkInTheDestinationIsNeverWrittenThrough) {
    // The roll's own folder in the chosen one counts as much as a folder inside it.
    const struct {
        const char* link;
        std::vector<std::string> asked;
    } cases[] = {
        {"Roll5", {"HiRes/Pic01.jpg", "HiRes/Pic02.jpg", "LoRes/Pic01.jpg", "LoRes/Pic02.jpg"}},
        {"Roll5/HiRes", {"HiRes/Pic01.jpg", "HiRes/Pic02.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        CFixtureDisk disk;
        MakeDisk(disk);
        CTempFolder elsewhere;
        CTempFolder out;
        const std::string parent = std::filesystem::path(c.link).parent_path().string();
        if (!parent.empty()) {
            out.MakeFolder(parent);
        }
        ASSERT_EQ(::symlink(elsewhere.Path().c_str(), (out / c.link).c_str()), 0);
        ScriptFileDialogs({out.Path()});
        ScriptMessageBoxes({IDOK, IDYES, IDYES, IDYES, IDYES, IDYES, IDYES});
        Run(disk, [&](CViewerDlg& dlg) { ClickButton(dlg, IDC_COPY); });

        EXPECT_EQ(AskedCopyErrors(), CopyErrorsFor(disk.RollPath(5), out, c.asked));
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
        EXPECT_TRUE(std::filesystem::is_symlink(out / c.link));
        EXPECT_TRUE(PathExists(out / "ImgData.ini", false));
    }
}
