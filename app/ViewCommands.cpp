// SPDX-License-Identifier: GPL-3.0-or-later
// The view commands: switching views, stepping through the roll, turning, zooming, resetting
// and reloading the current picture.

#include "app/ViewColors.h"
#include "app/ViewerDlg.h"
#include "platform/System.h"
#include "resources/Resources.h"

// Turns button presses into changes of the view mode, the current index or a picture's turn, zoom
// and pan, and mostly marks m_rcView for a later repaint. In the enlarged view the changes go to
// m_viewPicture, and ApplyViewChange carries its view state back to the roll's entry in
// m_pictures. In the grid a turn goes straight to that entry, and the enlarged copy is marked as
// not loaded. OnView switches between the two views and stops a running slide show before it goes
// to the grid.
void CViewerDlg::OnView() {
    if (m_nViewMode != ViewMode::Grid) {
        if (m_bSlideShow) {
            OnPlay();
        }
        SetViewModeButtons(ViewMode::Grid);
        m_nViewMode = ViewMode::Grid;
        InvalidateRect(&m_rcView, TRUE);
    } else if (m_nPictures > 0) {
        SetViewModeButtons(ViewMode::Enlarged);
        m_nViewMode = ViewMode::Enlarged;
        ShowCurrentPicture(FALSE, FALSE);
    }
    DrawButton(IDC_VIEW, FALSE, nullptr);
}

// bForce counts only together with bNow: the delayed way just invalidates the area, and the flag
// goes no further.
BOOL CViewerDlg::ShowCurrentPicture(BOOL bNow, BOOL bForce) {
    if (m_viewPicture.m_bLoadFailed) {
        // A picture shown with its load error is tried again when the user comes to it anew (a
        // disc put back after a read error); a mere repaint keeps the error.
        m_viewPicture.m_strFile.clear();
        m_viewPicture.m_bLoadFailed = false;
    }
    if (bNow) {
        DrawEnlarged(m_nCurPicture, TRUE, bForce);
    } else {
        InvalidateRect(&m_rcView, TRUE);
    }
    UpdateShowHideTip();
    UpdateAccessibleView();
    return TRUE;
}

// The range test lets the step commands pass an index unchecked: OnPrevious on picture 0 asks for
// -1, as OnLast does in an empty roll, and nothing changes. Stepping stops at either end of the
// roll.
void CViewerDlg::GoToPicture(int i) {
    if (m_nViewMode != ViewMode::Enlarged || i == m_nCurPicture || i < 0 || i >= m_nPictures) {
        return;
    }
    m_nCurPicture = i;
    ShowCurrentPicture(FALSE, FALSE);
}

void CViewerDlg::OnFirst() {
    GoToPicture(0);
}

void CViewerDlg::OnPrevious() {
    GoToPicture(m_nCurPicture - 1);
}

void CViewerDlg::OnNext() {
    GoToPicture(m_nCurPicture + 1);
}

void CViewerDlg::OnLast() {
    GoToPicture(m_nPictures - 1);
}

void CViewerDlg::OnRotateLeft() {
    Rotate(90);
}

void CViewerDlg::OnRotateRight() {
    Rotate(-90);
}

void CViewerDlg::Rotate(int nTurn) {
    if (m_nViewMode == ViewMode::Enlarged) {
        ApplyViewChange(nTurn, 0, 0, 0);
    } else {
        RotateThumbnail(nTurn);
    }
}

BOOL CViewerDlg::RotateThumbnail(int nTurn) {
    if (nTurn == 0 || m_nCurPicture < 0 || m_nCurPicture >= static_cast<int>(m_pictures.size())) {
        return FALSE;
    }
    KnowCameraTurn(m_nCurPicture);
    CPicture& picture = m_pictures[static_cast<std::size_t>(m_nCurPicture)];
    picture.Turn(nTurn, true);
    picture.m_bModified = 1;
    // The full-resolution copy is decoded again, with the new turn, when next needed; the one
    // decoded ahead with the old turn is of no use.
    m_viewPicture.m_bLoaded = false;
    m_decoder.DropFullOf(HiResPath(picture.m_strFile));
    // Each turn sets the 150 ms rest timer again, so decoding ahead waits until a run of quick
    // turns is over.
    SetTimer(kPointerRestTimer, kPointerRestMs);
    DrawThumbnail(m_nCurPicture, TRUE);
    return TRUE;
}

void CViewerDlg::OnZoomIn() {
    if (m_nViewMode == ViewMode::Enlarged) {
        ApplyViewChange(0, 1, 0, 0);
    }
}

void CViewerDlg::OnZoomOut() {
    if (m_nViewMode == ViewMode::Enlarged) {
        ApplyViewChange(0, -1, 0, 0);
    }
}

void CViewerDlg::OnReset() {
    if (m_nViewMode == ViewMode::Enlarged) {
        m_viewPicture.ResetView();
        // Four zeros skip the change block: the reset state is only copied to the roll's entry and
        // painted.
        ApplyViewChange(0, 0, 0, 0);
    }
}

void CViewerDlg::OnReload() {
    if (m_nViewMode != ViewMode::Enlarged || m_nCurPicture < 0 ||
        m_nCurPicture >= static_cast<int>(m_pictures.size())) {
        return;
    }
    CPicture& picture = m_pictures[static_cast<std::size_t>(m_nCurPicture)];
    if (picture.m_bModified) {
        picture.ReloadSaved();
        ShowCurrentPicture(TRUE, TRUE);
    }
}

// One kind of change is made per call: a turn wins over a zoom and a zoom over a pan, so (90, 1,
// 0, 0) turns and leaves the zoom alone.
BOOL CViewerDlg::ApplyViewChange(int nTurn, int nZoomStep, int dx, int dy, const CPoint* pAnchor,
                                 BOOL bMarkUnchanged) {
    const bool hasCurrent =
        m_nCurPicture >= 0 && m_nCurPicture < static_cast<int>(m_pictures.size());
    // Comes before the geometry is read below, so that the change is worked out on the full
    // picture.
    SettleStandIn();
    bool refused = false;
    if (nTurn != 0 || nZoomStep != 0 || dx != 0 || dy != 0) {
        CWaitCursor wait;
        SViewGeometry view = m_viewPicture.Geometry();
        const bool changes = HoldsImage(m_viewPicture) && !view.RefusesZoom(nZoomStep);
        if (changes || bMarkUnchanged) {
            m_viewPicture.m_bModified = 1;
        }
        if (HoldsImage(m_viewPicture)) {
            if (nTurn != 0) {
                m_viewPicture.Turn(nTurn, true);
                m_rcPicture = TurnQuarter(m_rcPicture);
                if (hasCurrent) {
                    m_pictures[static_cast<std::size_t>(m_nCurPicture)].Turn(nTurn, true);
                }
            } else if (nZoomStep != 0) {
                refused = !view.Zoom(nZoomStep, pAnchor, m_rcPicture);
                m_viewPicture.SetGeometry(view);
            } else {
                view.panX += dx;
                view.panY += dy;
                m_viewPicture.SetGeometry(view);
            }
        }
    }
    if (hasCurrent) {
        CPicture& picture = m_pictures[static_cast<std::size_t>(m_nCurPicture)];
        picture.TakeViewState(m_viewPicture);
        picture.ConvertPan(m_viewPicture, false);
    }
    // A refused zoom leaves the screen as it is. Otherwise UpdateWindow paints at once, without
    // waiting for the message queue to empty.
    if (!refused) {
        InvalidateRect(&m_rcView, TRUE);
        UpdateWindow();
    }
    return TRUE;
}
