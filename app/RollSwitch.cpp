// SPDX-License-Identifier: GPL-3.0-or-later
// Switching to another roll from its roll button.
#include "app/ViewerDlg.h"
#include "catalog/RollInfo.h"
#include "resources/Strings.h"

void CViewerDlg::OnRollButton() {
    if (m_bSlideShow) {
        OnPlay();
    }
    CWnd* focus = GetFocus();
    int nButton = 0;
    for (int nId : kRollButtonIds) {
        if (CWnd* button = GetDlgItem(nId); button != nullptr && button == focus) {
            nButton = nId;
            break;
        }
    }
    if (nButton == 0) {
        return;
    }
    const int nRoll = RollNumberByButton(m_rolls, nButton);
    if (nRoll == m_nCurRoll) {
        return;
    }
    if (SaveAllStates(IDS_SAVE_BEFORE_QUESTION) == SaveResult::Cancelled) {
        return;
    }
    const int nOldButton = m_nCurRoll > 0 ? ButtonByRollNumber(m_rolls, m_nCurRoll) : 0;
    if (!LoadRoll(nRoll)) {
        return;
    }
    // The red number moves from the old roll's button to the new one's.
    if (nOldButton != 0) {
        DrawButton(nOldButton, FALSE, nullptr);
    }
    DrawButton(nButton, FALSE, nullptr);
}
