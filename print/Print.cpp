// SPDX-License-Identifier: GPL-3.0-or-later
// The "Print" command and the print of the current picture on one page.

#include "app/ViewColors.h"
#include "app/ViewerDlg.h"
#include "platform/Printing.h"
#include "platform/System.h"
#include "print/PrintJob.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

// Asks for a printer and sends it either one picture or the index sheet, as the selection flag
// left by the dialog decides. On a palette display the single picture is loaded afresh with the
// view's state copied in; otherwise, or when that load fails, m_viewPicture is prepared and
// printed. Both routes end in PrintPictureOnPage, which overwrites the picture's geometry and
// background, so a caller that keeps its picture has to restore them.
void CViewerDlg::OnPrint() {
    if (m_bSlideShow) {
        OnPlay();
    }
    CPrintDialog dlg(
        FALSE, PD_SELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE,
        nullptr);
    if (dlg.DoModal() != IDOK) {
        return;
    }
    CWaitCursor wait;
    // May be null: PrintCurrentPicture and PrintIndex both return at once then. The device context
    // lives until this function ends, so it outlasts the print.
    const std::unique_ptr<CDC> printer = dlg.TakePrinterDC();
    if ((dlg.m_pd.Flags & PD_SELECTION) != 0) {
        PrintCurrentPicture(printer.get());
    } else if ((dlg.m_pd.Flags & PD_PAGENUMS) == 0) {
        PrintIndex(printer.get());
    }
}

void CViewerDlg::PrintCurrentPicture(CDC* pDC) {
    if (pDC == nullptr || m_nCurPicture < 0 ||
        m_nCurPicture >= static_cast<int>(m_pictures.size())) {
        return;
    }
    const CRect rcPage(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    KnowCameraTurn(m_nCurPicture);
    const CPicture& current = m_pictures[static_cast<std::size_t>(m_nCurPicture)];

    if (!m_bTrueColorDisplay) {
        // The screen's picture is reduced to the display palette: print a fresh full-colour copy.
        CPicture picture;
        picture.m_strFile = HiResPath(current.m_strFile);
        if (m_nViewMode == ViewMode::Grid) {
            picture.CopyViewState(current, true);
        } else {
            picture.m_nRotation = m_viewPicture.m_nRotation;
            picture.SetGeometry(m_viewPicture.Geometry());
            picture.m_transform = m_viewPicture.m_transform;
        }
        // A failed load is not the end of the print: control falls through to the picture prepared
        // for the view.
        if (picture.Load(true, true, nullptr)) {
            PrintPictureOnPage(*pDC, picture, rcPage);
            return;
        }
    }

    if (!PrepareViewPicture(m_nCurPicture, FALSE, TRUE)) {
        return;
    }
    // Saved because m_viewPicture stays in use after the print; the local copy above needs no such
    // care.
    const SViewGeometry view = m_viewPicture.Geometry();
    const COLORREF crBackground = m_viewPicture.m_crBackground;
    PrintPictureOnPage(*pDC, m_viewPicture, rcPage);
    m_viewPicture.SetGeometry(view);
    m_viewPicture.m_crBackground = crBackground;
}

BOOL CViewerDlg::PrintPictureOnPage(CDC& dc, CPicture& picture, const CRect& rcPage) {
    picture.m_crBackground = kWhite;
    SViewGeometry page = picture.Geometry();
    // The fit works on a copy of the geometry, which must be stored back before DrawForPrint runs
    // with the matching rectangle.
    const CRect rc = page.FitPage(rcPage);
    picture.SetGeometry(page);

    std::string strFolder, strName;
    SplitPath(picture.m_strFile, strFolder, strName);
    return PrintOnePage(dc, FormatString(IDS_PRINT_TITLE, strName),
                        [&] { picture.DrawForPrint(dc, rc); })
               ? TRUE
               : FALSE;
}
