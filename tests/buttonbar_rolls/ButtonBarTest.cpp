// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the main window's button bar: layout, bitmaps, pressed looks, tips and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/MainWindowFixture.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerHarness.h"

namespace {

using ButtonBar = MainWindowTest;

// The buttons the layout and view mode tests walk through, leaving out the roll buttons, whose
// visibility follows the number of rolls. A command button missing here is checked by neither
// test.
constexpr int kCommandIds[] = {IDC_VIEW,     IDC_FIRST,       IDC_PREVIOUS,     IDC_NEXT,
                               IDC_LAST,     IDC_ROTATE_LEFT, IDC_ROTATE_RIGHT, IDC_ZOOM_IN,
                               IDC_ZOOM_OUT, IDC_RESET,       IDC_CLIPBOARD,    IDC_SAVE,
                               IDC_PRINT,    IDC_HELP_BUTTON, IDC_EXIT,         IDC_PLAY,
                               IDC_COPY,     IDC_SHOW_HIDE,   IDC_SAVE_DATA,    IDC_RELOAD};
// The part of kCommandIds expected on screen in the enlarged view alone. An id absent from this
// list is expected in both modes, apart from Help, which also depends on the help file.
constexpr int kEnlargedIds[] = {IDC_FIRST,   IDC_PREVIOUS, IDC_NEXT,  IDC_LAST,
                                IDC_ZOOM_IN, IDC_ZOOM_OUT, IDC_RESET, IDC_RELOAD};

} // namespace

// A first run with two rolls records where the buttons and the picture area stand; the runs with
// one roll and with none must then show the same layout moved straight up by one common distance.
TEST_F(ButtonBar, OneRollOrNoneLiftsTheCommandButtonsAndThePictureArea) {
    // Two rolls: the reference layout with the roll row shown.
    std::map<int, CRect> places;
    CRect rcView, rcRollRow;
    {
        CFixtureDisk disk;
        disk.Roll(1, 1).Roll(2, 1);
        Run(disk, [&](CViewerDlg& dlg) {
            for (int id : kCommandIds) {
                places[id] = ClientRectOf(dlg, id);
            }
            rcView = Peer(dlg).m_rcView;
            rcRollRow = ClientRectOf(dlg, IDC_ROLL1);
        });
    }
    // The distance from the "View" button up to the roll row, so it is negative: with the row at 5
    // and the button at 40 it would be 5 - 40 = -35. Were it zero, the comparisons below would
    // pass without anything having moved, hence the assertion.
    const int dy = rcRollRow.top - places[IDC_VIEW].top;
    ASSERT_LT(dy, 0);

    struct Case {
        const char* name;
        int nRolls;
    } cases[] = {{"one roll", 1}, {"no roll: pictures in the root", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        if (c.nRolls == 1) {
            disk.Roll(5, 2);
        } else {
            // With no roll the picture has to lie in the root itself, as a disk without pictures
            // ends the start before there is a main window to measure.
            disk.Picture("Images/a.jpg", 96, 64);
        }
        Run(disk, [&](CViewerDlg& dlg) {
            EXPECT_EQ(Peer(dlg).m_nRolls, c.nRolls);
            for (int id : kCommandIds) {
                CRect expected = places[id];
                expected.OffsetRect(0, dy);
                EXPECT_EQ(ClientRectOf(dlg, id), expected) << id;
            }
            for (int id : kRollButtonIds) {
                EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowVisible()) << id;
            }
            // Only the top edge of the area follows the buttons upwards; its left edge depends on
            // the width of the button column and stays.
            EXPECT_EQ(Peer(dlg).m_rcView.top, rcView.top + dy);
            EXPECT_EQ(Peer(dlg).m_rcView.left, rcView.left);
        });
    }
}

// Rolls take the buttons in the order of their numbers, so 7 is on the first and 12 on the second.
// Each button is compared with the bare roll bitmap, and the pixels that differ are taken as the
// label's ink.
TEST_F(ButtonBar, RollLabelsOneDigitFurtherRightCurrentRollInRed) {
    CFixtureDisk disk;
    disk.Roll(7, 1).Roll(12, 1);
    Run(disk, [](CViewerDlg& dlg) {
        ASSERT_EQ(Peer(dlg).m_nCurRoll, 7);
        const ButtonComparison seven = CompareButton(dlg.GetDlgItem(IDC_ROLL1), IDB_ROLL);
        const ButtonComparison twelve = CompareButton(dlg.GetDlgItem(IDC_ROLL2), IDB_ROLL);
        // The checks of position and colour below mean something only if a label was drawn at all.
        ASSERT_GT(seven.nDifferent, 0);
        ASSERT_GT(twelve.nDifferent, 0);
        // The single digit may start no further left than column 14, while the two digits must
        // start in columns 11 to 13. A label starting at 14 would therefore pass for roll 7 and
        // fail for roll 12.
        EXPECT_GE(seven.nMinDiffX, 14);
        EXPECT_GE(twelve.nMinDiffX, 11);
        EXPECT_LT(twelve.nMinDiffX, 14);
        EXPECT_TRUE(seven.bRedInk);
        EXPECT_FALSE(twelve.bRedInk);
        EXPECT_TRUE(twelve.bDarkInk);
        EXPECT_TRUE(seven.bOutsideBlack);
        EXPECT_TRUE(twelve.bOutsideBlack);
        // The buttons of rolls that do not exist stay hidden.
        EXPECT_FALSE(dlg.GetDlgItem(IDC_ROLL3)->IsWindowVisible());
    });
}

TEST_F(ButtonBar, HelpButtonIsPutAwayAndBlackWithoutAHelpFile) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    Run(disk, [](CViewerDlg& dlg) {
        Peer(dlg).m_bHelpFile = false;
        // Setting the flag shows or hides nothing by itself. Calling this again with the mode
        // already in force makes the button follow the flag.
        dlg.SetViewModeButtons(ViewMode::Grid);
        // The area the button leaves has to be repainted before its pixels are read.
        dlg.UpdateWindow();
        CWnd* help = dlg.GetDlgItem(IDC_HELP_BUTTON);
        EXPECT_FALSE(help->IsWindowVisible());
        EXPECT_TRUE(ButtonAllBlack(help));
        EXPECT_EQ(Tip(dlg, IDC_HELP_BUTTON), "Help");
        Peer(dlg).m_bHelpFile = true;
        dlg.SetViewModeButtons(ViewMode::Grid);
        EXPECT_TRUE(help->IsWindowVisible());
        // Drawn directly, so the comparison that follows need not wait for a paint message.
        dlg.DrawButton(IDC_HELP_BUTTON, FALSE, nullptr);
        const ButtonComparison drawn = CompareButton(help, IDB_HELP);
        EXPECT_EQ(drawn.nDifferent, 0);
        EXPECT_TRUE(drawn.bOutsideBlack);
    });
}

TEST_F(ButtonBar, ViewAndPlayShowTheBitmapOfTheirMode) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        CWnd* view = dlg.GetDlgItem(IDC_VIEW);
        CWnd* play = dlg.GetDlgItem(IDC_PLAY);
        EXPECT_EQ(CompareButton(view, IDB_VIEW).nDifferent, 0);
        EXPECT_EQ(CompareButton(play, IDB_PLAY).nDifferent, 0);
        // The two fields are set without going through the commands, so no picture is opened and
        // no show is started; what is tested is just which bitmap DrawButton picks from them.
        Peer(dlg).m_nViewMode = ViewMode::Enlarged;
        Peer(dlg).m_bSlideShow = TRUE;
        dlg.DrawButton(IDC_VIEW, FALSE, nullptr);
        dlg.DrawButton(IDC_PLAY, FALSE, nullptr);
        EXPECT_EQ(CompareButton(view, IDB_THUMBNAILS).nDifferent, 0);
        EXPECT_EQ(CompareButton(play, IDB_STOP).nDifferent, 0);
        // Back to the values that match what the window is really doing, before it is closed.
        Peer(dlg).m_nViewMode = ViewMode::Grid;
        Peer(dlg).m_bSlideShow = FALSE;
    });
}

TEST_F(ButtonBar, PressReleasedOutsideEveryButtonKeepsThePressedLook) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        CWnd* turn = dlg.GetDlgItem(IDC_ROTATE_LEFT);
        TestMouseDown(turn, {3, 3});
        // The pressed look hangs on this id, which stays set until the mouse is released over a
        // button.
        EXPECT_EQ(Peer(dlg).m_nPressedButton, IDC_ROTATE_LEFT);
        // Pressed: the bitmap two pixels down and right, black above and left of it.
        ButtonComparison pressed = CompareButton(turn, 140, 2, 2);
        EXPECT_EQ(pressed.nDifferent, 0);
        EXPECT_TRUE(pressed.bOutsideBlack);

        // Dragged off into the picture area and released there: no command, still pressed.
        const CRect rcTurn = ClientRectOf(dlg, IDC_ROTATE_LEFT);
        // Mouse positions are relative to the window that receives them, so the button's own
        // corner is taken off. With the area's left at 100 and the button's at 20, x becomes 100 +
        // 200 - 20 = 280, far outside the button.
        const POINT outside{Peer(dlg).m_rcView.left + 200 - rcTurn.left,
                            Peer(dlg).m_rcView.top + 200 - rcTurn.top};
        // The move and the release go to the pressed button although the point lies outside it, as
        // they do for a window that has captured the mouse.
        TestMouseMove(turn, outside, true);
        TestMouseUp(turn, outside);
        EXPECT_EQ(Peer(dlg).m_nPressedButton, IDC_ROTATE_LEFT);
        // A rotation still at 0 shows that the release outside did not run the command.
        EXPECT_EQ(Peer(dlg).m_pictures[0].m_nRotation, 0);
        // Everything is painted anew, so the pressed look checked next must come from the
        // remembered id and not from pixels left over from the press.
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        EXPECT_EQ(CompareButton(turn, 140, 2, 2).nDifferent, 0);
        EXPECT_EQ(CompareButton(dlg.GetDlgItem(IDC_VIEW), IDB_VIEW).nDifferent, 0);

        // A release over any button ends it.
        TestMouseUp(dlg.GetDlgItem(IDC_CLIPBOARD), {3, 3});
        // Zero stands for no button pressed. The release was over a different button from the one
        // pressed, and that is enough to clear it.
        EXPECT_EQ(Peer(dlg).m_nPressedButton, 0);
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        // Compared without the shift of two pixels this time, since the bitmap is back in its
        // normal place.
        EXPECT_EQ(CompareButton(turn, IDB_ROTATE_LEFT).nDifferent, 0);
    });
}

// The steps run in order on one window: the state the load left, then enlarged with a hidden
// picture, then the grid again, which must bring back the first step's buttons and tips.
TEST_F(ButtonBar, ViewModeButtonsAndTheirTips) {
    const char* kGridView = "Enlarge the selected image";
    const char* kGridSave = "Save modified image data for all images in the current roll";
    const char* kHide = "Hide the selected image when running the slide show";
    struct Step {
        std::optional<ViewMode> mode; // none: as the roll load left it
        bool bHidden;
        const char* view;
        const char* saveData;
        const char* showHide;
    } steps[] = {
        {std::nullopt, false, kGridView, kGridSave, kHide},
        {ViewMode::Enlarged, true, "View thumbnails",
         "Save modified image data for the current image",
         "Show the selected image when running the slide show"},
        {ViewMode::Grid, false, kGridView, kGridSave, kHide},
    };
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [&](CViewerDlg& dlg) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.mode ? static_cast<int>(*step.mode) : 0);
            // Set before the mode is applied, because the tip of the show/hide button is chosen
            // from the picture's flag when the buttons are updated.
            Peer(dlg).m_pictures[0].m_bHidden = step.bHidden ? 1 : 0;
            if (step.mode) {
                dlg.SetViewModeButtons(*step.mode);
            }
            for (int id : kCommandIds) {
                // A step without a mode compares unequal to Enlarged, so the state after loading
                // is held to the same rule as the grid.
                const bool bEnlargedOnly =
                    std::find(std::begin(kEnlargedIds), std::end(kEnlargedIds), id) !=
                    std::end(kEnlargedIds);
                // Help is there only with a help file to open.
                const bool bShown = (!bEnlargedOnly || step.mode == ViewMode::Enlarged) &&
                                    (id != IDC_HELP_BUTTON || Peer(dlg).m_bHelpFile);
                EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowVisible() != FALSE, bShown) << id;
            }
            EXPECT_EQ(Tip(dlg, IDC_VIEW), step.view);
            EXPECT_EQ(Tip(dlg, IDC_SAVE_DATA), step.saveData);
            EXPECT_EQ(Tip(dlg, IDC_SHOW_HIDE), step.showHide);
        }
    });
}

// Down adds 500, as 1000 to 1500 shows. Up stops at 1000: from 1400 a full step would give 900,
// yet 1000 is expected, and at 1000 the key changes nothing. With the show stopped, both keys
// leave 2000 alone.
TEST_F(ButtonBar, ArrowKeysChangeTheIntervalOnlyWhileTheShowRuns) {
    struct Case {
        int nStart;
        BOOL bRunning;
        UINT vk;
        int nExpected;
    } cases[] = {
        {1400, TRUE, VK_UP, 1000},    {1000, TRUE, VK_UP, 1000},  {1000, TRUE, VK_DOWN, 1500},
        {2000, FALSE, VK_DOWN, 2000}, {2000, FALSE, VK_UP, 2000},
    };
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [&](CViewerDlg& dlg) {
        for (const Case& c : cases) {
            // Start value and running flag are set afresh for each case, so no case builds on the
            // result of the one before.
            Peer(dlg).m_nSlideInterval = c.nStart;
            Peer(dlg).m_bSlideShow = c.bRunning;
            TestKey(&dlg, c.vk);
            EXPECT_EQ(Peer(dlg).m_nSlideInterval, c.nExpected) << c.nStart << " " << c.vk;
        }
        Peer(dlg).m_bSlideShow = FALSE;
    });
}

TEST_F(ButtonBar, LogoSitsRightOfTheLastRollButton) {
    struct Case {
        int nScreenWidth, nScreenHeight;
        int nGapPerWidth4; // the gap in quarters of a button width
    } cases[] = {{1024, 768, 8}, {640, 480, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nScreenWidth);
        // This has to precede the run, as the window takes its size from the screen when it
        // starts.
        ForceScreenSize(c.nScreenWidth, c.nScreenHeight);
        CFixtureDisk disk;
        disk.Roll(1, 1).Roll(2, 1).Logo(64, 32);
        Run(disk, [&](CViewerDlg& dlg) {
            ASSERT_TRUE(Peer(dlg).m_logo.m_bLoaded);
            const CRect last = ClientRectOf(dlg, IDC_ROLL12); // hidden, but in its place
            // Multiplying before dividing keeps the rounding small. A button 41 wide gives 41 * 8
            // / 4 = 82 on the large screen and 41 * 1 / 4 = 10 on the small one.
            const int gap = last.Width() * c.nGapPerWidth4 / 4;
            // The logo keeps the 64 by 32 pixels of its file on both screens, with its top at 5.
            EXPECT_EQ(Peer(dlg).m_rcLogo,
                      CRect(last.right + gap, 5, last.right + gap + 64, 5 + 32));
        });
    }
}

TEST_F(ButtonBar, ResizingLaysOutThePictureAreaGridAndPanAgain) {
    CFixtureDisk disk;
    // A full-resolution picture larger than the area, so that its size follows the area.
    disk.Roll(1, 6, CFixtureDisk::kLoRes).Picture("Images/Roll1/HiRes/Pic01.jpg", 1600, 1200, 1);
    Run(disk, [](CViewerDlg& dlg) {
        // Taken before any resize, this serves both as the corner the picture area is measured
        // from and as proof that the buttons do not move.
        const CRect rcViewButton = ClientRectOf(dlg, IDC_VIEW);
        dlg.SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOMOVE);
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(Peer(dlg).m_rcView, CRect(rcViewButton.right + 8, rcViewButton.bottom + 8,
                                            client.right, client.bottom));
        // The buttons stay where they are.
        EXPECT_EQ(ClientRectOf(dlg, IDC_VIEW), rcViewButton);
        // One box for each picture of the roll; the loop after it would pass on an empty list.
        ASSERT_EQ(Peer(dlg).m_cellRects.size(), 6u);
        for (const CRect& cell : Peer(dlg).m_cellRects) {
            EXPECT_GE(cell.left, Peer(dlg).m_rcView.left);
            EXPECT_LE(cell.right, Peer(dlg).m_rcView.right);
            EXPECT_GE(cell.top, Peer(dlg).m_rcView.top);
            EXPECT_LE(cell.bottom, Peer(dlg).m_rcView.bottom);
        }

        // Narrower than the button bar: no picture area, no boxes, the buttons unmoved.
        dlg.SetWindowPos(nullptr, 0, 0, rcViewButton.right, 300, SWP_NOZORDER | SWP_NOMOVE);
        dlg.UpdateWindow();
        // The window is now no wider than the right edge of the "View" button, and the area would
        // begin 8 pixels beyond that, so no width is left for it.
        EXPECT_TRUE(Peer(dlg).m_rcView.IsRectEmpty());
        EXPECT_TRUE(Peer(dlg).m_cellRects.empty());
        EXPECT_EQ(ClientRectOf(dlg, IDC_VIEW), rcViewButton);
        dlg.SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOMOVE);
        dlg.UpdateWindow();
        // The boxes must come back once there is room, so the empty layout may not lose the roll's
        // pictures.
        EXPECT_EQ(Peer(dlg).m_cellRects.size(), 6u);

        // In the enlarged view the pan follows the picture's new size.
        TestClick(dlg.GetDlgItem(IDC_VIEW), {3, 3});
        dlg.UpdateWindow();
        ASSERT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        ASSERT_TRUE(Peer(dlg).m_viewPicture.m_bLoaded);
        ClickButton(dlg, IDC_ZOOM_IN);
        ClickButton(dlg, IDC_ZOOM_IN);
        // The pan is written straight into the picture, with different amounts and signs for x and
        // y so that mixed-up axes would show. Nothing repaints by itself after this, hence the
        // Invalidate.
        Peer(dlg).m_viewPicture.m_nPanX = 40;
        Peer(dlg).m_viewPicture.m_nPanY = -20;
        dlg.Invalidate(TRUE);
        dlg.UpdateWindow();
        const CRect rcOld = Peer(dlg).m_rcPicture;
        const CPoint cornerOld = QuadrantCornerShown(dlg);
        // The corner has to lie inside the frame. On the frame's edge its share of the width would
        // be 0, and the proportion below would hold even if the pan were ignored.
        ASSERT_GT(cornerOld.x, rcOld.left);
        ASSERT_GT(cornerOld.y, rcOld.top);
        dlg.SetWindowPos(nullptr, 0, 0, 1000, 740, SWP_NOZORDER | SWP_NOMOVE);
        dlg.UpdateWindow();
        const CRect rcNew = Peer(dlg).m_rcPicture;
        // If the frame kept its width, an unchanged pan would pass as well.
        ASSERT_NE(rcNew.Width(), rcOld.Width());
        // The point of the picture at a given place of its frame stays there as the frame grows.
        const CPoint cornerNew = QuadrantCornerShown(dlg);
        // The corner's share of the frame is carried over: 150 pixels into a frame 600 wide must
        // become 225 pixels into one 900 wide. Two pixels are allowed for rounding.
        EXPECT_NEAR(cornerNew.x,
                    rcNew.left + (cornerOld.x - rcOld.left) * rcNew.Width() / double(rcOld.Width()),
                    2);
        EXPECT_NEAR(cornerNew.y,
                    rcNew.top + (cornerOld.y - rcOld.top) * rcNew.Height() / double(rcOld.Height()),
                    2);
    });
}

TEST_F(ButtonBar, EveryButtonHasItsTip) {
    // The roll buttons' tips name the roll's number and not the button's place, which is why rolls
    // 3 and 11 are used: they differ from 1 and 2.
    const std::map<int, std::string> tips = {
        {IDC_VIEW, "Enlarge the selected image"},
        {IDC_FIRST, "First image"},
        {IDC_PREVIOUS, "Previous image"},
        {IDC_NEXT, "Next image"},
        {IDC_LAST, "Last image"},
        {IDC_ROTATE_LEFT, "Rotate the image left"},
        {IDC_ROTATE_RIGHT, "Rotate the image right"},
        {IDC_ZOOM_IN, "Zoom in"},
        {IDC_ZOOM_OUT, "Zoom out"},
        {IDC_RESET, "Reset zoom and pan"},
        {IDC_CLIPBOARD, "Copy the selected image to the clipboard"},
        {IDC_SAVE, "Save the selected image as a bitmap or JPEG"},
        {IDC_PRINT, "Print the selected image or an index print"},
        {IDC_HELP_BUTTON, "Help"},
        {2, "Exit the program"},
        {IDC_PLAY, "Start/stop the slide show"},
        {IDC_COPY, "Copy all images in the current roll and the viewer to a new location"},
        {IDC_SHOW_HIDE, "Hide the selected image when running the slide show"},
        {IDC_SAVE_DATA, "Save modified image data for all images in the current roll"},
        {IDC_RELOAD, "Reload the image using most recently saved data"},
        {IDC_ROLL1, "View images from Roll 3"},
        {IDC_ROLL2, "View images from Roll 11"},
    };
    CFixtureDisk disk;
    disk.Roll(3, 1).Roll(11, 1);
    // The texts are those of a freshly loaded roll, in the grid and with its picture not hidden.
    // Buttons shown only in the enlarged view must have their tips already.
    Run(disk, [&](CViewerDlg& dlg) {
        for (const auto& [id, text] : tips) {
            EXPECT_EQ(Tip(dlg, id), text) << id;
        }
    });
}
