// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the viewer's start and end: the rolls found, the first screen, 8-bit displays and
// maximise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/ViewerDlg.h"
#include "catalog/RollDiscovery.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/FixtureDisk.h"
#include "support/ReadLog.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        ForceScreenSize(1024, 768);
        ScriptMessageBoxes({});
        ScriptSystemMenu(0);
    }
    void TearDown() override {
        ForceScreenSize(0, 0);
        ForceMaximisedWindowRect(0, 0, 0, 0);
        ForceDisplayDepth(0);
        StopScriptingMessageBoxes();
        StopScriptingSystemMenu();
    }

    static CRect ClientRectOf(CViewerDlg& dlg, int id) {
        CRect rc;
        dlg.GetDlgItem(id)->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    }

    static std::string Tip(CViewerDlg& dlg, int id) {
        std::string text;
        Peer(dlg).m_toolTip.GetText(text, dlg.GetDlgItem(id));
        return text;
    }
};

const std::string kApp = std::filesystem::path(GetModuleFileName()).stem().string();

} // namespace

TEST_F(Startup, FillsTheScreenFindsOrderedRollsAndBindsTheirButtons) {
    CFixtureDisk disk;
    disk.Roll(10, 1).Roll(2, 1).Roll(1, 2).Folder("Images/RollCall");
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    bool ran = false;
    PostTestAction([&] {
        ran = true;
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc, CRect(0, 0, 1024, 768));
        EXPECT_EQ(Peer(dlg).m_rcMaxWindow, rc);
        EXPECT_EQ(dlg.GetWindowText(), kApp + " Quillet");

        ASSERT_EQ(Peer(dlg).m_nRolls, 3);
        EXPECT_EQ(Peer(dlg).m_rolls[0].m_nNumber, 1);
        EXPECT_EQ(Peer(dlg).m_rolls[1].m_nNumber, 2);
        EXPECT_EQ(Peer(dlg).m_rolls[2].m_nNumber, 10);
        EXPECT_EQ(Peer(dlg).m_nCurRoll, 1);
        EXPECT_EQ(dlg.RollPictureCount(), 2);
        EXPECT_EQ(std::filesystem::path(Peer(dlg).m_strRoot).filename(), "Images");

        const int bound[] = {IDC_ROLL1, IDC_ROLL2, IDC_ROLL3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Peer(dlg).m_rolls[static_cast<size_t>(i)].m_nButtonId, bound[i]);
            EXPECT_TRUE(dlg.GetDlgItem(bound[i])->IsWindowVisible());
        }
        EXPECT_EQ(Tip(dlg, IDC_ROLL2), "View images from Roll 2");
        EXPECT_EQ(Tip(dlg, IDC_ROLL3), "View images from Roll 10");
        for (int id : {IDC_ROLL4, IDC_ROLL5, IDC_ROLL6, IDC_ROLL12}) {
            EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowVisible()) << id;
        }
        EXPECT_EQ(Tip(dlg, IDC_VIEW), "Enlarge the selected image");
        EXPECT_EQ(Tip(dlg, 2), "Exit the program");
        EXPECT_EQ(Tip(dlg, IDC_COPY),
                  "Copy all images in the current roll and the viewer to a new location");

        // Several rolls keep the roll row above the command buttons.
        const CRect view = ClientRectOf(dlg, IDC_VIEW);
        EXPECT_GT(view.top, ClientRectOf(dlg, IDC_ROLL1).bottom);
        // The shown window's frame takes its share of the screen; the resize lays out again.
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(Peer(dlg).m_rcView,
                  CRect(view.right + 8, view.bottom + 8, client.right, client.bottom));
        // Without a picture prepared the picture rectangle is empty, in the middle of the area.
        EXPECT_EQ(Peer(dlg).m_rcPicture.left,
                  Peer(dlg).m_rcView.left + Peer(dlg).m_rcView.Width() / 2);
        EXPECT_EQ(Peer(dlg).m_rcPicture.top,
                  Peer(dlg).m_rcView.top + Peer(dlg).m_rcView.Height() / 2);

        const auto& menu = dlg.GetSystemMenu(FALSE)->Items();
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(menu.back().id, 16u);
        EXPECT_EQ(menu.back().text, "&About " + kApp + "...");
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(Startup, OneRollHidesEveryRollButtonAndLiftsTheCommandButtons) {
    CFixtureDisk disk;
    disk.Roll(4, 1);
    const INT_PTR result = RunViewer(disk, [&](CViewerDlg& dlg) {
        EXPECT_EQ(Peer(dlg).m_nRolls, 1);
        EXPECT_EQ(Peer(dlg).m_nCurRoll, 4);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_ROLL1)->IsWindowVisible());
        // The "View" button now stands where the roll row was; so does the picture area's top.
        const CRect roll = ClientRectOf(dlg, IDC_ROLL1);
        const CRect view = ClientRectOf(dlg, IDC_VIEW);
        EXPECT_EQ(view.top, roll.top);
        EXPECT_EQ(ClientRectOf(dlg, 2).left, view.left);
        EXPECT_EQ(Peer(dlg).m_rcView.top, view.bottom + 8);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(Startup, DiskWithoutPicturesEndsAfterMessage104) {
    CFixtureDisk disk;
    disk.Folder("Images/Roll1").File("notes.txt", "no pictures");
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    EXPECT_EQ(dlg.DoModal(), 0);
    const auto& boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The roll's own message first (its folder is empty), then the end of the start.
    EXPECT_EQ(boxes[0].icon, MbIcon::Stop);
    EXPECT_EQ(boxes[0].text.rfind("No images found in this directory:\n\n", 0), 0u);
    EXPECT_EQ(boxes[1].text, "There are no JPEG images in the current directory.\nThe "
                             "application will not run without images to display.");
    EXPECT_EQ(boxes[1].icon, MbIcon::Stop);
    EXPECT_EQ(boxes[1].buttons, MbButtons::Ok);
}

// A roll copied with the viewer's own roll copy into "Roll1-backup" beside the rolls: the viewer,
// its side files and the data file on top, the roll one level down, no picture of its own.
TEST_F(Startup, ACopyBesideTheRollsNeverStandsInTheWayOfTheFirstRoll) {
    const auto backup = [](CFixtureDisk& d) -> CFixtureDisk& {
        d.File("Images/Roll1-backup/Viewer", "x").File("Images/Roll1-backup/ImgData.ini");
        d.Picture("Images/Roll1-backup/logo.jpg", 16, 8);
        return d.Picture("Images/Roll1-backup/Roll1/LoRes/Pic01.jpg", 32, 24);
    };
    const struct {
        const char* name;
        std::function<void(CFixtureDisk&)> make;
        int nRoll;          // shown first
        std::string strDir; // its folder, under the disk
    } cases[] = {
        {"beside Roll1 and Roll2", [&](CFixtureDisk& d) { backup(d).Roll(1, 2).Roll(2, 1); }, 1,
         "Images/Roll1"},
        {"Roll1 emptied", [&](CFixtureDisk& d) { backup(d).Folder("Images/Roll1").Roll(2, 1); }, 2,
         "Images/Roll2"},
        {"beside Roll2 alone", [&](CFixtureDisk& d) { backup(d).Roll(2, 1); }, 2, "Images/Roll2"},
        // No roll lists a picture but the root does: the root, without a message.
        {"no roll with pictures, the root with one",
         [&](CFixtureDisk& d) { backup(d).Picture("Images/a.jpg", 32, 24); }, 0, "Images"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptMessageBoxes({});
        CFixtureDisk disk;
        c.make(disk);
        RunViewer(disk, [&](CViewerDlg& dlg) {
            EXPECT_EQ(Peer(dlg).m_nCurRoll, c.nRoll);
            EXPECT_EQ(Peer(dlg).m_strRollDir, disk / c.strDir);
            EXPECT_GT(dlg.RollPictureCount(), 0);
            // Numbers and buttons as the folders give them: the copy keeps its button.
            EXPECT_EQ(Peer(dlg).m_nRolls, static_cast<int>(ListRolls(Peer(dlg).m_strRoot).size()));
        });
        EXPECT_TRUE(RecordedMessageBoxes().empty());
    }
}

TEST_F(Startup, ExitWaitsForTheFirstThumbnailsThenEnds) {
    CFixtureDisk disk;
    disk.Roll(1, 1).Roll(2, 1);
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    PostTestAction([&] {
        TestKey(&dlg, VK_ESCAPE);
        EXPECT_TRUE(Peer(dlg).m_bExitPending);
        EXPECT_NE(dlg.m_hWnd, nullptr);
        TestClick(dlg.GetDlgItem(IDC_EXIT), {3, 3});
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(Startup, EightBitDisplayTakesThePaletteAndBlacksOutAtExit) {
    ForceDisplayDepth(8);
    CFixtureDisk disk;
    disk.Roll(1, 1);
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    PostTestAction([&] {
        EXPECT_FALSE(Peer(dlg).m_bTrueColorDisplay);
        EXPECT_NE(Peer(dlg).m_pDisplayPalette, nullptr);
        Peer(dlg).m_bAllLoaded = TRUE;
        dlg.UpdateWindow();
        TestKey(&dlg, VK_ESCAPE);
        EXPECT_EQ(Peer(dlg).m_pDisplayPalette, nullptr);
        EXPECT_EQ(TestGetPixel(&dlg, 500, 500), RGB(0, 0, 0));
        EXPECT_EQ(TestGetPixel(&dlg, 5, 5), RGB(0, 0, 0));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(Startup, MaximiseIsIgnoredAtTheStartRectangleAndRestoresItLater) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    const INT_PTR result = RunViewer(disk, [&](CViewerDlg& dlg) {
        // Restored where the window system maximised it, the window is still at the rectangle.
        dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        EXPECT_FALSE(dlg.IsZoomed());
        dlg.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
        EXPECT_FALSE(dlg.IsZoomed());
        dlg.MoveWindow(10, 20, 600, 400);
        dlg.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc, Peer(dlg).m_rcMaxWindow);
        EXPECT_TRUE(dlg.IsZoomed());
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(Startup, AsksForTheMaximisedWindowAndLaysOutFromTheRectangleItIsGiven) {
    // Work areas a desktop leaves a maximised window: panels at the bottom, top, left.
    const CRect given[] = {{0, 0, 1024, 736}, {0, 32, 1024, 768}, {48, 0, 1024, 768}};
    for (const CRect& area : given) {
        ForceMaximisedWindowRect(area.left, area.top, area.Width(), area.Height());
        CFixtureDisk disk;
        disk.Roll(1, 3);
        const INT_PTR result = RunViewer(disk, [&](CViewerDlg& dlg) {
            EXPECT_TRUE(dlg.IsZoomed());
            CRect rc;
            dlg.GetWindowRect(&rc);
            EXPECT_EQ(rc, area);
            EXPECT_EQ(Peer(dlg).m_rcMaxWindow, area);
            CRect client;
            dlg.GetClientRect(&client);
            EXPECT_EQ(Peer(dlg).m_rcView.right, client.right);
            EXPECT_EQ(Peer(dlg).m_rcView.bottom, client.bottom);
            ASSERT_FALSE(Peer(dlg).m_cellRects.empty());
            EXPECT_LE(Peer(dlg).m_cellRects.back().bottom, client.bottom);
            // At the rectangle given, the maximise command changes nothing.
            dlg.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
            dlg.GetWindowRect(&rc);
            EXPECT_EQ(rc, area);
            dlg.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL) << area.top;
    }
}

// The start files asked for before the program moved to the folder it starts in are not that
// folder's: the window reads its own logo instead of taking their bytes.
TEST_F(Startup, TheLogoAskedForElsewhereIsNotTakenForTheStartFolders) {
    CFixtureDisk disk, elsewhere;
    disk.Roll(1, 1).Logo(64, 32);
    elsewhere.Logo(40, 20);
    std::pair<std::shared_ptr<CDiscReader::CRead>, std::shared_ptr<CDiscReader::CRead>> reads;
    {
        CCurrentDirectory there(elsewhere.Path());
        CReadLog log("logo.jpg", [] { return true; });
        reads = CViewerDlg::AskStartFiles(CViewerDlg::StartFilePath("splash.jpg"));
        ASSERT_NE(reads.second, nullptr);
        EXPECT_TRUE(log.WaitForGate()); // opened there, before the move
    }
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    dlg.ShowSplash(CViewerDlg::StartFilePath("splash.jpg"), std::move(reads.first),
                   std::move(reads.second));
    PostTestAction([&] {
        EXPECT_EQ(Peer(dlg).m_logo.m_image.Width(), 64);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(Startup, TheSplashAndTheLogoAreReadBeforeTheMainWindowEachInOnePass) {
    for (const bool askedAtStart : {true, false}) {
        SCOPED_TRACE(askedAtStart ? "asked at the program's start" : "asked by the splash");
        CFixtureDisk disk;
        disk.Roll(1, 2).Logo().Splash();
        CCurrentDirectory here(disk.Path());
        CReadLog log("logo.jpg", [] { return true; });
        CViewerDlg dlg;
        if (askedAtStart) {
            auto [splash, logo] = CViewerDlg::AskStartFiles("splash.jpg");
            ASSERT_NE(splash, nullptr);
            ASSERT_NE(logo, nullptr);
            // Both read before the splash is made (the splash first): its window takes them.
            EXPECT_TRUE(log.WaitForGate());
            dlg.ShowSplash("splash.jpg", std::move(splash), std::move(logo));
        } else {
            dlg.ShowSplash("splash.jpg");
            // The logo is read while the splash is up, before the main window is made.
            EXPECT_TRUE(log.WaitForGate());
        }
        PostTestAction([&] {
            EXPECT_TRUE(Peer(dlg).m_logo.m_bLoaded);
            dlg.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(Peer(dlg).m_splash.m_bLoaded);
        dlg.CloseSplash();
        // A second read from the start would cost a disc a second seek to the file.
        const std::vector<CReadLog::Read> reads = log.Reads();
        for (const char* file : {"splash.jpg", "logo.jpg"}) {
            SCOPED_TRACE(file);
            EXPECT_EQ(std::count_if(reads.begin(), reads.end(),
                                    [&](const CReadLog::Read& r) {
                                        return r.Tail() == file && r.offset == 0;
                                    }),
                      1);
        }
    }
}
