// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: the folder picker of a menu start, then the main window.
#include "app/ViewerApp.h"

#include "app/ViewerDlg.h"
#include "catalog/RollDiscovery.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Translation.h"
#include "util/PathUtil.h"

#include <tuple>

namespace {

const char* const kSplashFile = "splash.jpg";

} // namespace

CViewerApp::CViewerApp() : CWinApp(nullptr) {}

void CViewerApp::AskStartFiles() {
    std::tie(m_pSplashRead, m_pLogoRead) =
        CViewerDlg::AskStartFiles(CViewerDlg::StartFilePath(kSplashFile));
}

BOOL CViewerApp::InitInstance() {
    if (m_bPickFolder && !StartFolderHasPictures(GetCurrentDirectory())) {
        std::string strFolder = GetCurrentDirectory();
        if (!PickFolder(strFolder, Translate("Viewer", "Select the folder of your pictures"))) {
            return FALSE; // cancelled: the program ends, as it does when there is nothing to show
        }
        SetCurrentDirectory(strFolder);
        // The files asked for at the start lay in the folder left.
        m_pSplashRead.reset();
        m_pLogoRead.reset();
        m_nStartRoll = -1;
    }
    for (;;) {
        CViewerDlg dlg(nullptr);
        m_pMainWnd = &dlg;
        dlg.ShowAtStart(m_nStartRoll, m_strStartPicture);
        dlg.ShowSplash(CViewerDlg::StartFilePath(kSplashFile), std::move(m_pSplashRead),
                       std::move(m_pLogoRead));
        const INT_PTR result = dlg.DoModal();
        dlg.CloseSplash();
        m_pMainWnd = nullptr;
        // Another folder chosen with Ctrl+O: a start there, as if the program had been started
        // in it.
        if (result != CViewerDlg::kOpenFolderResult || !SetCurrentDirectory(dlg.FolderToOpen())) {
            break;
        }
        m_nStartRoll = -1;
        AskStartFiles();
    }
    // No message loop after the main window: the program ends here.
    return FALSE;
}
