// SPDX-License-Identifier: GPL-3.0-or-later
// The "please wait" window with its minimum display time and progress bar.

#include "export/MessageDlg.h"

#include <algorithm>
#include <chrono>

#include "platform/Gdi.h"
#include "platform/System.h"
#include "resources/Resources.h"

namespace {

constexpr COLORREF kBarFrame = RGB(120, 120, 120);
constexpr COLORREF kBarEmpty = RGB(255, 255, 255);
constexpr COLORREF kBarFilled = RGB(0, 120, 215);
constexpr std::int64_t kRepaintMillis = 100;

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

BEGIN_MESSAGE_MAP(CMessageDlg, CDialog)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_WM_PAINT()
END_MESSAGE_MAP()

CMessageDlg::CMessageDlg(CWnd* pParent) : CDialog(IDD_MESSAGE, pParent) {}

CMessageDlg::~CMessageDlg() {
    HideMessage();
    DestroyWindow();
}

BOOL CMessageDlg::Create(CWnd* pParent) {
    if (!CDialog::Create(IDD_MESSAGE, pParent)) {
        return FALSE;
    }
    m_nMinSeconds = 0;
    m_bMinTimeElapsed = false;
    if (!m_strCaption.empty()) {
        SetWindowText(m_strCaption);
    }
    return TRUE;
}

void CMessageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MESSAGE_TEXT, m_strMessage);
}

void CMessageDlg::ShowMessage(int nSeconds) {
    if (m_nState == 0) {
        // Owned by the window it was made for, so that the window system keeps it above it.
        if (!Create(m_pParentWnd)) {
            return;
        }
        if (nSeconds > 0) {
            m_nMinSeconds = nSeconds;
            m_bMinTimeElapsed = false;
            SetTimer(kMinTimeTimer, static_cast<UINT>(nSeconds) * 1000);
        }
    } else if (m_nState != 1 && m_nState != 2) {
        return;
    }
    ShowWindow(SW_SHOW);
    Invalidate(TRUE);
    BringWindowToTop();
    m_nState = 2;
    // Painted before the work starts, which processes no messages.
    SetProgress(m_nDone, m_nTotal, true);
}

void CMessageDlg::HideMessage() {
    if (m_hWnd == nullptr) {
        m_nState = 0;
        return;
    }
    if (m_nState != 2) {
        return;
    }
    // The timer message can only have come while a message loop ran (a question the work
    // asked); otherwise the window stays the full minimum time after the work.
    for (int i = 0; i < m_nMinSeconds && !m_bMinTimeElapsed; ++i) {
        Sleep(1000);
    }
    ShowWindow(SW_HIDE);
    m_nState = 1;
}

void CMessageDlg::OnCancel() {
    HideMessage();
}

void CMessageDlg::OnClose() {
    HideMessage();
}

void CMessageDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kMinTimeTimer) {
        KillTimer(kMinTimeTimer);
        m_bMinTimeElapsed = true;
    }
}

CRect CMessageDlg::ProgressRect() const {
    CRect rc(7, 43, 179, 51);
    MapDialogRect(&rc);
    return rc;
}

void CMessageDlg::SetProgress(std::int64_t nDone, std::int64_t nTotal, bool bNow) {
    m_nDone = nDone;
    m_nTotal = nTotal;
    if (m_hWnd == nullptr || m_nState != 2) {
        return;
    }
    const std::int64_t now = NowMillis();
    if (!bNow && nDone < nTotal && now - m_nLastPaint < kRepaintMillis) {
        return;
    }
    m_nLastPaint = now;
    const CRect bar = ProgressRect();
    InvalidateRect(&bar, FALSE);
    UpdateWindow();
    // Lets the window system put the new pixels on the screen; every message of the program's
    // windows (input, timers, paints) waits until the work is done.
    GetInputState();
}

void CMessageDlg::OnPaint() {
    CPaintDC dc(this);
    if (m_nTotal <= 0) {
        return;
    }
    const CRect bar = ProgressRect();
    CBrush frame(kBarFrame);
    dc.FillSolidRect(bar, kBarEmpty);
    dc.FrameRect(bar, &frame, 1, 1);
    const std::int64_t done = std::clamp<std::int64_t>(m_nDone, 0, m_nTotal);
    const int inner = bar.Width() - 2;
    const int filled = static_cast<int>(static_cast<double>(inner) * static_cast<double>(done) /
                                        static_cast<double>(m_nTotal));
    if (filled > 0) {
        dc.FillSolidRect(CRect(bar.left + 1, bar.top + 1, bar.left + 1 + filled, bar.bottom - 1),
                         kBarFilled);
    }
}
