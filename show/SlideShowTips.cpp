// The "Show/hide" button's tip follows the current picture's hidden flag.
#include "app/ViewerDlg.h"
#include "resources/Resources.h"
#include "resources/Strings.h"

// Picks the button's tip by number, 114 for a hidden picture and 135 otherwise; an index outside
// the roll or the vector counts as not hidden.
void CViewerDlg::UpdateShowHideTip() {
    const bool bHidden = m_nCurPicture >= 0 && m_nCurPicture < m_nPictures &&
                         m_nCurPicture < static_cast<int>(m_pictures.size()) &&
                         m_pictures[static_cast<size_t>(m_nCurPicture)].m_bHidden != 0;
    if (CWnd* button = GetDlgItem(IDC_SHOW_HIDE); button != nullptr)
        m_toolTip.UpdateTipText(LoadString(bHidden ? 114 : 135), button);
}
