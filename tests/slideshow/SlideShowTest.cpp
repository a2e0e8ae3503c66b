// SPDX-License-Identifier: GPL-3.0-or-later
// The slide show end to end: the real main window on fixture disks, its steps fired by the test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ViewerDlg.h"
#include "platform/MessageBox.h"
#include "platform/TestSeams.h"
#include "platform/Window.h"
#include "resources/Bitmaps.h"
#include "resources/Resources.h"
#include "support/FixtureDisk.h"
#include "support/TestPictures.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

using SlideShow = ViewerTestBase;

// Drives the real main window to check when the show starts, which picture comes next and what
// stops it. The table test carries most of the rules: each entry opens the viewer on its own disk,
// goes to a starting picture, performs its steps and compares picture, running state, message
// boxes and armed timer after each one. The tests fire the timer themselves instead of waiting for
// it. Painting matters as much as clicking, because drawing the running show arms its next step,
// so the helpers that click also update the window before they return.
const std::string kNoneVisible = "All images have been excluded from the slide show.";
const std::string kOnlyOne = "Cannot run a slide show with only one image.";

// An ImgData.ini section hiding the given pictures of roll 1.
std::string HiddenSection(const std::set<int>& hidden) {
    std::string text = "[Roll1]\r\n";
    for (int i : hidden) {
        // The set holds 0-based picture indices while the file names count from 1, so index 1
        // writes the line of PictureName(2). An empty set leaves the bare section header, which
        // hides nothing.
        text += CFixtureDisk::PictureName(i + 1) + "=0,0,0,0,0,0,0,0;100;0,0;1\r\n";
    }
    return text;
}

// Clicks near the button's top left corner, then has pending painting done at once. Without the
// update a caller could read old pixels, or find no timer armed because the show has not been
// drawn yet.
void Click(CViewerDlg& dlg, int id) {
    TestClick(dlg.GetDlgItem(id), {5, 5});
    dlg.UpdateWindow();
}

// Clicks the middle of the cell, which makes picture i (0-based) the current one and leaves the
// grid showing.
void SelectThumbnail(CViewerDlg& dlg, int i) {
    const CRect& box = Peer(dlg).m_cellRects[static_cast<size_t>(i)];
    TestClick(&dlg, {(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    dlg.UpdateWindow();
}

// Double-clicks the middle of the cell, which makes picture i current and switches to the enlarged
// view, so the grid must be showing when this is called.
void OpenEnlarged(CViewerDlg& dlg, int i) {
    const CRect& box = Peer(dlg).m_cellRects[static_cast<size_t>(i)];
    TestDoubleClick(&dlg, {(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    dlg.UpdateWindow();
}

// The interval timer 2 of the main window is armed with; 0 when it is not armed.
UINT ArmedInterval(CViewerDlg& dlg) {
    for (const ArmedTimer& t : ArmedTimers()) {
        // Window and id must both match, since the list can hold timers of other windows or with
        // other ids.
        if (t.wnd == &dlg && t.id == 2) {
            return t.elapse;
        }
    }
    return 0;
}

// The roll picture (1-based marker) the enlarged view shows.
int MarkerShown(CViewerDlg& dlg) {
    const CRect& rc = Peer(dlg).m_rcPicture;
    // The marker is read back from the drawn pixels inside the picture's rectangle, so this tells
    // what is really on screen and not just what m_nCurPicture claims.
    return MarkerAt(
        [&dlg](int x, int y) {
            const COLORREF c = TestGetPixel(&dlg, x, y);
            return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
        },
        rc.left, rc.top, rc.Width(), rc.Height());
}

// True when the button shows the bitmap, unpressed, pixel for pixel.
bool ButtonShows(CWnd* button, int bitmapId) {
    const CBitmapResource* bitmap = FindBitmapResource(bitmapId);
    // An unknown id counts as not shown, so the caller's expectation fails without a null pointer
    // being used.
    if (bitmap == nullptr) {
        return false;
    }
    for (int y = 0; y < bitmap->nHeight; ++y) {
        for (int x = 0; x < bitmap->nWidth; ++x) {
            // The loops stay inside the bitmap, so the index is not the -1 that outside
            // coordinates give.
            const CBitmapColor c = kBitmapPalette[BitmapPixelIndex(*bitmap, x, y)];
            if (TestGetPixel(button, x, y) != RGB(c.r, c.g, c.b)) {
                return false;
            }
        }
    }
    return true;
}

std::string Tip(CViewerDlg& dlg, int id) {
    std::string text;
    Peer(dlg).m_toolTip.GetText(text, dlg.GetDlgItem(id));
    return text;
}

// Play toggles the show, so a second Play stops it. Step is the interval timer firing, and the
// others stand for user input.
enum class Act { Play, Step, ShowHide, Next, Previous, Up, Down };

// One action and the state expected right after it. Picture numbers are 0-based, and an empty
// message means that no box may appear during the step.
struct Step {
    Act act;
    int nCurrent;                // the current picture after it
    bool bRunning;               // the show runs after it
    std::string strMessage = {}; // the message box it showed, if any
};

// One run of the viewer on a roll of nPictures pictures. The hidden set and nStart use 0-based
// indices, and the steps build on each other, each starting from the state the one before it left.
struct Case {
    const char* name;
    int nPictures;
    std::set<int> hidden;
    int nStart;     // current picture before the first step
    bool bFromGrid; // the steps begin in the grid, else in the enlarged view
    std::vector<Step> steps;
};

} // namespace

TEST_F(SlideShow, StepsThroughTheVisiblePicturesAndStopsWhenNoneIsLeft) {
    // In the third case pictures 0 and 1 of four are hidden: Play at 0 moves on to 2, the first
    // step goes to 3, and the next wraps past 0 and 1 back to 2. A hidden picture can still be
    // reached with Next and Previous, which is how the later cases get to the pictures they hide.
    // Hiding alone does not stop a show; that is decided when the next step looks for a visible
    // picture.
    const Case cases[] = {
        {"two of three hidden: refused", 3, {0, 1}, 0, true, {{Act::Play, 0, false, kOnlyOne}}},
        {"all hidden: refused", 2, {0, 1}, 0, false, {{Act::Play, 0, false, kNoneVisible}}},
        {"starts on the first visible after a hidden current one",
         4,
         {0, 1},
         0,
         false,
         {{Act::Play, 2, true}, {Act::Step, 3, true}, {Act::Step, 2, true}}},
        {"wraps from the last picture to the first",
         3,
         {},
         2,
         false,
         {{Act::Play, 2, true},
          {Act::Step, 0, true},
          {Act::Step, 1, true},
          {Act::Step, 2, true},
          {Act::Step, 0, true}}},
        {"hiding the other picture stops the show at the next step",
         2,
         {},
         0,
         false,
         {{Act::Play, 0, true},
          {Act::Next, 1, true},
          {Act::ShowHide, 1, true},
          {Act::Previous, 0, true},
          {Act::Step, 0, false, kOnlyOne}}},
        {"hiding both pictures: the step names none left",
         2,
         {},
         0,
         false,
         {{Act::Play, 0, true},
          {Act::Next, 1, true},
          {Act::ShowHide, 1, true},
          {Act::Previous, 0, true},
          {Act::ShowHide, 0, true},
          {Act::Step, 0, false, kNoneVisible}}},
        {"a hidden current picture stays until the next step",
         3,
         {},
         0,
         false,
         {{Act::Play, 0, true},
          {Act::ShowHide, 0, true},
          {Act::Step, 1, true},
          {Act::Step, 2, true},
          {Act::Step, 1, true}}},
        {"started from the grid on the selected picture",
         3,
         {},
         1,
         true,
         {{Act::Play, 1, true}, {Act::Step, 2, true}}},
        {"stopped and started again",
         3,
         {},
         0,
         false,
         {{Act::Play, 0, true},
          {Act::Play, 0, false},
          {Act::Step, 0, false},
          {Act::Play, 0, true},
          {Act::Step, 1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, c.nPictures).ImgData(HiddenSection(c.hidden));
        ScriptMessageBoxes({});
        RunViewer(disk, [&](CViewerDlg& dlg) {
            if (c.bFromGrid) {
                // Picture 0 is current when the window opens, so only another start needs a click.
                // The assertion below confirms both ways in.
                if (c.nStart != 0) {
                    SelectThumbnail(dlg, c.nStart);
                }
            } else {
                OpenEnlarged(dlg, c.nStart);
            }
            ASSERT_EQ(Peer(dlg).m_nCurPicture, c.nStart);
            const ViewMode modeBefore = Peer(dlg).m_nViewMode;
            for (size_t k = 0; k < c.steps.size(); ++k) {
                const Step& s = c.steps[k];
                SCOPED_TRACE("step " + std::to_string(k));
                // Counted before the action, so boxes from earlier steps are not mistaken for this
                // step's.
                const size_t nBoxes = RecordedMessageBoxes().size();
                switch (s.act) {
                case Act::Play:
                    Click(dlg, IDC_PLAY);
                    break;
                case Act::ShowHide:
                    Click(dlg, IDC_SHOW_HIDE);
                    break;
                case Act::Next:
                    Click(dlg, IDC_NEXT);
                    break;
                case Act::Previous:
                    Click(dlg, IDC_PREVIOUS);
                    break;
                case Act::Step:
                    // A stopped show has no timer to fire.
                    EXPECT_EQ(FireTimer(&dlg, CViewerDlg::kSlideShowTimer),
                              Peer(dlg).m_bSlideShow != FALSE);
                    // The step's repaint must happen here, because it arms the following step and
                    // draws the marker checked below.
                    dlg.UpdateWindow();
                    break;
                default:
                    break;
                }
                EXPECT_EQ(Peer(dlg).m_nCurPicture, s.nCurrent);
                EXPECT_EQ(Peer(dlg).m_bSlideShow != FALSE, s.bRunning);
                const auto& boxes = RecordedMessageBoxes();
                if (s.strMessage.empty()) {
                    EXPECT_EQ(boxes.size(), nBoxes);
                } else if (boxes.size() != nBoxes + 1) {
                    // With no new box, back() would be an older message or read an empty list, so
                    // the text is compared only when exactly one was added.
                    ADD_FAILURE() << "expected the message " << s.strMessage;
                } else {
                    EXPECT_EQ(boxes.back().text, s.strMessage);
                    EXPECT_EQ(boxes.back().icon, MbIcon::Exclamation);
                    EXPECT_EQ(boxes.back().buttons, MbButtons::Ok);
                }
                if (s.bRunning) {
                    // Each drawing of the running show arms one more step.
                    EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
                    EXPECT_EQ(ArmedInterval(dlg), 2000u);
                    // The marker counts from 1 and the current picture from 0: picture 2 must show
                    // marker 3.
                    EXPECT_EQ(MarkerShown(dlg), s.nCurrent + 1);
                } else {
                    EXPECT_EQ(ArmedInterval(dlg), 0u);
                    // A show that is not running after the very first step is a refused start.
                    // Later stops are left out because by then the show itself may have changed
                    // the view.
                    if (k == 0) {
                        EXPECT_EQ(Peer(dlg).m_nViewMode,
                                  modeBefore); // a refused start changes nothing
                    }
                }
            }
        });
    }
}

TEST_F(SlideShow, ARollWithoutPicturesRefusesToStart) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    RunViewer(disk, [](CViewerDlg& dlg) {
        // The roll's list emptied behind the window's back: the show must still not start.
        Peer(dlg).m_pictures.clear();
        // Pictures, cells and count are emptied together so that they agree with each other.
        Peer(dlg).m_cellRects.clear();
        Peer(dlg).m_nPictures = 0;
        dlg.OnPlay();
        EXPECT_FALSE(Peer(dlg).m_bSlideShow);
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text, kNoneVisible);
        // Passes if the call returns normally: with the list empty there is no current picture
        // whose flag could be changed.
        dlg.OnShowHide(); // nothing to hide
    });
}

TEST_F(SlideShow, ArrowKeysChangeTheIntervalOnlyWhileTheShowRuns) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    RunViewer(disk, [](CViewerDlg& dlg) {
        CWnd* play = dlg.GetDlgItem(IDC_PLAY);
        // A down key during the show would give 2500, so an unchanged 2000 proves that the key was
        // not taken.
        TestKey(play, VK_DOWN); // stopped: the key is not the show's
        EXPECT_EQ(Peer(dlg).m_nSlideInterval, 2000);

        Click(dlg, IDC_PLAY);
        ASSERT_TRUE(Peer(dlg).m_bSlideShow);
        // An up key takes off 500, but not below 1000. From 1400 the first one therefore gives
        // 1000 and not 900, the second changes nothing, and the two down keys lead to 1500 and
        // 2000.
        Peer(dlg).m_nSlideInterval = 1400;
        struct {
            UINT vk;
            int nAfter;
        } const keys[] = {{VK_UP, 1000}, {VK_UP, 1000}, {VK_DOWN, 1500}, {VK_DOWN, 2000}};
        for (const auto& key : keys) {
            // Keys go to the window with the focus, as real ones would, and to the dialog when
            // nothing has it.
            TestKey(CWnd::GetFocus() != nullptr ? CWnd::GetFocus() : &dlg, key.vk);
            EXPECT_EQ(Peer(dlg).m_nSlideInterval, key.nAfter);
        }
        // The keys went to the show only: the focus stayed where it was.
        EXPECT_EQ(CWnd::GetFocus(), play);
        // The new interval applies from the next arming on.
        TestKey(play, VK_UP);
        // The interval is already 1500, but the timer was armed with 2000 when the show was first
        // drawn. Changing the interval does not arm it again; firing it does.
        EXPECT_EQ(ArmedInterval(dlg), 2000u);
        FireTimer(&dlg, CViewerDlg::kSlideShowTimer);
        EXPECT_EQ(ArmedInterval(dlg), 1500u);

        // Stopping and starting again keeps the interval last set.
        Click(dlg, IDC_PLAY);
        // The first click stops the show and this one starts it again, with 1500 and not the
        // initial 2000.
        Click(dlg, IDC_PLAY);
        EXPECT_EQ(ArmedInterval(dlg), 1500u);
    });
}

TEST_F(SlideShow, PlayShowsItsStopFaceAndTheShowHideTipFollowsTheCurrentPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    RunViewer(disk, [](CViewerDlg& dlg) {
        CWnd* play = dlg.GetDlgItem(IDC_PLAY);
        EXPECT_TRUE(ButtonShows(play, 147));
        Click(dlg, IDC_PLAY);
        EXPECT_TRUE(ButtonShows(play, 148));
        // Play was pressed in the grid and switched to the enlarged view, so the view button must
        // have changed its face as well.
        EXPECT_TRUE(ButtonShows(dlg.GetDlgItem(IDC_VIEW), 134));
        dlg.Invalidate(TRUE); // a full repaint keeps the stop face
        dlg.UpdateWindow();
        EXPECT_TRUE(ButtonShows(play, 148));

        const std::string hide = "Hide the selected image when running the slide show";
        const std::string show = "Show the selected image when running the slide show";
        EXPECT_EQ(Tip(dlg, IDC_SHOW_HIDE), hide);
        // This hides picture 0, which stays current, so the tip now offers to show it again.
        Click(dlg, IDC_SHOW_HIDE);
        EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bHidden);
        EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bModified); // offered for saving
        EXPECT_EQ(Tip(dlg, IDC_SHOW_HIDE), show);
        // The step moves on to picture 1, which is not hidden, so the tip offers hiding once more.
        FireTimer(&dlg, CViewerDlg::kSlideShowTimer);
        EXPECT_EQ(Tip(dlg, IDC_SHOW_HIDE), hide);

        Click(dlg, IDC_PLAY);
        EXPECT_TRUE(ButtonShows(play, 147));
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged); // stopping leaves the view as it is
    });
}

TEST_F(SlideShow, ShowHideInTheGridHatchesTheThumbnail) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    RunViewer(disk, [](CViewerDlg& dlg) {
        const CRect box = Peer(dlg).m_cellRects[0];
        // The backing reaches about a fifteenth of the cell's width beyond the box. For a box 150
        // wide, e is 10, and the scan below takes the 18 pixels from left - 8 to left + 9 in the
        // row 5 above the top.
        const int e = box.Width() / 15;
        // The corner of the backing, outside the picture: solid before, hatched after.
        auto countBacking = [&] {
            int n = 0;
            for (int x = box.left - e + 2; x < box.left + e; ++x) {
                n += TestGetPixel(&dlg, x, box.top - e / 2) == RGB(200, 0, 0) ? 1 : 0;
            }
            return n;
        };
        const int nSolid = countBacking();
        Click(dlg, IDC_SHOW_HIDE);
        EXPECT_TRUE(Peer(dlg).m_pictures[0].m_bHidden);
        // Hatching leaves part of the pixels in another colour. Only a drop is required, as the
        // exact count depends on where the pattern falls.
        EXPECT_LT(countBacking(), nSolid);
        EXPECT_FALSE(Peer(dlg).m_bSlideShow);
    });
}

TEST_F(SlideShow, LeavingTheEnlargedViewOrSwitchingRollsStopsTheShow) {
    // Each way out gets its own viewer run, since either one ends the show. The casts give both
    // ids one type for the list.
    for (const int button : {static_cast<int>(IDC_VIEW), static_cast<int>(IDC_ROLL2)}) {
        SCOPED_TRACE(button);
        CFixtureDisk disk;
        disk.Roll(1, 3).Roll(2, 2);
        RunViewer(disk, [&](CViewerDlg& dlg) {
            Click(dlg, IDC_PLAY);
            ASSERT_TRUE(Peer(dlg).m_bSlideShow);
            Click(dlg, button);
            EXPECT_FALSE(Peer(dlg).m_bSlideShow);
            EXPECT_EQ(ArmedInterval(dlg), 0u);
            // Switching rolls also leaves the enlarged view, so both buttons end in the grid, but
            // only the roll button changes the current roll.
            EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
            EXPECT_TRUE(ButtonShows(dlg.GetDlgItem(IDC_PLAY), 147));
            EXPECT_EQ(Peer(dlg).m_nCurRoll, button == IDC_ROLL2 ? 2 : 1);
        });
    }
}

TEST_F(SlideShow, OtherCommandsAndAFullRepaintKeepItRunning) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    RunViewer(disk, [](CViewerDlg& dlg) {
        Click(dlg, IDC_PLAY);
        Click(dlg, IDC_ROTATE_LEFT);
        Click(dlg, IDC_ZOOM_IN);
        Click(dlg, IDC_NEXT);
        EXPECT_TRUE(Peer(dlg).m_bSlideShow);
        // Next moved from picture 0 to 1 without ending the show. The timer fired below goes on
        // from there to 2, not from the picture the show started on.
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
        EXPECT_EQ(ArmedInterval(dlg), 2000u);
        FireTimer(&dlg, CViewerDlg::kSlideShowTimer);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 2);
    });
}

TEST_F(SlideShow, ExitKillsTheTimer) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    RunViewer(disk, [](CViewerDlg& dlg) {
        Click(dlg, IDC_PLAY);
        // Makes sure that a timer is armed first, as otherwise the zero after the exit would prove
        // nothing.
        ASSERT_NE(ArmedInterval(dlg), 0u);
        Click(dlg, IDCANCEL);
        EXPECT_EQ(ArmedInterval(dlg), 0u);
    });
}
