// Making a roll the roll shown.
#include "app/ViewerDlg.h"
#include "catalog/PictureList.h"
#include "resources/Strings.h"

// Switches the window to another roll: LoadRoll picks the folders, then ListPictures replaces the
// picture list. Both return FALSE before they change any member, so a roll that is missing or has
// no pictures leaves the one shown as it was.
BOOL CViewerDlg::ListPictures(const std::string& strFolder) {
    const std::vector<std::string> paths = ListPictureFiles(strFolder);
    if (paths.empty()) {
        return FALSE;
    }
    m_strPictureDir = strFolder;
    m_pictures = std::vector<CPicture>(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        m_pictures[i].m_strFile = paths[i];
    }
    m_nPictures = static_cast<int>(m_pictures.size());
    return TRUE;
}

BOOL CViewerDlg::LoadRoll(int nRoll) {
    const CRollFolders folders =
        ChooseRollFolders(nRoll, RollPathByNumber(m_rolls, nRoll), m_strRoot, m_strStartDir);
    if (!folders.bRollFound) {
        AfxMessageBox(143, MbIcon::Stop, MbButtons::Ok, folders.strRollDir);
        return FALSE;
    }
    if (!ListPictures(folders.strPictureDir) || m_nPictures == 0) {
        AfxMessageBox(144, MbIcon::Stop, MbButtons::Ok, folders.strPictureDir);
        return FALSE;
    }
    // The members are set before the picture area is invalidated, so the repaint that follows
    // finds the new roll at its first picture.
    m_nCurRoll = nRoll;
    m_strRollDir = folders.strRollDir;
    m_strPictureDir = folders.strPictureDir;
    m_strHiResDir = folders.strHiResDir;
    m_nCurPicture = 0;
    m_nViewMode = 2;
    InvalidateRect(&m_rcView, TRUE);
    return TRUE;
}
