// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told beyond the buttons' tool tips: which roll is the current one, and
// the name of the picture the picture area shows enlarged or has selected in the grid.
#include "app/ViewerDlg.h"
#include "catalog/RollInfo.h"
#include "platform/Accessibility.h"
#include "util/PathUtil.h"

void CViewerDlg::UpdateAccessibleView() {
    for (const CRollInfo& roll : m_rolls) {
        if (CWnd* button = roll.m_nButtonId != 0 ? GetDlgItem(roll.m_nButtonId) : nullptr;
            button != nullptr) {
            SetAccessibleCurrent(button, roll.m_nNumber == m_nCurRoll);
        }
    }
    std::string strName;
    if (m_nCurPicture >= 0 && static_cast<std::size_t>(m_nCurPicture) < m_pictures.size()) {
        std::string strFolder;
        SplitPath(m_pictures[static_cast<std::size_t>(m_nCurPicture)].m_strFile, strFolder,
                  strName);
    }
    SetAccessibleArea(this, m_rcView, strName);
}
