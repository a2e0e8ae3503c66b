// SPDX-License-Identifier: GPL-3.0-or-later
// Making a roll the roll shown: its folders, its pictures and their saved states.
#include "app/ViewerDlg.h"
#include "catalog/PictureList.h"
#include "catalog/RollDiscovery.h"
#include "resources/Resources.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

BOOL CViewerDlg::ListPictures(const std::string& strFolder) {
    const std::vector<std::string> paths = ListPictureFiles(strFolder);
    if (paths.empty()) {
        return FALSE;
    }
    m_strPictureDir = strFolder;
    m_pictures.clear();
    m_pictures.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        m_pictures[i].m_strFile = paths[i];
    }
    m_nPictures = static_cast<int>(m_pictures.size());
    return TRUE;
}

BOOL CViewerDlg::LoadRoll(int nRoll, BOOL bReport) {
    const CRollFolders folders =
        ChooseRollFolders(nRoll, RollPathByNumber(m_rolls, nRoll), m_strRoot, m_strStartDir);
    if (!folders.bRollFound) {
        if (bReport) {
            CloseSplash();
            AfxMessageBox(IDS_NO_DIRECTORY, MbIcon::Stop, MbButtons::Ok, folders.strRollDir);
        }
        return FALSE;
    }
    if (!ListPictures(folders.strPictureDir) || m_nPictures == 0) {
        if (bReport) {
            CloseSplash();
            AfxMessageBox(IDS_NO_PICTURES_IN_DIR, MbIcon::Stop, MbButtons::Ok,
                          folders.strPictureDir);
        }
        return FALSE;
    }
    // Decodes for the old roll's pictures are of no use any more.
    AbandonDecodes();
    m_nCurRoll = nRoll;
    m_strRollDir = folders.strRollDir;
    m_strPictureDir = folders.strPictureDir;
    m_strHiResDir = folders.strHiResDir;
    const int nNominal = 100;
    ComputeThumbnailGrid(m_rcView, m_cellRects, &nNominal, TRUE);
    RestorePictureStates();
    // The enlarged copy was made from a picture object that no longer exists, with a state the
    // new one may not share (changes discarded at the switch): decode it afresh when next shown.
    m_viewPicture.m_bLoaded = false;
    m_viewPicture.m_bLoadFailed = false;
    m_nCurPicture = 0;
    SetViewModeButtons(ViewMode::Grid);
    m_nViewMode = ViewMode::Grid;
    DrawButton(IDC_VIEW, FALSE, nullptr);
    InvalidateRect(&m_rcView, TRUE);
    return TRUE;
}

BOOL CViewerDlg::LoadStartRoll(int nFirst) {
    // A roll that lists nothing at the start (emptied since it was chosen, or chosen for holding
    // files only) gives way to the others and the root before the start gives up.
    for (const int nRoll : StartRollOrder(m_rolls, nFirst)) {
        if (LoadRoll(nRoll, FALSE)) {
            return TRUE;
        }
    }
    return LoadRoll(nFirst);
}

BOOL CViewerDlg::RestorePictureStates() {
    const std::string strRoll = m_nCurRoll > 0 ? IntToText(m_nCurRoll) : std::string();
    if (!m_dataFile.LoadSection(strRoll)) {
        return FALSE;
    }
    if (!m_dataFile.m_lines.empty()) {
        std::vector<std::string> names;
        for (const CPicture& picture : m_pictures) {
            std::string strFolder, strName;
            SplitPath(picture.m_strFile, strFolder, strName);
            names.push_back(strName);
        }
        const std::vector<std::string> keys = DataFileKeys(names);
        for (std::size_t i = 0; i < m_pictures.size(); ++i) {
            const std::string strState = m_dataFile.GetValue(keys[i]);
            if (!strState.empty()) {
                m_pictures[i].ParseState(strState, true);
            }
        }
    }
    return TRUE;
}
