// SPDX-License-Identifier: GPL-3.0-or-later
// The button bar of the main window: its tables, the roll buttons, how buttons are drawn and look
// pressed, message pre-translation, and the place of the picture area and the logo.
#include <algorithm>
#include <climits>
#include <memory>

#include "app/ViewerDlg.h"
#include "catalog/RollInfo.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

// Ties each command button's id to its bitmap and tip, and works from that table to show, move,
// hit-test and paint the buttons of the viewer window. PreTranslateMessage hands mouse messages to
// TrackButtonPress, which keeps the id of the held button in m_nPressedButton; OnDrawItem compares
// against that id to paint the button pressed. DrawButton settles where to draw and which label to
// use, and DrawButtonFace then picks and copies the bitmap. On a resize LayoutWindow has to run
// first, because the grid and the picture rectangle are worked out from the m_rcView it sets.
const CommandButton kCommandButtons[20] = {
    {IDC_VIEW, IDB_VIEW, IDS_TIP_ENLARGE},
    {IDC_FIRST, IDB_FIRST, IDS_TIP_FIRST},
    {IDC_PREVIOUS, IDB_PREVIOUS, IDS_TIP_PREVIOUS},
    {IDC_NEXT, IDB_NEXT, IDS_TIP_NEXT},
    {IDC_LAST, IDB_LAST, IDS_TIP_LAST},
    {IDC_ROTATE_LEFT, IDB_ROTATE_LEFT, IDS_TIP_ROTATE_LEFT},
    {IDC_ROTATE_RIGHT, IDB_ROTATE_RIGHT, IDS_TIP_ROTATE_RIGHT},
    {IDC_ZOOM_IN, IDB_ZOOM_IN, IDS_TIP_ZOOM_IN},
    {IDC_ZOOM_OUT, IDB_ZOOM_OUT, IDS_TIP_ZOOM_OUT},
    {IDC_RESET, IDB_RESET, IDS_TIP_RESET},
    {IDC_CLIPBOARD, IDB_CLIPBOARD, IDS_TIP_CLIPBOARD},
    {IDC_SAVE, IDB_SAVE, IDS_TIP_SAVE},
    {IDC_PRINT, IDB_PRINT, IDS_TIP_PRINT},
    {IDC_HELP_BUTTON, IDB_HELP, IDS_TIP_HELP},
    {IDC_EXIT, IDB_EXIT, IDS_TIP_EXIT},
    {IDC_PLAY, IDB_PLAY, IDS_TIP_PLAY},
    {IDC_COPY, IDB_COPY, IDS_TIP_COPY},
    {IDC_SHOW_HIDE, IDB_SHOW_HIDE, IDS_TIP_HIDE},
    {IDC_SAVE_DATA, IDB_SAVE_DATA, IDS_TIP_SAVE_ALL},
    {IDC_RELOAD, IDB_RELOAD, IDS_TIP_RELOAD},
};

// These are shown only in the enlarged view. Each id is also in kCommandButtons, so
// SetViewModeButtons can first show the whole table and then correct these.
const int kEnlargedViewButtons[8] = {IDC_FIRST,   IDC_PREVIOUS, IDC_NEXT,  IDC_LAST,
                                     IDC_ZOOM_IN, IDC_ZOOM_OUT, IDC_RESET, IDC_RELOAD};

namespace {

// Where a roll number is written on the roll face; one digit sits further right.
constexpr int kLabelX = 11;
constexpr int kLabelY = 6;
// Added to kLabelX for a label of one character: roll 7 is written at x = 14, roll 12 at x = 11.
constexpr int kSingleLabelShift = 3;
constexpr int kPressedOffset = 2;
// The focus rectangle lies this far inside the button's edge.
constexpr int kFocusInset = 2;

// Gives null for an id outside the table. DrawButtonFace takes null to mean a roll button, so
// DrawButton turns away ids that are neither before calling it.
const CommandButton* FindCommandButton(int nId) {
    for (const CommandButton& button : kCommandButtons) {
        if (button.nId == nId) {
            return &button;
        }
    }
    return nullptr;
}

bool IsRollButton(int nId) {
    return std::find(kRollButtonIds.begin(), kRollButtonIds.end(), nId) != kRollButtonIds.end();
}

} // namespace

void CViewerDlg::SetupRollButtons() {
    // The binding comes before the loop, which finds each button through its roll's m_nButtonId.
    BindRollButtons(m_rolls);
    for (const CRollInfo& roll : m_rolls) {
        if (CWnd* button = GetDlgItem(roll.m_nButtonId); button != nullptr) {
            m_toolTip.AddTool(button, FormatString(IDS_TIP_ROLL, IntToText(roll.m_nNumber)));
        }
    }
    // A single roll needs no button: it is shown anyway.
    const int nShown = m_nRolls > 1 ? m_nRolls : 0;
    // With 3 rolls the buttons from index 3 on are hidden; with a single roll the loop starts at 0
    // and hides them all.
    for (int i = nShown; i < kMaxRolls; ++i) {
        if (CWnd* button = GetDlgItem(kRollButtonIds[static_cast<size_t>(i)]); button != nullptr) {
            button->ShowWindow(SW_HIDE);
        }
    }
}

// Without roll buttons to show, moves the command buttons by the distance from IDC_VIEW to
// IDC_ROLL1, so that they take up the unused row. Once moved, the two tops agree and a further
// call shifts by 0. LayoutWindow reads the place of IDC_VIEW, so it must run afterwards for the
// picture area to follow.
void CViewerDlg::CompactButtonBar() {
    CWnd* view = GetDlgItem(IDC_VIEW);
    CWnd* roll = GetDlgItem(IDC_ROLL1);
    if (m_nRolls > 1 || view == nullptr || roll == nullptr) {
        return;
    }
    CRect rcView, rcRoll;
    view->GetWindowRect(&rcView);
    roll->GetWindowRect(&rcRoll);
    // Worked out once, before the loop: IDC_VIEW is in the table itself and moves on the first
    // round. With the View button at 60 and the roll button at 10, dy is -50.
    const int dy = rcRoll.top - rcView.top;
    for (const CommandButton& b : kCommandButtons) {
        if (CWnd* button = GetDlgItem(b.nId); button != nullptr) {
            CRect rc;
            button->GetWindowRect(&rc);
            // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its
            // parent's client area.
            ScreenToClient(&rc);
            button->MoveWindow(rc.left, rc.top + dy, rc.Width(), rc.Height(), TRUE);
            button->Invalidate(TRUE);
        }
    }
}

void CViewerDlg::LayoutWindow() {
    CWnd* view = GetDlgItem(IDC_VIEW);
    if (view == nullptr) {
        return;
    }
    CRect rcButton, rcClient;
    view->GetWindowRect(&rcButton);
    ScreenToClient(&rcButton);
    GetClientRect(&rcClient);
    // A View button ending at (70, 90) in a client area of 800 by 600 gives the rectangle from
    // (78, 98) to (800, 600).
    m_rcView = CRect(rcButton.right + 8, rcButton.bottom + 8, rcClient.right, rcClient.bottom);
    // A right click on the pictures belongs to the pictures; elsewhere it opens the system menu.
    SetSystemMenuExclusion(m_rcView);
    UpdateAccessibleView();

    if (m_logo.m_bLoaded && m_logo.m_image.HasPixels()) {
        CRect rcLast;
        // A hidden window keeps its rectangle, so the logo's place does not depend on how many
        // roll buttons are shown.
        GetDlgItem(IDC_ROLL12)->GetWindowRect(&rcLast);
        ScreenToClient(&rcLast);
        const int gap =
            GetSystemMetrics(SM_CXSCREEN) >= 700 ? rcLast.Width() * 2 : rcLast.Width() / 4;
        m_rcLogo = CRect(rcLast.right + gap, 5, rcLast.right + gap + m_logo.m_image.Width(),
                         5 + m_logo.m_image.Height());
    }
}

void CViewerDlg::OnSize(UINT nType, int cx, int cy) {
    // Leaving here keeps the rectangles of the last real size while the window is an icon.
    if (nType == SIZE_MINIMIZED || IsIconic()) {
        return;
    }
    CDialog::OnSize(nType, cx, cy);
    if (nType == SIZE_MAXIMIZED) {
        GetWindowRect(&m_rcMaxWindow);
    }
    LayoutWindow();
    const int nNominal = 100;
    ComputeThumbnailGrid(m_rcView, m_cellRects, &nNominal, TRUE);
    // ComputePictureRect overwrites m_rcPicture, and ScalePan needs both the old and the new
    // rectangle to carry the pan over.
    const CRect rcOld = m_rcPicture;
    ComputePictureRect();
    m_viewPicture.ScalePan(rcOld, m_rcPicture);
    InvalidateRect(&m_rcView, TRUE);
}

void CViewerDlg::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* pDrawItem) {
    if (pDrawItem != nullptr && pDrawItem->CtlType == ODT_BUTTON) {
        DrawButton(nIDCtl, nIDCtl == m_nPressedButton, pDrawItem);
    } else {
        CDialog::OnDrawItem(nIDCtl, pDrawItem);
    }
}

// Paints one button in either of two ways: with a draw item, into the context and rectangle it
// brings; with null, as DrawEnlarged calls it, at once through the window's own client area.
void CViewerDlg::DrawButton(int nId, BOOL bPressed, DRAWITEMSTRUCT* pDrawItem) {
    const CommandButton* command = FindCommandButton(nId);
    const bool bRoll = command == nullptr && IsRollButton(nId);
    if (command == nullptr && !bRoll) {
        return;
    }

    int nRoll = 0;
    std::string strLabel;
    // The label stays empty when there is one roll or the button has no roll. The face is then
    // left out below and only the black fill remains.
    if (bRoll && m_nRolls > 1) {
        nRoll = RollNumberByButton(m_rolls, nId);
        if (nRoll > 0) {
            strLabel = IntToText(nRoll);
        }
    }

    CDC* pDC = nullptr;
    CRect rc;
    std::unique_ptr<CClientDC> client;
    if (pDrawItem != nullptr) {
        pDC = pDrawItem->hDC;
        rc = pDrawItem->rcItem;
    } else {
        CWnd* button = GetDlgItem(nId);
        // A hidden button has nothing on screen to refresh.
        if (button == nullptr || !button->IsWindowVisible()) {
            return;
        }
        button->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // This context belongs to the window, not the button, hence the conversion of the
        // rectangle above. The pointer declared outside the branch keeps it alive until the
        // drawing ends.
        client = std::make_unique<CClientDC>(this);
        pDC = client.get();
    }
    if (pDC == nullptr) {
        return;
    }
    pDC->FillSolidRect(rc, RGB(0, 0, 0));
    const CRect rcButton = rc;
    if ((nId != IDC_HELP_BUTTON || m_bHelpFile) && (!bRoll || !strLabel.empty())) {
        DrawButtonFace(nId, pDC, rc, bPressed, strLabel, nRoll);
    }
    // The focus is shown only once the keyboard has moved it, as the desktop does.
    CWnd* button = GetDlgItem(nId);
    if (button != nullptr && button == GetFocus() &&
        (SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) == 0) {
        CRect rcFocus = rcButton;
        InflateRect(&rcFocus, -kFocusInset, -kFocusInset);
        pDC->DrawFocusRect(rcFocus);
    }
}

// Writes the roll number onto the bitmap in a memory context, then brings both to the button in
// one copy. An empty label leaves the bitmap as loaded.
void CViewerDlg::DrawButtonFace(int nId, CDC* pDC, CRect rc, BOOL bPressed,
                                const std::string& strLabel, int nRoll) {
    const CommandButton* command = FindCommandButton(nId);
    int nBitmap = command == nullptr ? IDB_ROLL : command->nBitmap;
    // These two buttons show what the next press will do: back to the thumbnails, or stop the
    // running show.
    if (nId == IDC_VIEW && m_nViewMode == ViewMode::Enlarged) {
        nBitmap = IDB_THUMBNAILS;
    } else if (nId == IDC_PLAY && m_bSlideShow) {
        nBitmap = IDB_STOP;
    }
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(static_cast<UINT>(nBitmap))) {
        return;
    }

    CDC memory;
    memory.CreateCompatibleDC(pDC);
    memory.SelectObject(&bitmap);
    if (!strLabel.empty()) {
        memory.SetBkMode(TRANSPARENT);
        memory.SelectObject(&m_font);
        // The current roll's number is red. A change of m_nCurRoll therefore shows only once the
        // roll buttons are drawn again.
        memory.SetTextColor(nRoll == m_nCurRoll ? RGB(200, 0, 0) : RGB(0, 0, 0));
        const int x = strLabel.size() == 1 ? kLabelX + kSingleLabelShift : kLabelX;
        memory.TextOut(x, kLabelY, strLabel);
    }

    // The copy stays inside the button, pressed or not.
    const CRect rcButton = rc;
    if (bPressed) {
        rc.OffsetRect(kPressedOffset, kPressedOffset);
    }
    const CSize size = bitmap.GetSize();
    // rc has moved when pressed but rcButton has not: a 40-pixel bitmap on a 40-pixel button is
    // copied 38 pixels wide.
    const int cx = std::min<int>(size.cx, rcButton.right - rc.left);
    const int cy = std::min<int>(size.cy, rcButton.bottom - rc.top);
    if (cx > 0 && cy > 0) {
        pDC->BitBlt(rc.left, rc.top, cx, cy, &memory, 0, 0, SRCCOPY);
    }
}

// Updates m_nPressedButton and returns TRUE when it changed. The button under the pointer is found
// in screen coordinates, which both the message's pt and GetWindowRect use. A release over any
// button ends the press, not just one over the button that was pressed.
BOOL CViewerDlg::TrackButtonPress(MSG* pMsg) {
    if (pMsg == nullptr) {
        return FALSE;
    }
    auto buttonAt = [this](POINT pt) {
        auto hit = [&](int nId) {
            CWnd* button = GetDlgItem(nId);
            if (button == nullptr) {
                return false;
            }
            CRect rc;
            button->GetWindowRect(&rc);
            return rc.PtInRect(pt) != FALSE;
        };
        // Command buttons are tried first: after CompactButtonBar they can lie over hidden roll
        // buttons, whose rectangles still exist.
        for (const CommandButton& button : kCommandButtons) {
            if (hit(button.nId)) {
                return button.nId;
            }
        }
        for (int nId : kRollButtonIds) {
            if (hit(nId)) {
                return nId;
            }
        }
        return 0;
    };
    if (pMsg->message == WM_LBUTTONDOWN) {
        const int nHit = buttonAt(pMsg->pt);
        if (nHit == 0 || nHit == m_nPressedButton) {
            return FALSE;
        }
        m_nPressedButton = nHit;
        return TRUE;
    }
    // A release outside every button leaves the press standing.
    if (pMsg->message == WM_LBUTTONUP && m_nPressedButton != 0 && buttonAt(pMsg->pt) != 0) {
        m_nPressedButton = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL CViewerDlg::PreTranslateMessage(MSG* pMsg) {
    // While the splash covers it, the window is kept painted before anything else happens.
    if (m_splash.GetSafeHwnd() != nullptr) {
        UpdateWindow();
    }
    if (m_bSlideShow && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN)) {
        if (pMsg->wParam == VK_DOWN) {
            // The limit is tested before adding, since a signed overflow is undefined. In the
            // other direction the interval stops at 1000: from 1200, Up gives 1000, not 700. The
            // new value counts from the next SetTimer in DrawEnlarged.
            m_nSlideInterval = m_nSlideInterval > INT_MAX - 500 ? INT_MAX : m_nSlideInterval + 500;
        } else {
            m_nSlideInterval = std::max(m_nSlideInterval - 500, 1000);
        }
        return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK ||
        pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_KEYDOWN ||
        pMsg->message == WM_SYSKEYDOWN) {
        SettleStandIn();
    }
    m_toolTip.RelayEvent(pMsg);
    // The result is not used: the button must still receive the message to act as a button.
    TrackButtonPress(pMsg);
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        TranslateAccelerator(this, m_hAccel, pMsg);
    }
    // A key the viewer takes ends here; otherwise the dialog's own keyboard handling would see it
    // too.
    if (pMsg->message == WM_KEYDOWN && OnViewerKey(static_cast<UINT>(pMsg->wParam))) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CViewerDlg::SetViewModeButtons(ViewMode mode) {
    const bool bEnlarged = mode == ViewMode::Enlarged;
    // Without a help file the Help button is put away, not only left undrawn: nothing to press,
    // to reach with Tab or to be read out.
    for (const CommandButton& button : kCommandButtons) {
        if (CWnd* w = GetDlgItem(button.nId); w != nullptr) {
            w->ShowWindow(button.nId != IDC_HELP_BUTTON || m_bHelpFile ? SW_SHOW : SW_HIDE);
        }
    }
    // Has to follow the loop above, which has just shown these buttons as well; in the grid they
    // are hidden again here.
    for (int nId : kEnlargedViewButtons) {
        if (CWnd* w = GetDlgItem(nId); w != nullptr) {
            w->ShowWindow(bEnlarged ? SW_SHOW : SW_HIDE);
        }
    }
    if (CWnd* w = GetDlgItem(IDC_SAVE_DATA); w != nullptr) {
        // The tip changes with the mode because the same button saves the current picture in the
        // enlarged view and all of them in the grid.
        m_toolTip.UpdateTipText(LoadString(bEnlarged ? IDS_TIP_SAVE_CURRENT : IDS_TIP_SAVE_ALL), w);
    }
    if (CWnd* w = GetDlgItem(IDC_VIEW); w != nullptr) {
        m_toolTip.UpdateTipText(LoadString(bEnlarged ? IDS_TIP_THUMBNAILS : IDS_TIP_ENLARGE), w);
    }
    UpdateShowHideTip();
    UpdateAccessibleView();
}
