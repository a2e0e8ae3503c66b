// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse in the picture area: selecting and opening thumbnails, panning the enlarged picture.

#include <algorithm>

#include "app/ViewColors.h"
#include "app/ViewerDlg.h"
#include "platform/Gdi.h"
#include "platform/System.h"
#include "resources/Resources.h"

namespace {

constexpr int kMarkArm = 9;

} // namespace

int CViewerDlg::CellAt(CPoint point) const {
    for (int i = 0; i < GridCount(); ++i) {
        if (m_cellRects[static_cast<std::size_t>(i)].PtInRect(point)) {
            return i;
        }
    }
    return -1;
}

void CViewerDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_nViewMode == ViewMode::Grid) {
        const int i = CellAt(point);
        if (i < 0) {
            CDialog::OnLButtonDown(nFlags, point);
            return;
        }
        SelectThumbnail(i);
        // Perhaps the first click of a double click: the decode need not wait for a rest.
        DecodeAheadInGrid();
        return;
    }
    if (m_nViewMode == ViewMode::Enlarged && m_rcPicture.PtInRect(point) &&
        m_viewPicture.m_dZoom > 1.0) {
        m_ptDragStart = point;
        SetCapture();
        m_bDragging = TRUE;
        DrawDragMark(point.x, point.y);
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CViewerDlg::DrawDragMark(int x, int y) {
    CClientDC dc(this);
    CPen wide(PS_SOLID, 3, kWhite);
    CPen thin(PS_SOLID, 1, kBlack);
    for (CPen* pen : {&wide, &thin}) {
        dc.SelectObject(pen);
        dc.MoveTo(x, y - kMarkArm);
        dc.LineTo(x, y + kMarkArm);
        dc.MoveTo(x - kMarkArm, y);
        dc.LineTo(x + kMarkArm, y);
    }
}

void CViewerDlg::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bDragging) {
        SetCrossHairCursor(this);
        return;
    }
    if (m_nViewMode == ViewMode::Grid) {
        TrackPointerRest(point);
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CViewerDlg::TrackPointerRest(CPoint point) {
    if (point == m_ptPointer) {
        return; // no move: the rest goes on
    }
    m_ptPointer = point;
    const int cell = CellAt(point);
    // Selected since, its copy is the current picture's now; left before its decode began, it is
    // not worth beginning (one under way is kept).
    const bool selected = m_nPointedPicture == m_nCurPicture;
    if (selected ||
        (m_nPointedPicture >= 0 && cell != m_nPointedPicture && m_nPointedPicture < GridCount() &&
         m_decoder.DropFullOf(
             HiResPath(m_pictures[static_cast<std::size_t>(m_nPointedPicture)].m_strFile), true))) {
        m_nPointedPicture = -1;
    }
    if (cell >= 0) {
        SetTimer(kPointerRestTimer, kPointerRestMs);
    }
}

void CViewerDlg::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_bDragging) {
        CDialog::OnLButtonUp(nFlags, point);
        return;
    }
    ReleaseCapture();
    m_bDragging = FALSE;
    const CPoint step = point - m_ptDragStart;
    if (step.x == 0 && step.y == 0) {
        return; // the mark stays until the next repaint
    }
    const SIZE allowed = m_viewPicture.ClampPanStep(SIZE{step.x, step.y}, m_rcPicture);
    ApplyViewChange(0, 0, allowed.cx, allowed.cy);
}

void CViewerDlg::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_nViewMode != ViewMode::Grid) {
        CDialog::OnLButtonDblClk(nFlags, point);
        return;
    }
    const int i = CellAt(point);
    if (i < 0) {
        return;
    }
    m_nCurPicture = i;
    if (CWnd* view = GetDlgItem(IDC_VIEW); view != nullptr) {
        view->SetFocus();
    }
    OnView();
}

BOOL CViewerDlg::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint pt) {
    ScreenToClient(&pt);
    // The zoom buttons' command, so only where they are shown; the grid takes no wheel.
    CWnd* zoom = GetDlgItem(zDelta > 0 ? IDC_ZOOM_IN : IDC_ZOOM_OUT);
    if (m_nViewMode != ViewMode::Enlarged || zoom == nullptr || !zoom->IsWindowVisible() ||
        !m_rcView.PtInRect(pt) || m_rcPicture.IsRectEmpty()) {
        m_nWheelRest = 0;
        return FALSE;
    }
    // Over the black around the picture the wheel still zooms, about the picture's nearest point.
    pt.x = std::clamp(pt.x, m_rcPicture.left, m_rcPicture.right - 1);
    pt.y = std::clamp(pt.y, m_rcPicture.top, m_rcPicture.bottom - 1);
    m_nWheelRest += zDelta;
    while (m_nWheelRest >= WHEEL_DELTA || m_nWheelRest <= -WHEEL_DELTA) {
        const int nStep = m_nWheelRest > 0 ? 1 : -1;
        m_nWheelRest -= nStep * WHEEL_DELTA;
        // A notch that cannot zoom further out (at the fitted size) changes nothing to save.
        ApplyViewChange(0, nStep, 0, 0, &pt, FALSE);
    }
    return TRUE;
}
