// SPDX-License-Identifier: GPL-3.0-or-later
// The enlarged view: the full-resolution copy of the current picture and its drawing.

#include "app/ViewColors.h"
#include "app/ViewerDlg.h"
#include "platform/Files.h"
#include "platform/Gdi.h"
#include "platform/System.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

namespace {

constexpr int kFrameBand = 8;
constexpr int kViewInset = 10;

} // namespace

void CViewerDlg::ComputePictureRect() {
    m_rcPicture = FitPictureRect(m_viewPicture.m_image.Width(), m_viewPicture.m_image.Height());
    if (m_viewPicture.m_image.Width() > 0) {
        m_viewPicture.m_dBaseScale =
            static_cast<double>(m_rcPicture.Width()) / m_viewPicture.m_image.Width();
    }
}

CRect CViewerDlg::FitPictureRect(int w, int h) const {
    return FitEnlarged(m_rcView, kViewInset, SIZE{w, h});
}

std::string CViewerDlg::HiResPath(const std::string& strPath) const {
    if (m_strHiResDir.empty()) {
        return strPath;
    }
    std::string folder, name;
    SplitPath(strPath, folder, name);
    // The twin may be spelled in another letter case on a disc made elsewhere.
    return ResolvePathCase(JoinPath(m_strHiResDir, name));
}

BOOL CViewerDlg::PrepareViewPicture(int i, BOOL bForce, BOOL bReport) {
    if (i < 0 || i >= static_cast<int>(m_pictures.size())) {
        return FALSE;
    }
    KnowCameraTurn(i);
    CPicture& picture = m_pictures[static_cast<std::size_t>(i)];
    const std::string path = HiResPath(picture.m_strFile);
    if (!bForce && m_viewPicture.m_strFile == path) {
        // A picture that failed to load stays failed until it is reloaded on purpose: a repaint
        // never decodes it again.
        if (HoldsImage(m_viewPicture)) {
            return TRUE;
        }
        if (m_viewPicture.m_bLoadFailed) {
            if (bReport) {
                AfxMessageBox(IDS_LOAD_ERROR, MbIcon::None, MbButtons::Ok, path);
            }
            return FALSE;
        }
    }
    // The picture left, as its decode made it (not turned since), is kept as a copy decoded
    // ahead: stepping back shows it without reading its file again, and the reader is free for
    // the next picture meanwhile.
    CPicture left;
    if (HoldsImage(m_viewPicture) && m_viewPicture.m_strFile != path &&
        m_viewPicture.m_nRotation == m_nViewDecodedRotation &&
        m_viewPicture.m_transform.m_strText == m_strViewDecodedTransform) {
        left.m_strFile = m_viewPicture.m_strFile;
        left.TakeImage(m_viewPicture);
    }
    m_viewPicture.m_strFile = path;
    m_viewPicture.CopyViewState(picture, false);
    const BOOL loaded = LoadViewPicture(i, bForce);
    if (HoldsImage(left)) {
        // After the new picture's copy was taken, so that it does not make room for this one.
        m_decoder.KeepDecoded(left, m_nViewDecodedRotation, m_strViewDecodedTransform);
    }
    if (!loaded) {
        if (bReport) {
            AfxMessageBox(IDS_LOAD_ERROR, MbIcon::None, MbButtons::Ok, path);
        }
        ComputePictureRect();
        return FALSE;
    }
    ComputePictureRect();
    picture.m_dEnlargedBaseScale = m_viewPicture.m_dBaseScale;
    if (picture.EnlargedPanStale()) {
        picture.ConvertPan(m_viewPicture, true);
    }
    m_viewPicture.CopyViewState(picture, true);
    m_nViewDecodedRotation = picture.m_nRotation;
    m_strViewDecodedTransform = picture.m_transform.m_strText;
    return TRUE;
}

void CViewerDlg::DrawEnlarged(int i, BOOL bErase, BOOL bForce) {
    if (i < 0 || i >= static_cast<int>(m_pictures.size())) {
        return;
    }
    CWaitCursor wait;
    const ViewColors colors = ViewColorsFor(m_bTrueColorDisplay != FALSE);
    CBrush frameBrush;
    if (m_pictures[static_cast<std::size_t>(i)].m_bHidden) {
        frameBrush.CreateHatchBrush(HS_BDIAGONAL, kOutline);
    } else {
        frameBrush.CreateSolidBrush(colors.crFrame);
    }
    // Until its decode ends, a picture not decoded yet shows its thumbnail.
    CPicture thumbnail;
    CPicture* standIn = PrepareStandIn(i, bForce, thumbnail);
    const BOOL standing = standIn != nullptr ? TRUE : FALSE;
    if (!standing) {
        m_bStandIn = FALSE;
        PrepareViewPicture(i, bForce, FALSE);
    }
    CPicture& shown = standing ? *standIn : m_viewPicture;

    {
        CClientDC dc(this);
        const bool holdsImage = HoldsImage(shown);
        if (bErase || !holdsImage) {
            dc.FillSolidRect(m_rcView, kBlack);
        }
        if (!holdsImage) {
            const std::string text = FormatString(IDS_LOAD_ERROR, m_viewPicture.m_strFile);
            dc.SelectObject(&m_font);
            dc.SetTextColor(kWhite);
            dc.SetBkMode(TRANSPARENT);
            const CSize extent = dc.GetTextExtent(text);
            dc.TextOut(m_rcView.left + (m_rcView.Width() - extent.cx) / 2, m_rcView.Height() / 2,
                       text);
        } else if (!m_rcPicture.IsRectEmpty()) {
            CRect band = m_rcPicture;
            InflateRect(&band, kFrameBand, kFrameBand);
            dc.SetBkColor(colors.crFrame);
            dc.FrameRect(band, &frameBrush, kFrameBand, kFrameBand);
            shown.Draw(dc, m_rcPicture);
        }
    }
    // A start with a picture given shows it enlarged first: the splash gives way to it.
    CloseSplash();
    if (standing) {
        return; // the rest follows when the full picture is drawn
    }
    PrefetchNeighbours(i);

    if (m_bSlideShow) {
        SetTimer(kSlideShowTimer, static_cast<UINT>(m_nSlideInterval));
    } else if (!m_bAllLoaded) {
        for (int id : kEnlargedViewButtons) {
            DrawButton(id, FALSE, nullptr);
        }
        DecodeThumbnailsInBackground();
    }
}

void CViewerDlg::DecodeThumbnailsInBackground() {
    // Nothing is dispatched here (pending input is only looked at), so the roll cannot change
    // under the loop; the count is still read afresh on every round.
    StartThumbnailDecodes();
    for (int j = 0; j < GridCount(); ++j) {
        LoadThumbnail(j);
        if (j + 1 == GridCount()) {
            m_bAllLoaded = TRUE;
            return;
        }
        if (GetInputState()) {
            return;
        }
    }
}
