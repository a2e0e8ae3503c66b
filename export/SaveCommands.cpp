// SPDX-License-Identifier: GPL-3.0-or-later
// The Save and Clipboard commands: the current picture as it looks on screen, at the full size
// of its enlarged-view image, written to a file or put on the clipboard.

#include "app/ViewerDlg.h"
#include "platform/FileDialogs.h"
#include "platform/System.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

#include <algorithm>
#include <cctype>

namespace {

// Makes the enlarged picture draw at its image's own size with the pan of the roll picture, and
// puts its pan and base scale back when it goes.
class CExportView {
public:
    CExportView(CPicture& view, const CPicture& rollPicture)
        : m_view(view), m_nPanX(view.m_nPanX), m_nPanY(view.m_nPanY),
          m_dBaseScale(view.m_dBaseScale) {
        m_view.m_dBaseScale = 1.0;
        const double scaled = rollPicture.m_image.Width() * rollPicture.m_dBaseScale;
        // Without a thumbnail width there is no factor between the two pans: the view keeps its.
        if (scaled != 0.0) {
            SViewGeometry pan = rollPicture.Geometry();
            pan.ScalePan(m_view.m_image.Width() / scaled);
            m_view.m_nPanX = pan.panX;
            m_view.m_nPanY = pan.panY;
        }
    }
    ~CExportView() {
        m_view.m_nPanX = m_nPanX;
        m_view.m_nPanY = m_nPanY;
        m_view.m_dBaseScale = m_dBaseScale;
    }
    CExportView(const CExportView&) = delete;
    CExportView& operator=(const CExportView&) = delete;

private:
    CPicture& m_view;
    std::int32_t m_nPanX, m_nPanY;
    double m_dBaseScale;
};

// A name holding ".jpg" after its first character, in any letter case, is saved as JPEG: the
// first occurrence decides, also in the folder part.
bool IsJpegName(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string::size_type at = lower.find(".jpg");
    return at != std::string::npos && at > 0;
}

} // namespace

void CViewerDlg::OnSave() {
    if (m_bSlideShow) {
        OnPlay();
    }
    CFileDialog dialog(FALSE, "*.jpg", {}, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER,
                       LoadString(IDS_SAVE_FILTER), nullptr);
    dialog.m_ofn.lpstrTitle = LoadString(IDS_SAVE_TITLE);
    dialog.m_ofn.lpstrInitialDir = m_strSaveFolder;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    CWaitCursor wait;
    const std::string path = dialog.GetPathName();
    std::string folder, name;
    SplitPath(path, folder, name);
    // A file in the top folder keeps the root as its folder.
    m_strSaveFolder = folder.empty() && !path.empty() && path.front() == '/' ? "/" : folder;
    const bool asJpeg = IsJpegName(path);

    if (!PrepareViewPicture(m_nCurPicture, FALSE, TRUE)) {
        return;
    }
    CExportView prepared(m_viewPicture, m_pictures[static_cast<std::size_t>(m_nCurPicture)]);
    if (!m_viewPicture.SaveView(this, m_viewPicture.m_image.m_rcImage, path, asJpeg)) {
        AfxMessageBox(asJpeg ? IDS_JPEG_FILE_ERROR : IDS_BITMAP_FILE_ERROR, MbIcon::None,
                      MbButtons::Ok, path);
    }
}

// The slide show goes on: the picture copied is the one current now.
void CViewerDlg::OnClipboard() {
    CWaitCursor wait;
    if (!PrepareViewPicture(m_nCurPicture, FALSE, TRUE)) {
        return;
    }
    CExportView prepared(m_viewPicture, m_pictures[static_cast<std::size_t>(m_nCurPicture)]);
    if (!m_viewPicture.CopyViewToClipboard(this, m_viewPicture.m_image.m_rcImage)) {
        AfxMessageBox(IDS_CLIPBOARD_ERROR, MbIcon::Stop, MbButtons::Ok);
    }
}

void CViewerDlg::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}
