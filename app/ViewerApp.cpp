// The application object: runs the main window as a modal dialog, after which the program ends.
#include "app/ViewerApp.h"

#include "app/ViewerDlg.h"

CViewerApp::CViewerApp() : CWinApp(nullptr) {}

BOOL CViewerApp::InitInstance() {
    CViewerDlg dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // No message loop after the main window: the program ends here.
    return FALSE;
}
