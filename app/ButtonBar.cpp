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

const CommandButton kCommandButtons[20] = {
    {1000, 133, 103}, {1005, 135, 105}, {1006, 136, 106}, {1007, 138, 107}, {1008, 139, 108},
    {1011, 140, 109}, {1018, 141, 116}, {1019, 132, 118}, {1020, 142, 119}, {1021, 143, 117},
    {1022, 131, 115}, {1009, 144, 111}, {1010, 145, 110}, {1054, 206, 149}, {2, 146, 112},
    {1014, 147, 113}, {1027, 170, 120}, {1034, 186, 135}, {1036, 191, 126}, {1037, 190, 127},
};

namespace {

// Bitmaps that stand in for a button's table bitmap while its mode lasts.
constexpr int kThumbnailsBitmap = 134; // "View" in the enlarged view
constexpr int kStopBitmap = 148;       // "Play" while the slide show runs
constexpr int kRollBitmap = 193;       // face of every roll button

// Where a roll number is written on the roll face; one digit sits further right.
constexpr int kLabelX = 11;
constexpr int kLabelY = 6;
constexpr int kSingleLabelShift = 3;
constexpr int kPressedOffset = 2;

const CommandButton* FindCommandButton(int nId) {
    for (const CommandButton& button : kCommandButtons)
        if (button.nId == nId)
            return &button;
    return nullptr;
}

bool IsRollButton(int nId) {
    return std::find(kRollButtonIds.begin(), kRollButtonIds.end(), nId) != kRollButtonIds.end();
}

} // namespace

void CViewerDlg::SetupRollButtons() {
    BindRollButtons(m_rolls);
    for (const CRollInfo& roll : m_rolls) {
        if (CWnd* button = GetDlgItem(roll.m_nButtonId); button != nullptr)
            m_toolTip.AddTool(button, FormatString(142, IntToText(roll.m_nNumber)));
    }
    // A single roll needs no button: it is shown anyway.
    const int nShown = m_nRolls > 1 ? m_nRolls : 0;
    for (int i = nShown; i < kMaxRolls; ++i) {
        if (CWnd* button = GetDlgItem(kRollButtonIds[static_cast<size_t>(i)]); button != nullptr)
            button->ShowWindow(SW_HIDE);
    }
}

void CViewerDlg::CompactButtonBar() {
    CWnd* view = GetDlgItem(IDC_VIEW);
    CWnd* roll = GetDlgItem(IDC_ROLL1);
    if (m_nRolls > 1 || view == nullptr || roll == nullptr)
        return;
    CRect rcView, rcRoll;
    view->GetWindowRect(&rcView);
    roll->GetWindowRect(&rcRoll);
    const int dy = rcRoll.top - rcView.top;
    for (const CommandButton& b : kCommandButtons) {
        if (CWnd* button = GetDlgItem(b.nId); button != nullptr) {
            CRect rc;
            button->GetWindowRect(&rc);
            ScreenToClient(&rc);
            button->MoveWindow(rc.left, rc.top + dy, rc.Width(), rc.Height(), TRUE);
            button->Invalidate(TRUE);
        }
    }
}

void CViewerDlg::LayoutWindow() {
    CWnd* view = GetDlgItem(IDC_VIEW);
    if (view == nullptr)
        return;
    CRect rcButton, rcClient;
    view->GetWindowRect(&rcButton);
    ScreenToClient(&rcButton);
    GetClientRect(&rcClient);
    m_rcView = CRect(rcButton.right + 8, rcButton.bottom + 8, rcClient.right, rcClient.bottom);
    // A right click on the pictures belongs to the pictures; elsewhere it opens the system menu.
    SetSystemMenuExclusion(m_rcView);

    if (m_logo.m_bLoaded && m_logo.m_image.HasPixels()) {
        CRect rcLast;
        GetDlgItem(IDC_ROLL12)->GetWindowRect(&rcLast);
        ScreenToClient(&rcLast);
        const int gap =
            GetSystemMetrics(SM_CXSCREEN) >= 700 ? rcLast.Width() * 2 : rcLast.Width() / 4;
        m_rcLogo = CRect(rcLast.right + gap, 5, rcLast.right + gap + m_logo.m_image.Width(),
                         5 + m_logo.m_image.Height());
    }
}

void CViewerDlg::OnSize(UINT nType, int cx, int cy) {
    if (nType == SIZE_MINIMIZED || IsIconic())
        return;
    CDialog::OnSize(nType, cx, cy);
    LayoutWindow();
    const int nNominal = 100;
    ComputeThumbnailGrid(m_rcView, m_cellRects, &nNominal, TRUE);
    const CRect rcOld = m_rcPicture;
    ComputePictureRect();
    m_viewPicture.ScalePan(rcOld, m_rcPicture);
    InvalidateRect(&m_rcView, TRUE);
}

void CViewerDlg::OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* pDrawItem) {
    if (pDrawItem != nullptr && pDrawItem->CtlType == ODT_BUTTON)
        DrawButton(nIDCtl, nIDCtl == m_nPressedButton, pDrawItem);
    else
        CDialog::OnDrawItem(nIDCtl, pDrawItem);
}

void CViewerDlg::DrawButton(int nId, BOOL bPressed, DRAWITEMSTRUCT* pDrawItem) {
    const CommandButton* command = FindCommandButton(nId);
    const bool bRoll = command == nullptr && IsRollButton(nId);
    if (command == nullptr && !bRoll)
        return;

    int nRoll = 0;
    std::string strLabel;
    if (bRoll && m_nRolls > 1) {
        nRoll = RollNumberByButton(m_rolls, nId);
        if (nRoll > 0)
            strLabel = IntToText(nRoll);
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
        if (button == nullptr || !button->IsWindowVisible())
            return;
        button->GetWindowRect(&rc);
        ScreenToClient(&rc);
        client = std::make_unique<CClientDC>(this);
        pDC = client.get();
    }
    if (pDC == nullptr)
        return;
    pDC->FillSolidRect(rc, RGB(0, 0, 0));
    if ((nId == IDC_HELP_BUTTON && !m_bHelpFile) || (bRoll && strLabel.empty()))
        return;

    int nBitmap = bRoll ? kRollBitmap : command->nBitmap;
    if (nId == IDC_VIEW && m_nViewMode == 1)
        nBitmap = kThumbnailsBitmap;
    else if (nId == IDC_PLAY && m_bSlideShow)
        nBitmap = kStopBitmap;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(static_cast<UINT>(nBitmap)))
        return;

    CDC memory;
    memory.CreateCompatibleDC(pDC);
    memory.SelectObject(&bitmap);
    if (!strLabel.empty()) {
        memory.SetBkMode(TRANSPARENT);
        memory.SelectObject(&m_font);
        memory.SetTextColor(nRoll == m_nCurRoll ? RGB(200, 0, 0) : RGB(0, 0, 0));
        const int x = strLabel.size() == 1 ? kLabelX + kSingleLabelShift : kLabelX;
        memory.TextOut(x, kLabelY, strLabel);
    }

    // The copy stays inside the button, pressed or not.
    const CRect rcButton = rc;
    if (bPressed)
        rc.OffsetRect(kPressedOffset, kPressedOffset);
    const CSize size = bitmap.GetSize();
    const int cx = std::min<int>(size.cx, rcButton.right - rc.left);
    const int cy = std::min<int>(size.cy, rcButton.bottom - rc.top);
    if (cx > 0 && cy > 0)
        pDC->BitBlt(rc.left, rc.top, cx, cy, &memory, 0, 0, SRCCOPY);
}

BOOL CViewerDlg::TrackButtonPress(MSG* pMsg) {
    if (pMsg == nullptr)
        return FALSE;
    auto buttonAt = [this](POINT pt) {
        auto hit = [&](int nId) {
            CWnd* button = GetDlgItem(nId);
            if (button == nullptr)
                return false;
            CRect rc;
            button->GetWindowRect(&rc);
            return rc.PtInRect(pt) != FALSE;
        };
        for (const CommandButton& button : kCommandButtons)
            if (hit(button.nId))
                return button.nId;
        for (int nId : kRollButtonIds)
            if (hit(nId))
                return nId;
        return 0;
    };
    if (pMsg->message == WM_LBUTTONDOWN) {
        const int nHit = buttonAt(pMsg->pt);
        if (nHit == 0 || nHit == m_nPressedButton)
            return FALSE;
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
    if (m_splash.GetSafeHwnd() != nullptr)
        UpdateWindow();
    if (m_bSlideShow && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN)) {
        if (pMsg->wParam == VK_DOWN)
            m_nSlideInterval = m_nSlideInterval > INT_MAX - 500 ? INT_MAX : m_nSlideInterval + 500;
        else
            m_nSlideInterval = std::max(m_nSlideInterval - 500, 1000);
        return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK ||
        pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_KEYDOWN ||
        pMsg->message == WM_SYSKEYDOWN)
        SettleStandIn();
    m_toolTip.RelayEvent(pMsg);
    TrackButtonPress(pMsg);
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
        TranslateAccelerator(this, m_hAccel, pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CViewerDlg::SetViewModeButtons(int nMode) {
    static constexpr int kEnlargedButtons[] = {IDC_FIRST,   IDC_PREVIOUS, IDC_NEXT,  IDC_LAST,
                                               IDC_ZOOM_IN, IDC_ZOOM_OUT, IDC_RESET, IDC_RELOAD};
    for (const CommandButton& button : kCommandButtons)
        if (CWnd* w = GetDlgItem(button.nId); w != nullptr)
            w->ShowWindow(SW_SHOW);
    for (int nId : kEnlargedButtons)
        if (CWnd* w = GetDlgItem(nId); w != nullptr)
            w->ShowWindow(nMode == 1 ? SW_SHOW : SW_HIDE);
    const bool bEnlarged = nMode == 1;
    if (CWnd* w = GetDlgItem(IDC_SAVE_DATA); w != nullptr)
        m_toolTip.UpdateTipText(LoadString(bEnlarged ? 128 : 126), w);
    if (CWnd* w = GetDlgItem(IDC_VIEW); w != nullptr)
        m_toolTip.UpdateTipText(LoadString(bEnlarged ? 102 : 103), w);
    UpdateShowHideTip();
}
