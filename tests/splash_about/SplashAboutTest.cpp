// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window and the About box: sizes, texts, closing, and their place in start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AboutDlg.h"
#include "app/PictureDecoder.h"
#include "app/PictureDecoderSeam.h"
#include "app/SplashDlg.h"
#include "app/ViewerApp.h"
#include "app/ViewerDlg.h"
#include "imaging/ImageBuffer.h"
#include "platform/App.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Bitmaps.h"
#include "resources/Resources.h"
#include "support/FixtureDisk.h"
#include "support/HostileJpeg.h"
#include "support/ReadLog.h"
#include "support/TestPictures.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

using Splash = ViewerTestBase;
using AboutBox = ViewerTestBase;

// The whole start-up as the program runs it, `body` inside the main window's loop before its
// first paint has necessarily run. A start that never reached the loop is a test failure.
void RunProgram(const CFixtureDisk& disk, const std::function<void(CViewerDlg&)>& body) {
    // Declared before the app, so it is destroyed after it and covers the program's whole life.
    CCurrentDirectory here(disk.Path());
    CViewerApp app;
    bool bRan = false;
    // Posted before InitInstance because that call returns only once the main window's loop has
    // ended. The lambda captures locals by reference, and they outlive that loop.
    PostTestAction([&] {
        bRan = true;
        auto* dlg = static_cast<CViewerDlg*>(app.m_pMainWnd);
        body(*dlg);
        // The body may have ended the viewer itself. Only a main window that still exists and is
        // visible is ended here, so that InitInstance can return.
        if (dlg->m_hWnd != nullptr && dlg->IsWindowVisible()) {
            dlg->EndDialog(IDCANCEL);
        }
    });
    // InitInstance returns false after a good run as well as after a failed start, so its result
    // cannot tell the two apart; bRan does.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(bRan) << "the viewer did not start";
}

CRect WindowRect(CWnd& wnd) {
    CRect rc;
    wnd.GetWindowRect(&rc);
    return rc;
}

// A splash window made alone from the file at `path`.
struct LoneSplash {
    // The file name must be set before Create, since callers read m_bLoaded, the size and the
    // pixels as soon as the constructor returns.
    CSplashDlg dlg;
    explicit LoneSplash(const std::string& path) {
        dlg.m_strFile = path;
        EXPECT_TRUE(dlg.Create(nullptr));
        // No message loop runs around a lone splash, so the paint is forced here; without it the
        // pixel checks would have no drawing to read.
        dlg.UpdateWindow();
    }
};

} // namespace

// The first window gets a file that is no picture and so keeps the template's size and place. It
// is the reference: the picture's window must share its top left corner while taking its own width
// and height, so it is not centred anew for the picture's size.
TEST_F(Splash, TakesThePicturesOuterSizeWhereTheTemplateWasCentred) {
    CFixtureDisk disk;
    disk.Splash(400, 300).File("broken.jpg", "not a picture");
    LoneSplash plain(disk / "broken.jpg");
    LoneSplash picture(disk / "splash.jpg");
    EXPECT_TRUE(picture.dlg.m_bLoaded);
    const CRect rcPlain = WindowRect(plain.dlg), rcPicture = WindowRect(picture.dlg);
    EXPECT_EQ(rcPicture.Width(), 400);
    EXPECT_EQ(rcPicture.Height(), 300);
    EXPECT_EQ(rcPicture.left, rcPlain.left);
    EXPECT_EQ(rcPicture.top, rcPlain.top);
    EXPECT_EQ(picture.dlg.m_rcClient, CRect(0, 0, 400, 300));
    // The picture fills the window.
    EXPECT_TRUE(QuadrantsMatch(
        [&](int x, int y) {
            const COLORREF c = TestGetPixel(&picture.dlg, x, y);
            return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
        },
        0, 0, 400, 300));
}

// The expected size is half of the picture's on both sides, 2048 / 2 = 1024 and 512 / 2 = 256,
// which keeps the 4:1 shape. The position is checked against the work area the system reports, not
// against fixed numbers.
TEST_F(Splash, APictureLargerThanTheWorkAreaIsScaledDownToFitInsideIt) {
    CFixtureDisk disk;
    disk.Splash(2048, 512);
    LoneSplash splash(disk / "splash.jpg");
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    const CRect rc = WindowRect(splash.dlg);
    EXPECT_EQ(rc.Width(), 1024);
    EXPECT_EQ(rc.Height(), 256);
    EXPECT_GE(rc.left, work.left);
    EXPECT_GE(rc.top, work.top);
    EXPECT_LE(rc.right, work.right);
    EXPECT_LE(rc.bottom, work.bottom);
    EXPECT_EQ(splash.dlg.m_rcClient, CRect(0, 0, 1024, 256));
}

TEST_F(Splash, ACorruptPictureShowsTheTextCentredInTheTemplateSizedWindow) {
    CFixtureDisk disk;
    disk.File("splash.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "garbage");
    LoneSplash splash(disk / "splash.jpg");
    EXPECT_FALSE(splash.dlg.m_bLoaded);
    // The template's size is in dialog units. MapDialogRect turns it into pixels by the dialog's
    // font, so the expected client size follows the font instead of being a fixed pixel count.
    CRect rcTemplate(0, 0, 213, 142);
    splash.dlg.MapDialogRect(&rcTemplate);
    CRect rcClient;
    splash.dlg.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient, rcTemplate);

    // The text's ink lies around the middle, left and right of it alike.
    const COLORREF background = TestGetPixel(&splash.dlg, 0, 0);
    // The bounds start inside out, so the first pixel that differs from the corner's colour sets
    // all four. If there is none, right stays -1, which the assertion after the loops reports as
    // no text.
    int left = rcClient.right, right = -1, top = rcClient.bottom, bottom = -1;
    for (int y = 0; y < rcClient.bottom; ++y) {
        for (int x = 0; x < rcClient.right; ++x) {
            if (TestGetPixel(&splash.dlg, x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_GT(right - left, 40); // a line of text, not a dot
    // left + right is twice the middle of the ink, and rcClient.right is twice the middle of the
    // window, since client coordinates start at 0. This avoids halving: in a window 400 wide, ink
    // from 120 to 276 sums to 396, 4 away from 400 and so within the 6 allowed, which is 3 pixels
    // of real shift.
    EXPECT_NEAR(left + right, rcClient.right, 6);
    EXPECT_NEAR(top + bottom, rcClient.bottom, 8);
}

// The depth is forced before the splash is made, so that loading its picture already sees an 8-bit
// display. Closing must release the palette and the window together, and a second close must find
// nothing left to do.
TEST_F(Splash, EightBitDisplayReducesThePictureThroughItsOwnPaletteBlock) {
    ForceDisplayDepth(8);
    CFixtureDisk disk;
    disk.Splash(160, 120);
    LoneSplash splash(disk / "splash.jpg");
    ASSERT_TRUE(splash.dlg.m_bLoaded);
    EXPECT_NE(splash.dlg.m_pPalette, nullptr);
    EXPECT_EQ(splash.dlg.m_picture.m_image.m_nFormat, PixelIndexed8);
    splash.dlg.CloseSplash();
    EXPECT_EQ(splash.dlg.m_pPalette, nullptr);
    EXPECT_EQ(splash.dlg.GetSafeHwnd(), nullptr);
    splash.dlg.CloseSplash(); // twice is harmless
}

TEST_F(Splash, ShownAtStartAndClosedOnceTheFirstThumbnailIsDrawn) {
    CFixtureDisk disk;
    disk.Roll(1, 3).Splash(400, 300);
    bool bShownAtStart = false;
    RunProgram(disk, [&](CViewerDlg& dlg) {
        // The splash counts as shown at start only while the pictures are still being loaded. If
        // loading were already over or the window gone, bShownAtStart would stay false and fail
        // the check after the run.
        if (!Peer(dlg).m_bAllLoaded && Peer(dlg).m_splash.GetSafeHwnd() != nullptr) {
            bShownAtStart = Peer(dlg).m_splash.IsWindowVisible() != FALSE;
        }
        // Forces the main window's paint now instead of waiting for the loop. That paint draws the
        // first thumbnail, and the splash must be gone by the time the call returns.
        dlg.UpdateWindow();
        EXPECT_EQ(Peer(dlg).m_splash.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(dlg.IsWindowVisible());
    });
    EXPECT_TRUE(bShownAtStart);
}

namespace {

// The splash picture and the "View" button as the screen shows them, not only as drawn.
::testing::AssertionResult SplashAndButtonBarOnScreen(CViewerDlg& dlg) {
    if (Peer(dlg).m_splash.GetSafeHwnd() == nullptr) {
        return ::testing::AssertionFailure() << "no splash window";
    }
    // Reads the screen instead of the window's own drawing, so a splash that was painted but has
    // not reached the screen fails. A mismatch is returned as it is, with the message
    // QuadrantsMatch gave it.
    const ::testing::AssertionResult splash = QuadrantsMatch(
        [&](int x, int y) {
            const COLORREF c = TestScreenPixel(&Peer(dlg).m_splash, x, y);
            return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
        },
        0, 0, 400, 300);
    if (!splash) {
        return splash;
    }
    CWnd* view = dlg.GetDlgItem(IDC_VIEW);
    // Two counts over the button's top left 26 x 26 pixels: those that are not black on screen,
    // and those where the screen differs from what the button drew.
    int nDrawn = 0, nDiffering = 0;
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 26; ++x) {
            const COLORREF shown = TestScreenPixel(view, x, y);
            nDrawn += shown != RGB(0, 0, 0) ? 1 : 0;
            nDiffering += shown != TestGetPixel(view, x, y) ? 1 : 0;
        }
    }
    // At least 100 of the 676 pixels must be drawn and not one may differ. The first condition is
    // needed because a button that is black both on screen and in its drawing would differ
    // nowhere.
    if (nDrawn < 100 || nDiffering > 0) {
        return ::testing::AssertionFailure()
               << "the View button shows " << nDrawn << " drawn pixels, " << nDiffering
               << " unlike its drawing";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Both decodes are held, so the start stops twice at a known point. The observer checks the screen
// at each stop and then releases the decode it was waiting for, which lets the paint go on: Pic01
// once the splash and the button bar are on screen, Pic02 once the splash is gone and the first
// thumbnail is visible.
TEST_F(Splash, OnScreenWithTheButtonBarWhileTheFirstThumbnailDecodesAndGoneBeforeTheSecond) {
    CFixtureDisk disk;
    disk.Roll(1, 3).Splash(400, 300);
    CPictureDecoderSeam::HoldDecodesOf({"Pic01", "Pic02"});
    int nFirstWaits = 0;
    bool bFirstShown = false, bSecondSeen = false;
    // Runs while the user-interface thread waits for a held decode.
    ObservePaintWaits([&] {
        auto* dlg =
            AfxGetApp() != nullptr ? static_cast<CViewerDlg*>(AfxGetApp()->m_pMainWnd) : nullptr;
        // The observer can be called before there is an app, a main window or a filled picture
        // list. The size check also guards the accesses to entries 0 and 1 below.
        if (dlg == nullptr || dlg->m_hWnd == nullptr || Peer(*dlg).m_pictures.size() < 2) {
            return;
        }
        if (!Peer(*dlg).m_pictures[0].m_image.HasPixels()) {
            // The first decode is held until the screen shows the start (a few paints at most).
            ::testing::AssertionResult shown = SplashAndButtonBarOnScreen(*dlg);
            // The counter moves only when the screen does not match yet. After 100 such waits the
            // decode is released anyway, so the run goes on and the expectation prints what was
            // still wrong.
            if (shown || ++nFirstWaits == 100) {
                EXPECT_TRUE(shown);
                bFirstShown = shown;
                CPictureDecoderSeam::ReleaseDecodesOf("Pic01");
            }
        } else if (!Peer(*dlg).m_pictures[1].m_image.HasPixels() && !bSecondSeen) {
            // Set first, so the checks of the second stop are made once even if the observer is
            // called again before Pic02 has pixels.
            bSecondSeen = true;
            EXPECT_EQ(Peer(*dlg).m_splash.GetSafeHwnd(), nullptr);
            const CRect cell = Peer(*dlg).m_cellRects[0];
            const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
            // The middle of the first cell must be drawn, and the screen must show the same colour
            // there: the thumbnail has to be visible before the second decode ends, not merely
            // painted.
            EXPECT_NE(TestGetPixel(dlg, x, y), RGB(0, 0, 0));
            EXPECT_EQ(TestScreenPixel(dlg, x, y), TestGetPixel(dlg, x, y));
            CPictureDecoderSeam::ReleaseDecodesOf("Pic02");
        }
    });
    RunProgram(disk, [](CViewerDlg& dlg) { dlg.UpdateWindow(); });
    // The observer holds references to this test's locals, so it must be removed before they go
    // out of scope.
    ObservePaintWaits({});
    CPictureDecoderSeam::HoldDecodesOf({});
    // The expectations inside the observer prove nothing if it was not called at the right
    // moments; these two flags show that both stops were reached.
    EXPECT_TRUE(bFirstShown);
    EXPECT_TRUE(bSecondSeen);
}

TEST_F(Splash, EscapeClosesItAndTheViewerGoesOn) {
    CFixtureDisk disk;
    disk.Roll(1, 3).Splash(400, 300);
    RunProgram(disk, [&](CViewerDlg& dlg) {
        // A failed ASSERT leaves only this lambda. RunProgram then still ends the main window, so
        // the run finishes.
        ASSERT_NE(Peer(dlg).m_splash.GetSafeHwnd(), nullptr);
        TestKey(&Peer(dlg).m_splash, VK_ESCAPE);
        EXPECT_EQ(Peer(dlg).m_splash.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(dlg.IsWindowVisible());
        dlg.UpdateWindow(); // the first thumbnail finds it closed already
        EXPECT_TRUE(dlg.IsWindowVisible());
    });
}

// The splash's picture decodes on a worker while the start keeps reading Escape: a press ends
// the decode at once, the splash shows its text, and the key stays queued for its window.
TEST_F(Splash, EscapeEndsTheDecodeOfItsPictureAndStaysForItsWindow) {
    CFixtureDisk disk;
    disk.Splash(400, 300).Picture("other.jpg", 400, 300);
    LoneSplash other(disk / "other.jpg");
    // Shows that a picture of the same size loads when no Escape is waiting, so the failed load
    // below is due to the key.
    ASSERT_TRUE(other.dlg.m_bLoaded);
    // Held for seconds unless the decode is abandoned.
    CPictureDecoderSeam::HoldDecodesOf({"splash.jpg"});
    // The key is posted, not handled: no loop runs here, so it sits in the queue of another window
    // when the next splash starts its decode. KeyWaiting at the end then shows that the decode
    // noticed the key without taking it.
    TestPostKey(&other.dlg, VK_ESCAPE);
    LoneSplash held(disk / "splash.jpg");
    CPictureDecoderSeam::HoldDecodesOf({});
    EXPECT_FALSE(held.dlg.m_bLoaded);
    EXPECT_TRUE(KeyWaiting(VK_ESCAPE));
}

// A disc whose splash, logo and thumbnails are headers padded with zeros to 100 MB: the start
// reads no more of them than their pictures can need, and Escape ends the viewer at the first
// thumbnail as on any disc.
TEST_F(Splash, AStartFromZeroPaddedFilesReadsLittleAndEndsAtEscape) {
    constexpr std::uint64_t kSize = std::uint64_t{100} << 20;
    CFixtureDisk disk;
    disk.Roll(1, 3, CFixtureDisk::kLoRes);
    JpegRecipe recipe;
    recipe.width = 400;
    recipe.height = 300;
    for (const std::string& name : {std::string("splash.jpg"), std::string("logo.jpg"),
                                    std::string("Images/Roll1/LoRes/Pic01.jpg"),
                                    std::string("Images/Roll1/LoRes/Pic02.jpg")}) {
        ASSERT_FALSE(WriteZeroPaddedJpeg(disk / name, recipe, kSize).empty()) << name;
    }
    // Made before the app, so that it is in place for the reads of the start.
    CReadLog log;
    CCurrentDirectory here(disk.Path());
    CViewerApp app;
    bool bEnded = false;
    PostTestAction([&] {
        auto* dlg = static_cast<CViewerDlg*>(app.m_pMainWnd);
        // Posted before the paint is forced, so the key is already waiting when the first
        // thumbnail's turn comes. The viewer must be hidden by the time UpdateWindow returns.
        TestPostKey(dlg, VK_ESCAPE);
        dlg->UpdateWindow();
        bEnded = !dlg->IsWindowVisible();
        if (!bEnded) {
            dlg->EndDialog(IDOK); // the test goes on to report it
        }
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(bEnded) << "Escape did not end the viewer";
    // The greatest offset logged over all reads must stay below 4 << 20 = 4,194,304 bytes, a
    // twenty-fifth of the size of each padded file. One read near the end of any of them would
    // break this.
    std::uint64_t furthest = 0;
    for (const CReadLog::Read& read : log.Reads()) {
        furthest = std::max(furthest, read.offset);
    }
    EXPECT_LT(furthest, std::uint64_t{4} << 20);
}

TEST_F(Splash, ClosedBeforeTheMessagesOfAFailedStart) {
    CFixtureDisk disk;
    disk.Folder("Images/Roll1").Folder("Images/Roll2").Splash(400, 300);
    // The observer is set before the app exists, so it goes through this pointer, which is null
    // until the app has been made.
    CViewerApp* pApp = nullptr;
    std::vector<bool> splashAtBox;
    ObserveMessageBoxes([&](const MessageBoxCall&) {
        auto* dlg = pApp != nullptr ? static_cast<CViewerDlg*>(pApp->m_pMainWnd) : nullptr;
        splashAtBox.push_back(dlg != nullptr && Peer(*dlg).m_splash.GetSafeHwnd() != nullptr);
    });
    CCurrentDirectory here(disk.Path());
    CViewerApp app;
    pApp = &app;
    EXPECT_FALSE(app.InitInstance());
    const auto& boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // rfind with start position 0 can match only at the beginning, so this compares the prefix and
    // leaves the rest of the message, such as a path, open.
    EXPECT_EQ(boxes[0].text.rfind("No images found in this directory:", 0), 0u);
    EXPECT_EQ(boxes[1].text.rfind("There are no JPEG images", 0), 0u);
    EXPECT_EQ(splashAtBox, (std::vector<bool>{false, false}));
}

TEST_F(Splash, ADataFileThatCannotBeReadIsReportedAboveTheMainWindowWhileTheSplashCloses) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"larger than a data file may be",
         [](const std::string& path) {
             ASSERT_TRUE(std::ofstream(path).good());
             // Extends the empty file to 17 << 20 = 17,825,792 bytes without writing them, so the
             // size alone makes the case.
             ASSERT_EQ(::truncate(path.c_str(), 17 << 20), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFixtureDisk disk;
        disk.Roll(1, 3).Splash(400, 300);
        // Comes after Roll, which creates the Images folder that the entry is made in.
        c.make(disk / "Images/ImgData.ini");
        // The box is shown as to a user over the splash, the active window as the window
        // manager made it. Inside the box's loop the first thumbnail drawn closes the splash
        // (or the test does, as it would); the box is answered a few turns of its loop later,
        // once everything the closing left to the loop has run.
        bool bSplashUnderBox = false;
        int nCalls = 0, nTurnsClosed = 0;
        // Scripted boxes would be answered without being shown. This test needs the box's own loop
        // to run, so the boxes are shown and the function below decides when each is answered.
        StopScriptingMessageBoxes();
        AnswerShownMessageBoxesWhen([&] {
            auto* dlg = static_cast<CViewerDlg*>(AfxGetApp()->m_pMainWnd);
            const bool bOpen = dlg != nullptr && Peer(*dlg).m_splash.GetSafeHwnd() != nullptr;
            // The first call only records the splash and activates it. If the splash is still open
            // at the second call, that call closes it, and calls three to five raise nTurnsClosed
            // to 1, 2 and 3, so the fifth answers the box. If the thumbnail closed it earlier, the
            // count starts sooner.
            if (nCalls++ == 0) {
                bSplashUnderBox = bOpen;
                if (bOpen) {
                    TestActivateWindow(&Peer(*dlg).m_splash);
                }
                return false;
            }
            if (bOpen) {
                dlg->CloseSplash();
            } else {
                ++nTurnsClosed;
            }
            return nTurnsClosed >= 3;
        });
        const CWnd* pMain = nullptr;
        RunProgram(disk, [&](CViewerDlg& dlg) {
            // Kept as an address to compare with after the run; the window is gone by then and
            // must not be used through it.
            pMain = &dlg;
            EXPECT_TRUE(dlg.IsWindowVisible());
        });
        StopAnsweringShownMessageBoxes();
        // Back to scripted boxes before the assertions, so that a failed one does not leave the
        // shown mode on for later tests.
        ScriptMessageBoxes({});
        const std::vector<ShownMessageBox>& shown = ShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text.rfind("Error reading from image data file: ", 0), 0u);
        EXPECT_TRUE(bSplashUnderBox);
        EXPECT_TRUE(shown[0].answeredWhenReady);
        // The splash was the active window when the box came up, yet the box must belong to the
        // main window, because the splash closes while the box is still open.
        EXPECT_EQ(shown[0].keptAbove, pMain);
    }
}

TEST_F(Splash, KeptAboveTheMainWindowOnceThatIsShown) {
    CFixtureDisk disk;
    disk.Roll(1, 3).Splash(400, 300);
    CPictureDecoderSeam::HoldDecodesOf({"Pic01"});
    // Stays empty until the splash has been seen once, which also makes the observer do its work
    // only once. It is a copy of the window's state, so it can be checked after the window is
    // gone.
    std::optional<WindowSystemOwner> splash;
    const CWnd* pMain = nullptr;
    // Runs while the first thumbnail's decode is held: the splash is up over the main window.
    ObservePaintWaits([&] {
        auto* dlg =
            AfxGetApp() != nullptr ? static_cast<CViewerDlg*>(AfxGetApp()->m_pMainWnd) : nullptr;
        if (dlg == nullptr || dlg->m_hWnd == nullptr || splash.has_value()) {
            return;
        }
        if (Peer(*dlg).m_splash.GetSafeHwnd() != nullptr) {
            splash = TestWindowSystemOwner(&Peer(*dlg).m_splash);
        }
        pMain = dlg;
        // Released whether or not the splash was found, so the start goes on and a missing splash
        // is reported after the run.
        CPictureDecoderSeam::ReleaseDecodesOf("Pic01");
    });
    RunProgram(disk, [](CViewerDlg& dlg) { dlg.UpdateWindow(); });
    ObservePaintWaits({});
    CPictureDecoderSeam::HoldDecodesOf({});
    ASSERT_TRUE(splash.has_value()) << "no splash while the first thumbnail decoded";
    EXPECT_EQ(splash->keptAbove, pMain);
    // A dialog kept above the main window but not modal, unlike the About box below: the main
    // window is not blocked while the splash is up.
    EXPECT_TRUE(splash->dialog);
    EXPECT_FALSE(splash->modal);
}

TEST_F(AboutBox, StaysTheMainWindowsModalDialogWhenTheMainWindowIsActivated) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    RunViewer(disk, [](CViewerDlg& dlg) {
        CAboutDlg about(&dlg);
        // Posted before DoModal, which does not return until the dialog ends; the action runs
        // inside its loop and ends it.
        PostTestAction([&] {
            for (const char* when : {"shown", "after the main window was activated"}) {
                const WindowSystemOwner owner = TestWindowSystemOwner(&about);
                EXPECT_EQ(owner.keptAbove, &dlg) << when;
                EXPECT_TRUE(owner.dialog) << when;
                EXPECT_TRUE(owner.modal) << when;
                EXPECT_TRUE(owner.keptAboveBlocked) << when;
                // Activates the main window at the end of the first pass, so the second pass
                // repeats the same checks in the state this leaves behind.
                dlg.BringWindowToTop();
            }
            about.EndDialog(IDOK);
        });
        EXPECT_EQ(about.DoModal(), IDOK);
    });
}

TEST_F(AboutBox, ShowsCaptionVersionIconAndOkCentredOverTheMainWindow) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    RunViewer(disk, [](CViewerDlg& dlg) {
        CAboutDlg about(&dlg);
        PostTestAction([&] {
            const std::string app = AfxGetAppName();
            EXPECT_EQ(about.GetWindowText(), "About " + app + "...");
            EXPECT_EQ(TestShownText(about.GetDlgItem(IDC_VERSION)), app + " PC Version 2.10");
            EXPECT_EQ(TestShownText(about.GetDlgItem(IDOK)), "OK");

            // Every static text shows its own line; the icon shows no text at all.
            std::vector<std::string> texts;
            CWnd* icon = nullptr;
            // Tells the remaining children apart by what they show, not by ID: one without text is
            // taken for the icon, the others are the static lines.
            for (CWnd* child : about.GetChildren()) {
                if (child->GetDlgCtrlID() == IDC_VERSION || child->GetDlgCtrlID() == IDOK) {
                    continue;
                }
                const std::string text = TestShownText(child);
                if (text.empty()) {
                    icon = child;
                } else {
                    texts.push_back(text);
                }
            }
            EXPECT_EQ(texts.size(), 2u);
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Corvane"), texts.end());
            ASSERT_NE(icon, nullptr);
            const CBitmapResource* res = FindBitmapResource(IDR_MAINFRAME);
            ASSERT_NE(res, nullptr);
            // Counts the icon's pixels that equal the resource's, each looked up through the
            // palette. The total must be the full area, so a single wrong pixel fails.
            int nSame = 0;
            for (int y = 0; y < res->nHeight; ++y) {
                for (int x = 0; x < res->nWidth; ++x) {
                    const CBitmapColor c = kBitmapPalette[BitmapPixelIndex(*res, x, y)];
                    nSame += TestRenderedPixel(icon, x, y) == RGB(c.r, c.g, c.b) ? 1 : 0;
                }
            }
            EXPECT_EQ(nSame, res->nWidth * res->nHeight);

            const CRect rcMain = WindowRect(dlg), rcAbout = WindowRect(about);
            // Sums of opposite edges are twice the centres, so the 2 allowed is one pixel of
            // shift. That leaves room for rounding: a box 301 wide over a window from 0 to 1024
            // starts at 361 and ends at 662, and 1023 is 1 away from 1024.
            EXPECT_NEAR(rcAbout.left + rcAbout.right, rcMain.left + rcMain.right, 2);
            EXPECT_NEAR(rcAbout.top + rcAbout.bottom, rcMain.top + rcMain.bottom, 2);
            about.EndDialog(IDOK);
        });
        EXPECT_EQ(about.DoModal(), IDOK);
    });
}
