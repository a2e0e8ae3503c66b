// SPDX-License-Identifier: GPL-3.0-or-later
// Roll discovery for the main window.
#include "app/ViewerDlg.h"
#include "catalog/RollDiscovery.h"
#include "platform/Files.h"
#include "util/PathUtil.h"

// Finds the picture root from the current directory, lists its rolls and picks the one to start
// with. Without a positive choice m_nCurRoll keeps its value, and the result is TRUE even with no
// rolls.
BOOL CViewerDlg::FindRolls() {
    m_strStartDir = GetCurrentDirectory();
    m_strRoot = ChoosePictureRoot(m_strStartDir);
    m_dataFile.Locate(m_strRoot);
    m_rolls = ListRolls(m_strRoot);
    m_nRolls = static_cast<int>(m_rolls.size());
    SetupRollButtons();
    if (m_nRolls > 0) {
        if (const int first = ChooseFirstRoll(m_rolls, m_strRoot, m_strStartDir); first > 0) {
            m_nCurRoll = first;
        }
    }
    return TRUE;
}
