// SPDX-License-Identifier: GPL-3.0-or-later
// The slide show: starting and stopping it, its timed steps through the visible pictures, and
// the "Show/hide" button that leaves pictures out of it.
#include <algorithm>

#include "app/ViewerDlg.h"
#include "resources/Resources.h"
#include "resources/Strings.h"

// Runs the slide show as a chain of single timer shots over the pictures not marked hidden. OnPlay
// starts or stops it, and OnTimer moves m_nCurPicture to the next visible picture and has it
// drawn. Hidden flags are read afresh at each step, so a change by OnShowHide during a show counts
// from the next step on.
int CViewerDlg::CountVisiblePictures() const {
    int n = 0;
    for (int i = 0; i < RollPictureCount(); ++i) {
        n += m_pictures[static_cast<size_t>(i)].m_bHidden ? 0 : 1;
    }
    return n;
}

bool CViewerDlg::IsPictureHidden(int i) const {
    return i >= 0 && i < RollPictureCount() && m_pictures[static_cast<size_t>(i)].m_bHidden;
}

// Searches forward from k and wraps round; -1 means that no picture qualifies. With 4 pictures and
// k = 3 it tries 0, 1 and 2.
int CViewerDlg::NextVisiblePicture(int k, bool bIncludeStart) const {
    const int n = RollPictureCount();
    if (n <= 0) {
        return -1;
    }
    if (k < 0 || k >= n) {
        k = 0;
    }
    if (bIncludeStart && !IsPictureHidden(k)) {
        return k;
    }
    // Stops short of n steps, so k itself is never returned as its own successor.
    for (int step = 1; step < n; ++step) {
        const int j = (k + step) % n;
        if (!IsPictureHidden(j)) {
            return j;
        }
    }
    return -1;
}

void CViewerDlg::OnPlay() {
    if (m_bSlideShow) {
        KillTimer(kSlideShowTimer);
        m_bSlideShow = FALSE;
        DrawButton(IDC_PLAY, FALSE, nullptr);
        return;
    }
    const int nVisible = CountVisiblePictures();
    if (nVisible < 2) {
        AfxMessageBox(nVisible == 0 ? IDS_ALL_HIDDEN : IDS_ONLY_ONE_PICTURE, MbIcon::Exclamation,
                      MbButtons::Ok);
        return;
    }
    // Cannot give -1 here, as at least two pictures are visible. A hidden current picture is
    // passed over for the next visible one.
    m_nCurPicture = NextVisiblePicture(m_nCurPicture, true);
    m_bSlideShow = TRUE;
    DrawButton(IDC_PLAY, FALSE, nullptr);
    const bool bWasEnlarged = m_nViewMode == ViewMode::Enlarged;
    if (!bWasEnlarged) {
        SetViewModeButtons(ViewMode::Enlarged);
        m_nViewMode = ViewMode::Enlarged;
    }
    DrawButton(IDC_VIEW, FALSE, nullptr);
    ShowCurrentPicture(bWasEnlarged ? TRUE : FALSE, FALSE);
}

void CViewerDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kPointerRestTimer) {
        OnPointerRest();
        return;
    }
    if (nIDEvent != kSlideShowTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // Each step fires once; the drawing of the next picture arms the timer again.
    KillTimer(kSlideShowTimer);
    // A timer message already queued when the show was stopped must not move the picture.
    if (!m_bSlideShow) {
        return;
    }
    const int nNext = NextVisiblePicture(m_nCurPicture, false);
    if (nNext >= 0) {
        m_nCurPicture = nNext;
        ShowCurrentPicture(TRUE, FALSE);
        return;
    }
    // m_bSlideShow is still set, so this call takes the stopping branch and does not start a new
    // show.
    OnPlay();
    // No other picture is visible at this point, so the current one's flag decides between none
    // left and just one.
    AfxMessageBox(IsPictureHidden(m_nCurPicture) ? IDS_ALL_HIDDEN : IDS_ONLY_ONE_PICTURE,
                  MbIcon::Exclamation, MbButtons::Ok);
}

void CViewerDlg::OnShowHide() {
    if (m_nCurPicture < 0 || m_nCurPicture >= RollPictureCount()) {
        return;
    }
    m_pictures[static_cast<size_t>(m_nCurPicture)].ToggleHidden();
    if (m_nViewMode == ViewMode::Enlarged) {
        DrawEnlarged(m_nCurPicture, FALSE, FALSE);
    } else {
        DrawThumbnail(m_nCurPicture, TRUE);
    }
    // Comes after the toggle, since the tip is chosen from the new flag.
    UpdateShowHideTip();
}

void CViewerDlg::UpdateShowHideTip() {
    if (CWnd* button = GetDlgItem(IDC_SHOW_HIDE); button != nullptr) {
        m_toolTip.UpdateTipText(
            LoadString(IsPictureHidden(m_nCurPicture) ? IDS_TIP_SHOW : IDS_TIP_HIDE), button);
    }
}
