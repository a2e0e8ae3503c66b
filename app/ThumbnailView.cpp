// SPDX-License-Identifier: GPL-3.0-or-later
// The picture area: background, painting, the logo, and the thumbnail grid.

#include "app/ViewColors.h"
#include "app/ViewerDlg.h"
#include "platform/Gdi.h"

#include <algorithm>
#include <cstdint>

BOOL CViewerDlg::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(rcClient, kBlack);
    return TRUE;
}

void CViewerDlg::OnPaint() {
    if (IsIconic()) {
        // A minimised window shows the desktop's icon for it; there is nothing to draw.
        CPaintDC dc(this);
        return;
    }
    CDialog::OnPaint();
    PaintView();
}

void CViewerDlg::PaintView() {
    DrawLogo();
    if (m_nViewMode == ViewMode::Enlarged) {
        DrawEnlarged(m_nCurPicture, FALSE, FALSE);
    } else {
        DrawThumbnails();
    }
}

void CViewerDlg::DrawLogo() {
    if (!HoldsImage(m_logo)) {
        return;
    }
    CClientDC dc(this);
    m_logo.Draw(dc, m_rcLogo);
}

void CViewerDlg::ComputeThumbnailGrid(CRect rcArea, std::vector<CRect>& cells, const int* pnSize,
                                      BOOL bMargins) {
    if (&cells == &m_cellRects) {
        ++m_nGridLayout;
    }
    const int n = m_nPictures;
    const int width = rcArea.Width(), height = rcArea.Height();
    if (n <= 0) {
        return;
    }
    if (width <= 0 || height <= 0) {
        // No place for any cell: an old layout must not survive into an area that has none.
        cells.clear();
        return;
    }
    const int mx = bMargins ? width / 50 : 0;
    const int my = bMargins ? height / 35 : 0;
    int cell = *pnSize * 4 / 3;
    int columns = 0, rows = 0;
    for (; cell > 0; --cell) {
        columns = (width - 2 * mx) / cell;
        rows = (height - 2 * my) / cell;
        if (std::int64_t{columns} * rows >= n) {
            break;
        }
    }
    cells.clear();
    if (cell <= 0) {
        return; // even one-pixel cells cannot hold every picture
    }
    const int box = bMargins ? cell * 3 / 4 : cell * 7 / 8;
    const int gap = cell - box;
    const int ox = std::max(0, (width - (columns - 1) * gap - columns * box) / 2);
    const int oy = std::max(0, (height - (rows - 1) * gap - rows * box) / 2);
    cells.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int left = rcArea.left + ox + (k % columns) * cell;
        const int top = rcArea.top + oy + (k / columns) * cell;
        cells.emplace_back(left, top, left + box, top + box);
    }
}

int CViewerDlg::RollPictureCount() const {
    return std::clamp(m_nPictures, 0, static_cast<int>(m_pictures.size()));
}

int CViewerDlg::GridCount() const {
    return std::min(static_cast<int>(m_cellRects.size()), RollPictureCount());
}

void CViewerDlg::LoadThumbnail(int i) {
    CPicture& picture = m_pictures[static_cast<std::size_t>(i)];
    if (!HoldsImage(picture) && !picture.m_bLoadFailed && !m_decoder.TakeThumbnail(i, picture)) {
        CPictureDecoder::LoadNow(picture, false, m_bTrueColorDisplay != FALSE,
                                 m_pDisplayPalette.get());
    }
}

namespace {

// The camera's turn still matters and can still be read.
bool CameraTurnUnread(const CPicture& picture) {
    return !picture.m_bCameraTurnRead && !picture.m_bStateLine && !picture.m_bLoadFailed;
}

} // namespace

void CViewerDlg::KnowCameraTurn(int i) {
    if (i >= 0 && i < RollPictureCount() && CameraTurnUnread(m_pictures[i])) {
        LoadThumbnail(i);
    }
}

void CViewerDlg::KnowCameraTurns() {
    const int n = RollPictureCount();
    if (std::none_of(m_pictures.begin(), m_pictures.begin() + n, CameraTurnUnread)) {
        return;
    }
    StartThumbnailDecodes();
    for (int i = 0; i < n; ++i) {
        KnowCameraTurn(i);
    }
}

void CViewerDlg::DrawThumbnails() {
    // Handlers run inside the pump below and may replace the roll, lay the grid out again, paint
    // the grid themselves or end the window. The loop keeps no reference across a pump and stops
    // as soon as what it was walking has changed; the paint such a handler queued draws anew.
    const unsigned pass = ++m_nThumbnailPass;
    const unsigned layout = m_nGridLayout;
    bool complete = true;
    // Decoded on every core; drawn here one by one in roll order.
    StartThumbnailDecodes();
    for (int i = 0; i < GridCount(); ++i) {
        LoadThumbnail(i);
        if (i == 0) {
            CloseSplash();
        }
        DrawThumbnail(i, i == m_nCurPicture);
        if (!m_bAllLoaded) {
            PumpMessages();
            if (pass != m_nThumbnailPass) {
                return; // a newer grid painting took over, with the decodes still wanted
            }
            if (!IsWindowVisible()) {
                m_decoder.Shutdown(); // the window has ended: no worker outlives it
                return;
            }
            if (m_nViewMode == ViewMode::Enlarged || ExitWaiting() || layout != m_nGridLayout) {
                m_decoder.AbandonThumbnails();
                complete = false;
                break;
            }
        }
    }
    const bool justCompleted = complete && !m_bAllLoaded;
    if (complete) {
        m_bAllLoaded = TRUE;
    }
    if (justCompleted && !ExitWaiting()) {
        // The current picture is decoded ahead once the grid is drawn, unless input waits: then
        // once it has calmed.
        if (GetInputState()) {
            SetTimer(kPointerRestTimer, kPointerRestMs);
        } else {
            DecodeAheadInGrid();
        }
    }
    if (ExitWaiting()) {
        // Carried out once: an exit the user then cancelled at the save prompt must not come
        // back with every later painting.
        m_bExitServed = TRUE;
        OnCancel();
        if (!IsWindowVisible()) {
            m_decoder.Shutdown(); // no worker outlives the window
        }
    }
}

BOOL CViewerDlg::ExitWaiting() const {
    return m_bExitPending && !m_bExitServed;
}

BOOL CViewerDlg::PumpMessages() {
    return ::PumpMessages(this,
                          [this](const MSG& msg) {
                              MSG copy = msg;
                              TrackButtonPress(&copy);
                              // The pump skips the dialog's keys: Escape asks for the exit here,
                              // as the Exit button does, and the exit follows the loop's end.
                              if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                                  OnCancel();
                              }
                          })
               ? TRUE
               : FALSE;
}

void CViewerDlg::DrawThumbnail(int i, BOOL bSelected) {
    if (i < 0 || i >= GridCount()) {
        return;
    }
    const ViewColors colors = ViewColorsFor(m_bTrueColorDisplay != FALSE);
    CPicture& picture = m_pictures[static_cast<std::size_t>(i)];
    const COLORREF backing = bSelected ? colors.crSelected : colors.crBacking;
    CBrush brush;
    if (picture.m_bHidden) {
        brush.CreateHatchBrush(HS_BDIAGONAL, kOutline);
    } else {
        brush.CreateSolidBrush(backing);
    }
    CPen pen(PS_SOLID, 1, kOutline);

    CClientDC dc(this);
    const CRect box = m_cellRects[static_cast<std::size_t>(i)];
    const int e = box.Width() / 15;
    CRect rounded = box;
    InflateRect(&rounded, e, e);
    dc.SetBkColor(backing);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.RoundRect(rounded, CPoint(e, e));

    const int imageWidth = picture.m_image.Width(), imageHeight = picture.m_image.Height();
    const CRect fitted = FitCentred(box, SIZE{imageWidth, imageHeight});

    // The thumbnail shows the picture's own zoom and pan, scaled down to the box.
    const double scale = imageWidth > 0 ? static_cast<double>(fitted.Width()) / imageWidth : 0.0;
    const SViewGeometry own = picture.Geometry();
    if (scale > 0.0) {
        SViewGeometry shown = own;
        shown.zoom *= scale;
        shown.ScalePan(scale);
        picture.SetGeometry(shown);
    }
    picture.Draw(dc, fitted);
    picture.SetGeometry(own);

    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(fitted);
}
