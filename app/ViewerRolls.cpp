// Roll discovery and the listing of a roll's pictures for the main window.
#include <algorithm>
#include <cctype>

#include "app/ViewerDlg.h"
#include "catalog/RollDiscovery.h"
#include "platform/Files.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

BOOL CViewerDlg::FindRolls() {
    m_strStartDir = GetCurrentDirectory();
    m_strRoot = ChoosePictureRoot(m_strStartDir);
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

namespace {
bool HasJpeg(const std::string& folder) {
    return !FindFiles(JoinPath(folder, "*.jpg")).empty();
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Before the first picture whose path compares greater without regard to case.
void InsertByPath(std::vector<std::string>& paths, const std::string& path) {
    const std::string key = Lower(path);
    auto it = std::find_if(paths.begin(), paths.end(),
                           [&](const std::string& p) { return Lower(p) > key; });
    paths.insert(it, path);
}
} // namespace

BOOL CViewerDlg::ListPictures(const std::string& strFolder) {
    const std::vector<FindEntry> entries = FindFiles(JoinPath(strFolder, "*.jpg"));
    if (entries.empty()) {
        return FALSE;
    }
    std::vector<std::string> paths;
    for (const FindEntry& e : entries) {
        const std::string name = Lower(e.name);
        if (e.name == "." || e.name == ".." || name == "splash.jpg" || name == "logo.jpg") {
            continue;
        }
        InsertByPath(paths, e.path);
    }
    if (paths.empty()) {
        return FALSE;
    }
    m_strPictureDir = strFolder;
    m_pictures.clear();
    for (const std::string& path : paths) {
        CPicture picture;
        picture.m_strFile = path;
        m_pictures.push_back(std::move(picture));
    }
    m_nPictures = static_cast<int>(m_pictures.size());
    return TRUE;
}

BOOL CViewerDlg::LoadRoll(int nRoll) {
    std::string strRoll, strPictures, strHiRes;
    if (nRoll == 0) {
        strRoll = strPictures = m_strRoot;
        if (HasJpeg(JoinPath(m_strRoot, "HiRes"))) {
            strHiRes = JoinPath(m_strRoot, "HiRes");
        }
    } else {
        strRoll = RollPathByNumber(m_rolls, nRoll);
        if (strRoll.empty() || FindFiles(strRoll).empty()) {
            AfxMessageBox(143, MbIcon::Stop, MbButtons::Ok, strRoll);
            return FALSE;
        }
        const std::string strLoRes = JoinPath(strRoll, "LoRes");
        strPictures = HasJpeg(strLoRes) ? strLoRes : strRoll;
        if (HasJpeg(JoinPath(strRoll, "HiRes"))) {
            strHiRes = JoinPath(strRoll, "HiRes");
        } else if (HasJpeg(JoinPath(m_strStartDir, "Pictures"))) {
            strHiRes = JoinPath(m_strStartDir, "Pictures");
        }
    }
    if (!ListPictures(strPictures) || m_nPictures == 0) {
        AfxMessageBox(144, MbIcon::Stop, MbButtons::Ok, strPictures);
        return FALSE;
    }
    m_nCurRoll = nRoll;
    m_strRollDir = strRoll;
    m_strPictureDir = strPictures;
    m_strHiResDir = strHiRes;
    m_nCurPicture = 0;
    m_nViewMode = 2;
    InvalidateRect(&m_rcView, TRUE);
    return TRUE;
}
