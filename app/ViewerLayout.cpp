// The button bar's place and the picture area of the main window.
#include "app/ViewerDlg.h"
#include "catalog/RollInfo.h"
#include "platform/System.h"
#include "resources/Resources.h"

// Places the command buttons and works out the rectangles for the picture and the logo.
// CompactButtonBar shifts the controls listed in this table when there is at most one roll.
// LayoutWindow measures buttons where they stand, so it has to run after whatever moves them.
const CommandButton kCommandButtons[20] = {
    {1000, 133, 103}, {1005, 135, 105}, {1006, 136, 106}, {1007, 138, 107}, {1008, 139, 108},
    {1011, 140, 109}, {1018, 141, 116}, {1019, 132, 118}, {1020, 142, 119}, {1021, 143, 117},
    {1022, 131, 115}, {1009, 144, 111}, {1010, 145, 110}, {1054, 206, 149}, {2, 146, 112},
    {1014, 147, 113}, {1027, 170, 120}, {1034, 186, 135}, {1036, 191, 126}, {1037, 190, 127},
};

void CViewerDlg::CompactButtonBar() {
    CWnd* view = GetDlgItem(IDC_VIEW);
    CWnd* roll = GetDlgItem(IDC_ROLL1);
    if (m_nRolls > 1 || view == nullptr || roll == nullptr) {
        return;
    }
    CRect rcView, rcRoll;
    view->GetWindowRect(&rcView);
    roll->GetWindowRect(&rcRoll);
    // A roll button at 10 and the view button at 40 give -30, which lifts the buttons by 30. Both
    // tops are screen coordinates, but their difference holds in client coordinates too.
    const int dy = rcRoll.top - rcView.top;
    for (const CommandButton& b : kCommandButtons) {
        if (CWnd* button = GetDlgItem(b.nId); button != nullptr) {
            CRect rc;
            button->GetWindowRect(&rc);
            ScreenToClient(&rc);
            button->MoveWindow(rc.left, rc.top + dy, rc.Width(), rc.Height(), TRUE);
            button->Invalidate(TRUE);
        }
    }
}

void CViewerDlg::LayoutWindow() {
    CWnd* view = GetDlgItem(IDC_VIEW);
    if (view == nullptr) {
        return;
    }
    CRect rcButton, rcClient;
    view->GetWindowRect(&rcButton);
    ScreenToClient(&rcButton);
    GetClientRect(&rcClient);
    m_rcView = CRect(rcButton.right + 8, rcButton.bottom + 8, rcClient.right, rcClient.bottom);

    if (m_logo.m_bLoaded && m_logo.m_image.HasPixels()) {
        CRect rcLast;
        GetDlgItem(IDC_ROLL12)->GetWindowRect(&rcLast);
        ScreenToClient(&rcLast);
        // With a last roll button 40 wide, the logo stands 80 pixels to its right on a screen 700
        // or more wide, and 10 on a narrower one.
        const int gap =
            GetSystemMetrics(SM_CXSCREEN) >= 700 ? rcLast.Width() * 2 : rcLast.Width() / 4;
        m_rcLogo = CRect(rcLast.right + gap, 5, rcLast.right + gap + m_logo.m_image.Width(),
                         5 + m_logo.m_image.Height());
    }
}
