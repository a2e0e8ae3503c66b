// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the window layer's dialogs: templates, the modal loop, input, painting, timers and
// the system menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "platform/Window.h"
#include "resources/Resources.h"

namespace {

// A dialog over the main template that logs what reaches it.
class CProbeDlg : public CDialog {
public:
    CProbeDlg() : CDialog(IDD_VIEWER_DIALOG) {}
    std::vector<std::string> log;
    int initResult = -1;   // >= 0: end the dialog during initialisation
    BOOL initFocus = TRUE; // FALSE: initialisation says it placed the focus itself
    COLORREF fill = RGB(0, 0, 255);

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        log.push_back("init");
        if (initResult >= 0) {
            EndDialog(initResult);
        }
        return initFocus;
    }
    // Only presses and key-downs are logged, so that the exact lists the tests compare do not
    // depend on moves, releases or paints passing through. The entry is made before the
    // accelerator lookup, which is why "pre 256" stands ahead of "copy".
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_LBUTTONDOWN || msg->message == WM_KEYDOWN) {
            log.push_back("pre " + std::to_string(msg->message));
        }
        TranslateAccelerator(this, LoadAccelerators(IDR_MAINFRAME), msg);
        return CDialog::PreTranslateMessage(msg);
    }
    // The base class call is what ends the dialog with IDCANCEL; without it a test that closes
    // with Escape would stay in its modal loop.
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }

protected:
    void OnView() { log.push_back("view"); }
    void OnCopy() { log.push_back("copy"); }
    void OnPaint() {
        CPaintDC dc(this);
        log.push_back("paint");
        RECT rc;
        GetClientRect(&rc);
        // The fill uses a client context over the whole client rectangle, so tests can read the
        // colour wherever no button lies.
        CClientDC client(this);
        client.FillSolidRect(rc, fill);
    }
    // TRUE reports the background as dealt with although nothing is drawn; the colour comes from
    // OnPaint.
    BOOL OnEraseBkgnd(CDC*) {
        log.push_back("erase");
        return TRUE;
    }
    void OnTimer(UINT_PTR id) { log.push_back("timer " + std::to_string(id)); }
    void OnLButtonDown(UINT, CPoint pt) {
        log.push_back("down " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    // The button shows its state as a colour, green while selected and red otherwise, so a test
    // can tell a press from a release by reading one pixel.
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
        if (id == 1000) {
            dis->hDC->FillSolidRect(dis->rcItem, (dis->itemState & ODS_SELECTED) != 0
                                                     ? RGB(0, 255, 0)
                                                     : RGB(255, 0, 0));
        }
    }
    DECLARE_MESSAGE_MAP()
};

// Ties button 1000 and the copy command to their log entries. OnInitDialog, OnCancel and
// PreTranslateMessage are virtual overrides and need no entry here.
BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
ON_BN_CLICKED(1000, &CProbeDlg::OnView)
ON_COMMAND(ID_EDIT_COPY, &CProbeDlg::OnCopy)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

} // namespace

// Ending the dialog inside its initialisation must still deliver the result, here 0, and destroy
// the window. The log holding nothing but "init" shows that no paint or input was handled.
TEST(Dialog, EndDialogDuringInitialisationReturnsWithoutLoop) {
    CProbeDlg dlg;
    dlg.initResult = 0;
    EXPECT_EQ(dlg.DoModal(), 0);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"init"});
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(Dialog, DialogUnitsFollowTheTemplateFont) {
    CProbeDlg dlg;
    // Posted before DoModal, which does not return until the dialog is ended. The action runs
    // inside that loop, so it must itself bring the dialog to an end.
    PostTestAction([&] {
        // Position and size convert separately, as the template gives them.
        RECT pos{7, 28, 0, 0}, size{0, 0, 19, 18};
        // A single rectangle {7, 28, 26, 46} would have its right and bottom edges rounded on
        // their own, and the resulting size could differ by a pixel.
        dlg.MapDialogRect(&pos);
        dlg.MapDialogRect(&size);
        RECT rc;
        dlg.GetDlgItem(1000)->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while the mapped position is relative to
        // the dialog's client area.
        dlg.ScreenToClient(&rc);
        EXPECT_EQ(rc.left, pos.left);
        EXPECT_EQ(rc.top, pos.top);
        EXPECT_EQ(rc.right - rc.left, size.right);
        EXPECT_EQ(rc.bottom - rc.top, size.bottom);
        // An 8-point sans-serif gives 4 to 12 pixels per 4 horizontal dialog units.
        RECT four{0, 0, 4, 8};
        // Four by eight dialog units make one base unit each way, so this returns the font's
        // average character width and its height. Ranges are checked because the font found may
        // differ between machines.
        dlg.MapDialogRect(&four);
        EXPECT_GE(four.right, 4);
        EXPECT_LE(four.right, 12);
        EXPECT_GE(four.bottom, 8);
        EXPECT_LE(four.bottom, 24);
        RECT client;
        dlg.GetClientRect(&client);
        // The main template's size in dialog units; it has to follow any change to the template.
        RECT whole{0, 0, 418, 254};
        dlg.MapDialogRect(&whole);
        EXPECT_EQ(client.right, whole.right);
        EXPECT_EQ(client.bottom, whole.bottom);
        dlg.EndDialog(5);
    });
    EXPECT_EQ(dlg.DoModal(), 5);
}

TEST(Dialog, ClickPreTranslatesThenDispatchesCommand) {
    CProbeDlg dlg;
    PostTestAction([&] {
        dlg.UpdateWindow();
        // The pending paint is run first and its entries dropped, so the log compared later holds
        // only what the action causes.
        dlg.log.clear();
        TestClick(dlg.GetDlgItem(1000), {3, 3});
        TestMouseDown(&dlg, {300, 300});
        TestMouseUp(&dlg, {300, 300});
        // Escape reaches OnCancel, which ends the loop, so this action needs no EndDialog.
        TestKey(&dlg, VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // 513 is WM_LBUTTONDOWN and 256 is WM_KEYDOWN. The first press belongs to the button, so it
    // gives "view" and no "down"; the second lands on the dialog itself.
    const std::vector<std::string> expected = {"pre 513",      "view",    "pre 513",
                                               "down 300,300", "pre 256", "cancel"};
    EXPECT_EQ(dlg.log, expected);
}

TEST(Dialog, PaintRunsQueuedAndOwnerDrawnButtonsDrawOverIt) {
    CProbeDlg dlg;
    PostTestAction([&] {
        dlg.UpdateWindow();
        dlg.log.clear();
        // A colour different from the first paint's, so that finding it on screen proves a new
        // paint took place.
        dlg.fill = RGB(10, 20, 30);
        dlg.Invalidate(TRUE);
        EXPECT_TRUE(dlg.log.empty()); // queued, not run
        dlg.UpdateWindow();
        EXPECT_EQ(dlg.log, (std::vector<std::string>{"erase", "paint"}));
        EXPECT_EQ(TestGetPixel(&dlg, 300, 300), RGB(10, 20, 30));
        CWnd* view = dlg.GetDlgItem(1000);
        EXPECT_EQ(TestGetPixel(view, 2, 2), RGB(255, 0, 0));
        // Pressed: the draw record says so until the release.
        TestMouseDown(view, {2, 2});
        EXPECT_EQ(TestGetPixel(view, 2, 2), RGB(0, 255, 0));
        TestMouseUp(view, {2, 2});
        EXPECT_EQ(TestGetPixel(view, 2, 2), RGB(255, 0, 0));
        // A hidden button leaves its area to the dialog's paint.
        view->ShowWindow(SW_HIDE);
        // Hiding the button only queues the repaint of the area it leaves, so it has to be run
        // before the pixel is read.
        dlg.UpdateWindow();
        EXPECT_EQ(TestGetPixel(&dlg, 2 + 11, 2 + 48), RGB(10, 20, 30));
        RECT rc;
        view->GetWindowRect(&rc);
        // Hiding does not collapse the window: its rectangle is still there for layout code to
        // use.
        EXPECT_GT(rc.right - rc.left, 0);
        dlg.EndDialog(1);
    });
    dlg.DoModal();
}

TEST(Dialog, TimersFireThroughTheSeamUntilKilled) {
    CProbeDlg dlg;
    PostTestAction([&] {
        dlg.log.clear();
        // FireTimer stands in for the clock and reports whether such a timer was armed, so the
        // test does not wait for the 2000 milliseconds.
        EXPECT_FALSE(FireTimer(&dlg, 2));
        dlg.SetTimer(2, 2000);
        const auto armed = ArmedTimers();
        ASSERT_EQ(armed.size(), 1u);
        EXPECT_EQ(armed[0].elapse, 2000u);
        EXPECT_TRUE(FireTimer(&dlg, 2));
        // The second firing shows that a timer repeats until KillTimer and is not used up by the
        // first.
        EXPECT_TRUE(FireTimer(&dlg, 2));
        dlg.KillTimer(2);
        EXPECT_FALSE(FireTimer(&dlg, 2));
        EXPECT_EQ(dlg.log, (std::vector<std::string>{"timer 2", "timer 2"}));
        dlg.EndDialog(1);
    });
    dlg.DoModal();
    EXPECT_TRUE(ArmedTimers().empty());
}

TEST(Dialog, NestedModalLoopEndsOnlyItsOwnDialog) {
    CProbeDlg outer;
    int innerResult = -1;
    PostTestAction([&] {
        CProbeDlg inner;
        // Posted while the outer loop is busy with its own action, so the inner dialog's loop is
        // the one that picks it up. The inner DoModal returns 7 before the outer dialog is told to
        // end.
        PostTestAction([&] { inner.EndDialog(7); });
        innerResult = static_cast<int>(inner.DoModal());
        EXPECT_NE(outer.m_hWnd, nullptr);
        outer.EndDialog(3);
    });
    EXPECT_EQ(outer.DoModal(), 3);
    EXPECT_EQ(innerResult, 7);
}

TEST(Dialog, PumpDispatchesPendingInputWithoutPreTranslation) {
    CProbeDlg dlg;
    PostTestAction([&] {
        dlg.UpdateWindow();
        dlg.log.clear();
        // Unlike TestMouseDown this leaves the click in the queue, where GetInputState can see it
        // without removing it.
        TestPostClick(&dlg, {400, 300});
        EXPECT_TRUE(GetInputState());
        EXPECT_TRUE(dlg.log.empty()); // only looked at
        std::vector<UINT> seen;
        EXPECT_TRUE(PumpMessages(&dlg, [&](const MSG& m) { seen.push_back(m.message); }));
        // No "pre 513" here: the pump hands messages straight to the window and skips
        // PreTranslateMessage.
        EXPECT_EQ(dlg.log, std::vector<std::string>{"down 400,300"});
        // Searched for rather than compared as a list, because the pump may report other messages
        // as well.
        EXPECT_NE(std::find(seen.begin(), seen.end(), UINT{WM_LBUTTONDOWN}), seen.end());
        EXPECT_FALSE(GetInputState());
        dlg.EndDialog(1);
    });
    dlg.DoModal();
}

TEST(Dialog, SystemMenuOpensOutsideTheExcludedArea) {
    CProbeDlg dlg;
    // Scripting makes the menus countable through RecordedSystemMenus. It must be stopped at the
    // end so that later tests do not inherit it.
    ScriptSystemMenu(0);
    PostTestAction([&] {
        dlg.SetSystemMenuExclusion(RECT{100, 100, 500, 400});
        TestRightClick(&dlg, {200, 200});
        EXPECT_TRUE(RecordedSystemMenus().empty());
        TestRightClick(&dlg, {50, 50});
        EXPECT_EQ(RecordedSystemMenus().size(), 1u);
        // Alt with the space bar opens the menu regardless of the excluded area. The record is
        // cumulative, hence 2.
        TestKey(&dlg, VK_SPACE, false, true);
        EXPECT_EQ(RecordedSystemMenus().size(), 2u);
        dlg.EndDialog(1);
    });
    dlg.DoModal();
    StopScriptingSystemMenu();
}

TEST(Metrics, ForcedScreenSizeDrivesTheFullScreenMetrics) {
    ForceScreenSize(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1024);
    // The sum is compared because the caption's height is no fixed number: the full-screen height
    // is the screen's 768 less the caption.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION), 768);
    ForceScreenSize(0, 0);
    ForceDisplayDepth(8);
    EXPECT_EQ(GetDisplayBitsPerPixel(), 8);
    ForceDisplayDepth(0);
}

TEST(Dialog, TheFirstTabStopHasTheFocusFromTheStartSoEnterClicksIt) {
    CProbeDlg dlg;
    PostTestAction([&] {
        dlg.UpdateWindow();
        dlg.log.clear();
        ASSERT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(1000));
        TestKey(CWnd::GetFocus(), VK_RETURN);
        dlg.EndDialog(1);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"pre 256", "view"}));

    // A dialog that says it placed the focus itself is left as it is.
    CProbeDlg own;
    // Initialisation claims the focus but sets none, so no window has it. With TRUE the first tab
    // stop would have received it.
    own.initFocus = FALSE;
    PostTestAction([&] {
        EXPECT_EQ(CWnd::GetFocus(), nullptr);
        own.EndDialog(1);
    });
    own.DoModal();
}

TEST(Dialog, ControlCSendsTheCopyCommandOnly) {
    CProbeDlg dlg;
    PostTestAction([&] {
        dlg.UpdateWindow();
        dlg.log.clear();
        // The third argument holds Ctrl down. The plain C that follows is pre-translated too but
        // yields no command.
        TestKey(&dlg, 'C', true);
        TestKey(&dlg, 'C');
        dlg.EndDialog(1);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"pre 256", "copy", "pre 256"}));
}

TEST(Dialog, ActionForALoopThatNeverRanIsDropped) {
    bool ran = false;
    {
        CProbeDlg ended;
        ended.initResult = 0;
        // This dialog ends during initialisation, so its loop does not start and the action stays
        // waiting. If it were kept, the next dialog's loop would run it and set the flag.
        PostTestAction([&] { ran = true; });
        ended.DoModal();
    }
    CProbeDlg next;
    PostTestAction([&] { next.EndDialog(1); });
    EXPECT_EQ(next.DoModal(), 1);
    EXPECT_FALSE(ran);
}

namespace {
// The small message dialog's template with its one text control.
class CTextDlg : public CDialog {
public:
    CTextDlg() : CDialog(IDD_MESSAGE) {}
    std::string m_strMessage = "Copying";
    // One function serves both directions, and pDX says whether the text goes to the control or
    // comes back from it.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_MESSAGE_TEXT, m_strMessage);
    }
};
} // namespace

TEST(Dialog, DataExchangeFillsControlsAtInitialisationAndReadsThemBack) {
    CTextDlg dlg;
    PostTestAction([&] {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_MESSAGE_TEXT), "Copying");
        dlg.SetDlgItemText(IDC_MESSAGE_TEXT, "Done");
        // SetDlgItemText changes the control only; TRUE copies its text into the member.
        dlg.UpdateData(TRUE);
        EXPECT_EQ(dlg.m_strMessage, "Done");
        dlg.EndDialog(1);
    });
    dlg.DoModal();
}
