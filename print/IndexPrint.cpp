// SPDX-License-Identifier: GPL-3.0-or-later
// The index print: every picture of the roll on one page, in a grid shaped like the view area.

#include "app/ViewColors.h"
#include "app/ViewerDlg.h"
#include "print/PrintJob.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void CViewerDlg::PrintIndex(CDC* pDC) {
    if (pDC == nullptr) {
        return;
    }
    CRect rcPage(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    const int nViewWidth = m_rcView.Width();
    const int nViewHeight = m_rcView.Height();
    // Without a view area there is no shape to copy, and without pictures nothing to print.
    if (nViewWidth <= 0 || nViewHeight <= 0 || m_nPictures <= 0 || rcPage.IsRectEmpty()) {
        return;
    }

    // The sheet copies the view area's shape, turned a quarter when the page is turned to it.
    const bool bTurned = (rcPage.Width() > rcPage.Height()) != (nViewWidth > nViewHeight);
    if (bTurned) {
        rcPage = TurnQuarter(rcPage);
    }
    const CRect rcFit = FitInBox(rcPage, SIZE{nViewWidth, nViewHeight});
    CRect rcLayout(0, 0, rcFit.Width(), rcFit.Height());
    rcLayout.OffsetRect(rcPage.left + (rcPage.Width() - rcFit.Width()) / 2,
                        rcPage.top + (rcPage.Height() - rcFit.Height()) / 2);
    const int nSize = static_cast<int>(std::int64_t{rcLayout.Width()} * 100 / nViewWidth);
    std::vector<CRect> cells;
    ComputeThumbnailGrid(rcLayout, cells, &nSize, FALSE);
    if (bTurned) {
        rcPage = TurnQuarter(rcPage);
    }

    const auto drawPage = [&] {
        const int n = static_cast<int>(std::min(cells.size(), m_pictures.size()));
        for (int i = 0; i < n; ++i) {
            CPicture& picture = m_pictures[static_cast<std::size_t>(i)];
            // The grid remembers a failed decode so as not to repeat it at every painting; a
            // print is asked for once, so it tries again (the file may have been mended).
            picture.m_bLoadFailed = false;
            LoadThumbnail(i);
            if (!HoldsImage(picture)) {
                continue; // its cell stays blank
            }
            const SViewGeometry own = picture.Geometry();
            const COLORREF crBackground = picture.m_crBackground;
            picture.m_crBackground = kWhite;

            CRect cell = cells[static_cast<std::size_t>(i)];
            if (bTurned) {
                // The layout's top edge runs up the page's left edge, as the picture turns.
                picture.Turn(90, false);
                const int nBottom = rcPage.bottom - (cell.left - rcLayout.left);
                cell = CRect(cell.top - rcLayout.top, nBottom - cell.Width(),
                             cell.bottom - rcLayout.top, nBottom);
            }
            SViewGeometry inCell = picture.Geometry();
            const CRect rc = inCell.FitCell(cell);
            picture.SetGeometry(inCell);
            picture.DrawForPrint(*pDC, rc);

            if (bTurned) {
                picture.Turn(-90, false);
            }
            picture.SetGeometry(own);
            picture.m_crBackground = crBackground;
        }
    };
    PrintOnePage(*pDC, "Index Print", drawPage);
}
