// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the pictures' view states into the image data file.

#include "app/ViewerDlg.h"
#include "platform/System.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

#include <algorithm>

namespace {

// The keys of the roll's pictures in their section: the file names as the folder listing spells
// them, escaped where a name cannot stand as a key, and kept apart where names differ only in case.
std::vector<std::string> PictureKeys(const std::vector<CPicture>& pictures, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        std::string folder, name;
        SplitPath(pictures[i].m_strFile, folder, name);
        names.push_back(name);
    }
    return DataFileKeys(names);
}

} // namespace

BOOL CViewerDlg::AnyModified() {
    const int n = RollPictureCount();
    for (int i = 0; i < n; ++i) {
        if (m_pictures[i].m_bModified) {
            return TRUE;
        }
    }
    return FALSE;
}

SaveResult CViewerDlg::SaveAllStates(int nPromptId) {
    if (!AnyModified()) {
        return SaveResult::NotSaved;
    }
    if (nPromptId != kNoPrompt) {
        const int answer = AfxMessageBox(nPromptId, MbIcon::Question, MbButtons::YesNoCancel);
        if (answer == IDCANCEL) {
            return SaveResult::Cancelled;
        }
        if (answer == IDNO) {
            return SaveResult::NotSaved;
        }
    }
    CWaitCursor wait;
    // Every picture is written: none may be saved lying on its side for want of its turn.
    KnowCameraTurns();
    const int n = RollPictureCount();
    const std::vector<std::string> keys = PictureKeys(m_pictures, RollPictureCount());
    for (int i = 0; i < n; ++i) {
        // What this window did not change leaves alone what another window saved meanwhile.
        if (m_pictures[i].m_bModified) {
            m_dataFile.SetValue(keys[i], m_pictures[i].FormatState());
        } else {
            m_dataFile.SetUnchangedValue(keys[i], m_pictures[i].FormatState());
        }
    }
    if (!m_dataFile.SaveSection()) {
        return SaveResult::NotSaved; // the write error has been shown; the pictures stay modified
    }
    for (int i = 0; i < n; ++i) {
        m_pictures[i].MarkSaved();
    }
    if (m_nCurPicture >= 0 && m_nCurPicture < n) {
        m_viewPicture.CopyViewState(m_pictures[m_nCurPicture], false);
    }
    // The save says nothing; the wait cursor held a moment is how the user sees it happen.
    Sleep(1000);
    return SaveResult::Saved;
}

void CViewerDlg::OnSaveData() {
    if (m_nViewMode == ViewMode::Grid) {
        SaveAllStates(kNoPrompt);
        return;
    }
    const int n = RollPictureCount();
    if (m_nCurPicture < 0 || m_nCurPicture >= n || !m_pictures[m_nCurPicture].m_bModified) {
        return;
    }
    CWaitCursor wait;
    CPicture& current = m_pictures[m_nCurPicture];
    const std::vector<std::string> keys = PictureKeys(m_pictures, RollPictureCount());
    const std::string& key = keys[m_nCurPicture];
    bool saved = false;
    if (m_dataFile.m_bHasEntries) {
        m_dataFile.SetValue(key, current.FormatState());
        saved = m_dataFile.SaveValue(key);
    } else {
        // A new section: one entry per picture, and only the current picture's changes; the
        // others get their new-picture lines, with the camera's turn.
        KnowCameraTurns();
        for (int i = 0; i < n; ++i) {
            if (i == m_nCurPicture) {
                m_dataFile.SetValue(keys[i], current.FormatState());
            } else {
                m_dataFile.SetUnchangedValue(keys[i], m_pictures[i].NewPictureState());
            }
        }
        saved = m_dataFile.SaveSection();
    }
    if (saved) {
        current.MarkSaved();
        m_viewPicture.CopyViewState(current, false);
        // As for the whole roll, the wait cursor held a moment is the only sign of the save.
        Sleep(2000);
    }
}
