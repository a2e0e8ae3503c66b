// Saving the pictures' view states into the image data file.

#include "app/ViewerDlg.h"
#include "platform/System.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

#include <algorithm>

namespace {

// The roll's pictures: m_nPictures, never more than are held.
int RollPictureCount(const CViewerDlg& dlg) {
    return std::clamp(dlg.m_nPictures, 0, static_cast<int>(dlg.m_pictures.size()));
}

// The keys of the roll's pictures in their section: the file names as the folder listing spells
// them, escaped where a name cannot stand as a key, and kept apart where names differ only in case.
std::vector<std::string> PictureKeys(const CViewerDlg& dlg) {
    std::vector<std::string> names;
    const int n = RollPictureCount(dlg);
    for (int i = 0; i < n; ++i) {
        std::string folder, name;
        SplitPath(dlg.m_pictures[i].m_strFile, folder, name);
        names.push_back(name);
    }
    return DataFileKeys(names);
}

} // namespace

BOOL CViewerDlg::AnyModified() {
    const int n = RollPictureCount(*this);
    for (int i = 0; i < n; ++i) {
        if (m_pictures[i].m_bModified) {
            return TRUE;
        }
    }
    return FALSE;
}

int CViewerDlg::SaveAllStates(int nPromptId) {
    if (!AnyModified()) {
        return 2;
    }
    if (nPromptId != 0) {
        const int answer = AfxMessageBox(nPromptId, MbIcon::Question, MbButtons::YesNoCancel);
        if (answer == IDCANCEL) {
            return 0;
        }
        if (answer == IDNO) {
            return 2;
        }
    }
    CWaitCursor wait;
    const int n = RollPictureCount(*this);
    const std::vector<std::string> keys = PictureKeys(*this);
    for (int i = 0; i < n; ++i) {
        m_dataFile.SetValue(keys[i], m_pictures[i].FormatState());
    }
    if (!m_dataFile.SaveSection()) {
        return 2; // the write error has been shown; the pictures stay modified
    }
    for (int i = 0; i < n; ++i) {
        m_pictures[i].MarkSaved();
    }
    if (m_nCurPicture >= 0 && m_nCurPicture < n) {
        m_viewPicture.CopyViewState(m_pictures[m_nCurPicture], false);
    }
    Sleep(1000);
    return 1;
}

void CViewerDlg::OnSaveData() {
    if (m_nViewMode == 2) {
        SaveAllStates(0);
        return;
    }
    const int n = RollPictureCount(*this);
    if (m_nCurPicture < 0 || m_nCurPicture >= n || !m_pictures[m_nCurPicture].m_bModified) {
        return;
    }
    CWaitCursor wait;
    CPicture& current = m_pictures[m_nCurPicture];
    const std::vector<std::string> keys = PictureKeys(*this);
    const std::string key = keys[m_nCurPicture];
    bool saved = false;
    if (m_dataFile.m_bHasEntries) {
        m_dataFile.SetValue(key, current.FormatState());
        saved = m_dataFile.SaveValue(key);
    } else {
        // A new section: one entry per picture, and only the current picture's changes.
        const std::string fresh = CPicture().FormatState();
        for (int i = 0; i < n; ++i) {
            m_dataFile.SetValue(keys[i], i == m_nCurPicture ? current.FormatState() : fresh);
        }
        saved = m_dataFile.SaveSection();
    }
    if (saved) {
        current.MarkSaved();
        m_viewPicture.CopyViewState(current, false);
        Sleep(2000);
    }
}
