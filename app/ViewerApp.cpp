// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the folder picker of a menu start, then the main window.
#include "app/ViewerApp.h"

#include "app/ViewerDlg.h"
#include "catalog/RollDiscovery.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Translation.h"
#include "util/PathUtil.h"

CViewerApp::CViewerApp() : CWinApp(nullptr) {}

BOOL CViewerApp::InitInstance() {
    if (m_bPickFolder && !StartFolderHasPictures(GetCurrentDirectory())) {
        std::string strFolder = GetCurrentDirectory();
        if (!PickFolder(strFolder, Translate("Viewer", "Select the folder of your pictures"))) {
            return FALSE; // cancelled: the program ends, as it does when there is nothing to show
        }
        SetCurrentDirectory(strFolder);
    }
    CViewerDlg dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.ShowSplash("splash.jpg");
    dlg.DoModal();
    dlg.CloseSplash();
    m_pMainWnd = nullptr;
    // No message loop after the main window: the program ends here.
    return FALSE;
}
