// The Copy command: the roll shown, the viewer and its side files, and the roll's picture states,
// copied to a folder the user picks.

#include "app/ViewerDlg.h"

void CViewerDlg::OnCopyRoll() {}

int CViewerDlg::CopyFolderTree(const std::string&, const std::string&, BOOL) {
    return 0;
}
