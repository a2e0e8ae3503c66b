// The application object: the folder picker of a menu start, then the main window.
#include "app/ViewerApp.h"

#include "app/ViewerDlg.h"
#include "catalog/RollDiscovery.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"

CViewerApp::CViewerApp() : CWinApp(nullptr) {}

BOOL CViewerApp::InitInstance() {
    if (m_bPickFolder && !StartFolderHasPictures(GetCurrentDirectory())) {
        std::string strFolder = GetCurrentDirectory();
        if (!PickFolder(strFolder, "Select the folder of your pictures")) {
            return FALSE; // cancelled: the program ends, as it does when there is nothing to show
        }
        SetCurrentDirectory(strFolder);
    }
    CViewerDlg dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // No message loop after the main window: the program ends here.
    return FALSE;
}
