// SPDX-License-Identifier: GPL-3.0-or-later
// Keys beyond the button bar's own: stepping, zooming and turning in the enlarged view, moving
// the selection in the grid, and printing, saving, the slide show and opening another folder
// anywhere.

#include <algorithm>
#include <iterator>

#include "app/ViewerDlg.h"
#include "platform/Input.h"
#include "resources/Resources.h"

namespace {

// Each key stands for a button and runs its command, as a click would.
struct KeyCommand {
    UINT nKey;
    bool bCtrl;
    int nId;
};

constexpr KeyCommand kKeyCommands[] = {
    {VK_RIGHT, false, IDC_NEXT},
    {VK_NEXT, false, IDC_NEXT},
    {VK_LEFT, false, IDC_PREVIOUS},
    {VK_PRIOR, false, IDC_PREVIOUS},
    {VK_HOME, false, IDC_FIRST},
    {VK_END, false, IDC_LAST},
    {VK_OEM_PLUS, false, IDC_ZOOM_IN},
    {VK_OEM_MINUS, false, IDC_ZOOM_OUT},
    {'0', false, IDC_RESET},
    {'R', true, IDC_ROTATE_RIGHT},
    {'L', true, IDC_ROTATE_LEFT},
    {'P', true, IDC_PRINT},
    {'S', true, IDC_SAVE},
    {VK_F5, false, IDC_PLAY},
};

int KeyCommandId(UINT nKey, bool bCtrl) {
    const auto* found =
        std::find_if(std::begin(kKeyCommands), std::end(kKeyCommands),
                     [&](const KeyCommand& k) { return k.nKey == nKey && k.bCtrl == bCtrl; });
    return found != std::end(kKeyCommands) ? found->nId : 0;
}

} // namespace

BOOL CViewerDlg::OnViewerKey(UINT nKey) {
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    if (m_nViewMode == ViewMode::Grid && !bCtrl && MoveGridSelection(nKey)) {
        return TRUE;
    }
    if (bCtrl && nKey == 'O') {
        OnOpenFolder();
        return TRUE;
    }
    const int nId = KeyCommandId(nKey, bCtrl);
    CWnd* button = nId != 0 ? GetDlgItem(nId) : nullptr;
    // A button the view has put away cannot be clicked, so its key does nothing either.
    if (button == nullptr || !button->IsWindowVisible()) {
        return FALSE;
    }
    SendMessage(WM_COMMAND, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(button));
    return TRUE;
}

BOOL CViewerDlg::MoveGridSelection(UINT nKey) {
    const int nCount = GridCount();
    if (nCount <= 0) {
        return FALSE;
    }
    // The grid fills rows left to right: its columns are the boxes sharing the first row.
    const int nTop = m_cellRects.front().top;
    const int nColumns =
        static_cast<int>(std::count_if(m_cellRects.begin(), m_cellRects.begin() + nCount,
                                       [nTop](const CRect& rc) { return rc.top == nTop; }));
    int i = m_nCurPicture;
    switch (nKey) {
    case VK_LEFT:
        i = std::max(i - 1, 0);
        break;
    case VK_RIGHT:
        i = std::min(i + 1, nCount - 1);
        break;
    case VK_UP:
        i = i - nColumns >= 0 ? i - nColumns : i;
        break;
    case VK_DOWN:
        i = i + nColumns < nCount ? i + nColumns : i;
        break;
    case VK_HOME:
        i = 0;
        break;
    case VK_END:
        i = nCount - 1;
        break;
    default:
        return FALSE;
    }
    SelectThumbnail(i);
    return TRUE;
}

void CViewerDlg::SelectThumbnail(int i) {
    if (i == m_nCurPicture) {
        return;
    }
    DrawThumbnail(m_nCurPicture, FALSE);
    m_nCurPicture = i;
    DrawThumbnail(i, TRUE);
    UpdateShowHideTip();
    UpdateAccessibleView();
    // The new current picture is decoded ahead once the selection rests.
    SetTimer(kPointerRestTimer, kPointerRestMs);
}
