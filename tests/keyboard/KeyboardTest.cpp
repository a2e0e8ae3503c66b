// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the viewer driven from the keyboard: each key runs its button's command in the view
// where that button is shown, the grid's selection keys, and the keys the show keeps.
#include "support/ViewerHarness.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/FileDialogs.h"
#include "platform/Printing.h"
#include "platform/TestSeams.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "support/ViewerDlgPeer.h"

namespace {

using KeyboardTest = ViewerTest;

// Ten pictures lie in two rows of six and four on the test screen.
constexpr int kPictures = 10;
constexpr int kColumns = 6;
constexpr int kLast = kPictures - 1;

struct Key {
    UINT vk;
    bool ctrl = false;
};

struct KeyCase {
    const char* name;
    ViewMode view; // where the keys are pressed
    int nStart;    // the current picture before them
    std::vector<Key> keys;
    int nPicture; // the current picture after them
    double dZoom; // the current picture's zoom after them
    int nRotation;
};

const KeyCase kKeyCases[] = {
    {"Right steps", ViewMode::Enlarged, 4, {{VK_RIGHT}}, 5, 1.0, 0},
    {"Page Down steps", ViewMode::Enlarged, 4, {{VK_NEXT}}, 5, 1.0, 0},
    {"Left steps back", ViewMode::Enlarged, 4, {{VK_LEFT}}, 3, 1.0, 0},
    {"Page Up steps back", ViewMode::Enlarged, 4, {{VK_PRIOR}}, 3, 1.0, 0},
    {"Home goes to the first", ViewMode::Enlarged, 4, {{VK_HOME}}, 0, 1.0, 0},
    {"End goes to the last", ViewMode::Enlarged, 4, {{VK_END}}, kLast, 1.0, 0},
    {"Right stops at the last", ViewMode::Enlarged, kLast, {{VK_RIGHT}}, kLast, 1.0, 0},
    {"plus zooms in", ViewMode::Enlarged, 2, {{VK_OEM_PLUS}, {VK_OEM_PLUS}}, 2, 1.44, 0},
    {"minus zooms out", ViewMode::Enlarged, 2, {{VK_OEM_PLUS}, {VK_OEM_MINUS}}, 2, 1.0, 0},
    {"minus never below the fit", ViewMode::Enlarged, 2, {{VK_OEM_MINUS}}, 2, 1.0, 0},
    // Reset puts back the zoom and pan; the turn stays.
    {"0 resets", ViewMode::Enlarged, 2, {{VK_OEM_PLUS}, {'R', true}, {'0'}}, 2, 1.0, -90},
    {"Ctrl+R turns right", ViewMode::Enlarged, 2, {{'R', true}}, 2, 1.0, -90},
    {"Ctrl+L turns left", ViewMode::Enlarged, 2, {{'L', true}}, 2, 1.0, 90},
    {"R alone does nothing", ViewMode::Enlarged, 2, {{'R'}}, 2, 1.0, 0},
    {"Ctrl+R turns the selected thumbnail", ViewMode::Grid, 2, {{'R', true}}, 2, 1.0, -90},
    {"grid Right selects the next", ViewMode::Grid, 4, {{VK_RIGHT}, {VK_RIGHT}}, 6, 1.0, 0},
    {"grid Left selects the previous", ViewMode::Grid, 4, {{VK_LEFT}}, 3, 1.0, 0},
    {"grid Left stops at the first", ViewMode::Grid, 0, {{VK_LEFT}}, 0, 1.0, 0},
    {"grid Right stops at the last", ViewMode::Grid, kLast, {{VK_RIGHT}}, kLast, 1.0, 0},
    {"grid Down goes a row down", ViewMode::Grid, 1, {{VK_DOWN}}, 1 + kColumns, 1.0, 0},
    {"grid Down stays without a box below", ViewMode::Grid, 4, {{VK_DOWN}}, 4, 1.0, 0},
    {"grid Up goes a row up", ViewMode::Grid, 8, {{VK_UP}}, 8 - kColumns, 1.0, 0},
    {"grid Up stays on the first row", ViewMode::Grid, 3, {{VK_UP}}, 3, 1.0, 0},
    {"grid Home selects the first", ViewMode::Grid, 5, {{VK_HOME}}, 0, 1.0, 0},
    {"grid End selects the last", ViewMode::Grid, 5, {{VK_END}}, kLast, 1.0, 0},
    // The grid has no Next or zoom buttons, so their keys do nothing there.
    {"grid Page Down does nothing", ViewMode::Grid, 5, {{VK_NEXT}}, 5, 1.0, 0},
    {"grid plus does nothing", ViewMode::Grid, 5, {{VK_OEM_PLUS}}, 5, 1.0, 0},
};

// A key as the user presses it: to the window that has the focus.
void Press(CViewerDlg& dlg, Key key) {
    CWnd* focus = CWnd::GetFocus();
    TestKey(focus != nullptr ? focus : &dlg, key.vk, key.ctrl);
    dlg.UpdateWindow();
}

void Open(CViewerDlg& dlg, ViewMode view, int i) {
    if (view == ViewMode::Enlarged) {
        DoubleClickAt(dlg, Centre(Peer(dlg).m_cellRects[static_cast<std::size_t>(i)]));
    } else {
        ClickAt(dlg, Centre(Peer(dlg).m_cellRects[static_cast<std::size_t>(i)]));
    }
    ASSERT_EQ(Peer(dlg).m_nViewMode, view);
    ASSERT_EQ(Peer(dlg).m_nCurPicture, i);
}

} // namespace

TEST_F(KeyboardTest, EachKeyRunsItsCommandInTheViewThatShowsItsButton) {
    CFixtureDisk disk;
    disk.Roll(1, kPictures);
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        Run(disk, [&c](CViewerDlg& dlg) {
            // The rows the grid cases count on.
            ASSERT_EQ(Peer(dlg).m_cellRects[kColumns].left, Peer(dlg).m_cellRects[0].left);
            ASSERT_GT(Peer(dlg).m_cellRects[kColumns].top, Peer(dlg).m_cellRects[kColumns - 1].top);
            Open(dlg, c.view, c.nStart);
            for (const Key& key : c.keys) {
                Press(dlg, key);
            }
            EXPECT_EQ(Peer(dlg).m_nViewMode, c.view);
            EXPECT_EQ(Peer(dlg).m_nCurPicture, c.nPicture);
            const CPicture& picture =
                Peer(dlg).m_pictures[static_cast<std::size_t>(Peer(dlg).m_nCurPicture)];
            EXPECT_NEAR(picture.m_dZoom, c.dZoom, 1e-9);
            EXPECT_EQ(picture.m_nRotation, c.nRotation);
        });
    }
}

TEST_F(KeyboardTest, RightRightEnterInTheGridOpensTheThirdPicture) {
    CFixtureDisk disk;
    disk.Roll(1, 4);
    Run(disk, [](CViewerDlg& dlg) {
        // As after the start: the focus on View, the first picture selected.
        dlg.GetDlgItem(IDC_VIEW)->SetFocus();
        for (UINT vk : {UINT{VK_RIGHT}, UINT{VK_RIGHT}, UINT{VK_RETURN}}) {
            Press(dlg, Key{vk});
        }
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Enlarged);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 2);
        EXPECT_TRUE(Peer(dlg).m_viewPicture.m_bLoaded);
    });
}

// The first grid's loop reads input without the window's key handling: a key pressed while it
// fills is spent there and does nothing, neither then nor once the grid is complete.
TEST_F(KeyboardTest, KeysPressedWhileTheFirstGridFillsDoNothingAndActOnceItIsComplete) {
    CFixtureDisk disk;
    disk.Roll(1, 5, CFixtureDisk::kLoRes);
    CCurrentDirectory here(disk.Path());
    CViewerDlg dlg;
    bool checked = false;
    PostTestAction([&] {
        dlg.UpdateWindow();
        ASSERT_TRUE(dlg.LoadRoll(1)); // fresh pictures, none decoded
        Peer(dlg).m_bAllLoaded = FALSE;
        CWnd* view = dlg.GetDlgItem(IDC_VIEW);
        view->SetFocus();
        for (UINT vk : {UINT{VK_RIGHT}, UINT{VK_END}, UINT{VK_F5}}) {
            TestPostKey(view, vk);
        }
        dlg.UpdateWindow();
        ASSERT_TRUE(Peer(dlg).m_bAllLoaded);
        // Queued behind the keys: a key the fill had left would reach the window first.
        PostTestAction([&] {
            EXPECT_EQ(Peer(dlg).m_nCurPicture, 0);
            EXPECT_FALSE(Peer(dlg).m_bSlideShow);
            EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);
            Press(dlg, Key{VK_RIGHT});
            EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
            checked = true;
            dlg.EndDialog(IDCANCEL);
        });
    });
    dlg.DoModal();
    EXPECT_TRUE(checked);
}

TEST_F(KeyboardTest, F5StartsAndStopsTheShowAndUpDownKeepChangingItsPace) {
    CFixtureDisk disk;
    disk.Roll(1, 3);
    Run(disk, [](CViewerDlg& dlg) {
        Open(dlg, ViewMode::Enlarged, 1);
        Press(dlg, Key{VK_F5});
        ASSERT_TRUE(Peer(dlg).m_bSlideShow);
        Press(dlg, Key{VK_UP});
        EXPECT_EQ(Peer(dlg).m_nSlideInterval, 1500);
        Press(dlg, Key{VK_DOWN});
        Press(dlg, Key{VK_DOWN});
        EXPECT_EQ(Peer(dlg).m_nSlideInterval, 2500);
        EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
        Press(dlg, Key{VK_F5});
        EXPECT_FALSE(Peer(dlg).m_bSlideShow);
    });
}

TEST_F(KeyboardTest, CtrlSAsksWhereToSaveAndCtrlPOpensThePrintDialog) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    for (ViewMode view : {ViewMode::Grid, ViewMode::Enlarged}) {
        Run(disk, [view](CViewerDlg& dlg) {
            Open(dlg, view, 1);
            ScriptFileDialogs({std::nullopt});
            ScriptPrintDialogs({});
            Press(dlg, Key{'S', true});
            Press(dlg, Key{'P', true});
            const std::size_t nFileDialogs = RecordedFileDialogs().size();
            const std::size_t nPrintDialogs = RecordedPrintDialogFlags().size();
            StopScriptingFileDialogs();
            StopScriptingPrintDialogs();
            ASSERT_EQ(nFileDialogs, 1u);
            EXPECT_EQ(nPrintDialogs, 1u);
            EXPECT_EQ(Peer(dlg).m_nCurPicture, 1);
        });
    }
}

TEST_F(KeyboardTest, TheWheelZoomsAboutThePointerAndNotInTheGrid) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        const CPoint inGrid = Centre(Peer(dlg).m_cellRects[0]);
        TestWheel(&dlg, inGrid, WHEEL_DELTA);
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);

        Open(dlg, ViewMode::Enlarged, 0);
        const CPoint corner = QuadrantCornerShown(dlg);
        ASSERT_GE(corner.x, 0);
        const CPoint pointer(corner.x + Peer(dlg).m_rcPicture.Width() / 5,
                             corner.y - Peer(dlg).m_rcPicture.Height() / 6);
        // Two half notches of a touchpad make one step.
        TestWheel(&dlg, pointer, WHEEL_DELTA / 2);
        TestWheel(&dlg, pointer, WHEEL_DELTA / 2);
        dlg.UpdateWindow();
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.2, 1e-9);
        // A half notch left over when the view changes, or turned over the grid, is forgotten.
        TestWheel(&dlg, pointer, -WHEEL_DELTA / 2);
        ClickButton(dlg, IDC_VIEW);
        TestWheel(&dlg, inGrid, -WHEEL_DELTA / 2);
        ClickButton(dlg, IDC_VIEW);
        TestWheel(&dlg, pointer, -WHEEL_DELTA / 2);
        dlg.UpdateWindow();
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.2, 1e-9);
        TestWheel(&dlg, pointer, WHEEL_DELTA / 2);
        // The picture grew by the step about the pointer: the corner moved away from it.
        const CPoint moved = QuadrantCornerShown(dlg);
        EXPECT_NEAR(moved.x, pointer.x + (corner.x - pointer.x) * 1.2, 2.0);
        EXPECT_NEAR(moved.y, pointer.y + (corner.y - pointer.y) * 1.2, 2.0);
        // Steps in and out again about the same pointer come back to where the one step was:
        // the whole-pixel pan of each step is rounded, never cut towards the centre.
        for (int notch : {1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1}) {
            TestWheel(&dlg, pointer, notch * WHEEL_DELTA);
        }
        dlg.UpdateWindow();
        const CPoint back = QuadrantCornerShown(dlg);
        EXPECT_LE(std::abs(back.x - moved.x), 1) << back.x << " after " << moved.x;
        EXPECT_LE(std::abs(back.y - moved.y), 1) << back.y << " after " << moved.y;

        TestWheel(&dlg, pointer, -WHEEL_DELTA);
        dlg.UpdateWindow();
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.0, 1e-9);
        // Back at the whole picture, the pan is clamped back to none.
        EXPECT_EQ(QuadrantCornerShown(dlg), corner);

        // Over the black beside the fitted picture: about the picture's nearest point.
        const CRect view = Peer(dlg).m_rcView;
        const CRect picture = Peer(dlg).m_rcPicture;
        const bool sideBlack = picture.left - view.left > 2;
        ASSERT_TRUE(sideBlack || picture.top - view.top > 2);
        const CPoint black = sideBlack ? CPoint((view.left + picture.left) / 2, pointer.y)
                                       : CPoint(pointer.x, (view.top + picture.top) / 2);
        const CPoint nearest =
            sideBlack ? CPoint(picture.left, pointer.y) : CPoint(pointer.x, picture.top);
        TestWheel(&dlg, black, WHEEL_DELTA);
        dlg.UpdateWindow();
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.2, 1e-9);
        const CPoint aboutEdge = QuadrantCornerShown(dlg);
        EXPECT_NEAR(aboutEdge.x, nearest.x + (corner.x - nearest.x) * 1.2, 2.0);
        EXPECT_NEAR(aboutEdge.y, nearest.y + (corner.y - nearest.y) * 1.2, 2.0);
        // Over the button bar the wheel is not the picture's.
        TestWheel(&dlg, CPoint(view.left / 2, pointer.y), WHEEL_DELTA);
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.2, 1e-9);
    });
}

// Leaving asks to save only what changed: a wheel notch out at the fitted size changes no view
// value, while the Zoom out button marks the picture there as it always has.
TEST_F(KeyboardTest, AWheelNotchThatChangesNothingLeavesNothingToSave) {
    struct Case {
        const char* name;
        std::function<void(CViewerDlg&)> act;
        bool asks;
    };
    const auto wheel = [](int delta) {
        return [delta](CViewerDlg& dlg) {
            TestWheel(&dlg, Centre(Peer(dlg).m_rcPicture), delta);
            dlg.UpdateWindow();
        };
    };
    const Case cases[] = {
        {"a notch out at the fitted size", wheel(-WHEEL_DELTA), false},
        {"two notches out at the fitted size", wheel(-2 * WHEEL_DELTA), false},
        {"a notch in", wheel(WHEEL_DELTA), true},
        {"the Zoom out button at the fitted size",
         [](CViewerDlg& dlg) { ClickButton(dlg, IDC_ZOOM_OUT); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        disk.Roll(1, 2);
        Run(disk, [&c](CViewerDlg& dlg) {
            Open(dlg, ViewMode::Enlarged, 0);
            c.act(dlg);
            ScriptMessageBoxes({IDNO});
            ClickButton(dlg, IDC_EXIT);
            EXPECT_FALSE(dlg.IsWindowVisible());
            EXPECT_EQ(RecordedMessageBoxes().size(), c.asks ? 1u : 0u);
        });
    }
}

TEST_F(KeyboardTest, APinchZoomsByTheWheelsStepAboutThePointerOnceItAddsUpToOne) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    Run(disk, [](CViewerDlg& dlg) {
        TestPinch(&dlg, Centre(Peer(dlg).m_cellRects[0]), {0.3});
        EXPECT_EQ(Peer(dlg).m_nViewMode, ViewMode::Grid);

        Open(dlg, ViewMode::Enlarged, 0);
        const CPoint corner = QuadrantCornerShown(dlg);
        ASSERT_GE(corner.x, 0);
        const CPoint pointer(corner.x - Peer(dlg).m_rcPicture.Width() / 6,
                             corner.y + Peer(dlg).m_rcPicture.Height() / 5);
        // Fingers spread by a tenth: half a step, nothing yet.
        TestPinch(&dlg, pointer, {0.05, 1.1 / 1.05 - 1});
        dlg.UpdateWindow();
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.0, 1e-9);
        // Another tenth makes more than a fifth in all: one step, about the pointer.
        TestPinch(&dlg, pointer, {0.1});
        dlg.UpdateWindow();
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.2, 1e-9);
        const CPoint moved = QuadrantCornerShown(dlg);
        EXPECT_NEAR(moved.x, pointer.x + (corner.x - pointer.x) * 1.2, 2.0);
        EXPECT_NEAR(moved.y, pointer.y + (corner.y - pointer.y) * 1.2, 2.0);
        // Closing the fingers as far as they spread goes back to the whole picture.
        TestPinch(&dlg, pointer, {-1.0 / 11, -1.0 / 11});
        dlg.UpdateWindow();
        EXPECT_NEAR(Peer(dlg).m_viewPicture.m_dZoom, 1.0, 1e-9);
        EXPECT_EQ(QuadrantCornerShown(dlg), corner);
    });
}
