// Roll discovery for the main window.
#include "app/ViewerDlg.h"
#include "catalog/RollDiscovery.h"
#include "platform/Files.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

BOOL CViewerDlg::FindRolls() {
    m_strStartDir = GetCurrentDirectory();
    m_strRoot = ChoosePictureRoot(m_strStartDir);
    m_dataFile.Locate(m_strRoot);
    m_rolls = ListRolls(m_strRoot);
    m_nRolls = static_cast<int>(m_rolls.size());
    SetupRollButtons();
    if (m_nRolls > 0) {
        if (const int first = FirstRollWithFiles(m_rolls); first > 0) {
            m_nCurRoll = first;
        }
    }
    return TRUE;
}

void CViewerDlg::SetupRollButtons() {
    BindRollButtons(m_rolls);
    for (const CRollInfo& roll : m_rolls) {
        if (CWnd* button = GetDlgItem(roll.m_nButtonId); button != nullptr) {
            m_toolTip.AddTool(button, FormatString(142, IntToText(roll.m_nNumber)));
        }
    }
    // A single roll needs no button: it is shown anyway.
    const int nShown = m_nRolls > 1 ? m_nRolls : 0;
    for (int i = nShown; i < kMaxRolls; ++i) {
        if (CWnd* button = GetDlgItem(kRollButtonIds[static_cast<size_t>(i)]); button != nullptr) {
            button->ShowWindow(SW_HIDE);
        }
    }
}
