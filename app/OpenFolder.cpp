// SPDX-License-Identifier: GPL-3.0-or-later
// Opening another folder or disc without a restart: the folder is chosen here, and the program
// starts over there (CViewerApp) as a start in that folder does.
#include "app/ViewerDlg.h"
#include "catalog/PictureList.h"
#include "catalog/RollDiscovery.h"
#include "platform/FileDialogs.h"
#include "platform/Translation.h"
#include "resources/Resources.h"
#include "resources/Strings.h"

void CViewerDlg::OnOpenFolder() {
    if (m_bSlideShow) {
        OnPlay();
    }
    std::string strFolder = m_strStartDir;
    if (!PickFolder(strFolder, Translate("Viewer", "Open a folder of pictures"), nullptr, this)) {
        return;
    }
    if (!StartFolderHasPictures(strFolder)) {
        // The messages a start there would end with; the disc shown stays open.
        const std::string strRoot = ChoosePictureRoot(strFolder);
        const std::vector<CRollInfo> rolls = ListRolls(strRoot);
        const int nRoll = ChooseFirstRoll(rolls, strRoot, strFolder);
        const CRollFolders folders =
            ChooseRollFolders(nRoll, RollPathByNumber(rolls, nRoll), strRoot, strFolder);
        if (folders.bRollFound) {
            AfxMessageBox(IDS_NO_PICTURES_IN_DIR, MbIcon::Stop, MbButtons::Ok,
                          folders.strPictureDir);
        } else {
            AfxMessageBox(IDS_NO_DIRECTORY, MbIcon::Stop, MbButtons::Ok, folders.strRollDir);
        }
        AfxMessageBox(IDS_NO_PICTURES, MbIcon::Stop, MbButtons::Ok);
        return;
    }
    if (SaveAllStates(IDS_SAVE_BEFORE_QUESTION) == SaveResult::Cancelled) {
        return;
    }
    m_dataFile.DeleteTemporaryCopy();
    m_strFolderToOpen = strFolder;
    EndDialog(kOpenFolderResult);
}
