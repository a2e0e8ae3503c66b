// SPDX-License-Identifier: GPL-3.0-or-later
// The Copy command: the roll shown, the viewer and its side files, and the roll's picture states,
// copied to a folder the user picks.

#include "app/ViewerDlg.h"
#include "export/MessageDlg.h"
#include "platform/App.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "resources/Strings.h"
#include "state/ImageDataStore.h"
#include "state/ProfileFile.h"
#include "util/PathUtil.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

// Each file counts as this many bytes besides its size: creating and renaming it costs too.
constexpr std::int64_t kFileWeight = 4096;

// The "please wait" window stays at least this long, so that a quick copy does not just flicker.
constexpr int kPleaseWaitSeconds = 3;

std::string PlainAbsolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
        p = std::filesystem::path(path).lexically_normal();
    }
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// True when `folder` is `root` or lies inside it, links resolved.
bool IsInside(const std::string& folder, const std::string& root) {
    const std::string f = PlainAbsolute(folder);
    const std::string r = PlainAbsolute(root);
    return f == r || (f.size() > r.size() && f.compare(0, r.size(), r) == 0 &&
                      (r == "/" || f[r.size()] == '/'));
}

bool HoldsAnyEntry(const std::string& folder) {
    for (const FindEntry& entry : FindFiles(JoinPath(folder, "*.*"))) {
        if (entry.name != "." && entry.name != "..") {
            return true;
        }
    }
    return false;
}

// True when no folder from `root` down to `folder` (below `root`) is a link: a copy never writes
// through one into a folder elsewhere. errno is ELOOP when one is.
bool NoLinkBetween(const std::string& root, const std::string& folder) {
    std::string path = root;
    const std::string rest = folder.size() > root.size() ? folder.substr(root.size()) : "";
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        if (end > start) {
            path = JoinPath(path, rest.substr(start, end - start));
            std::error_code ec;
            if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
                errno = ELOOP;
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

void CopyIfPresent(const std::string& source, const std::string& target) {
    if (PathExists(source, false)) {
        CopyFile(source, target, false);
    }
}

} // namespace

void CViewerDlg::OnCopyRoll() {
    if (m_bSlideShow) {
        OnPlay();
    }
    const std::string strRoll = m_nCurRoll > 0 ? IntToText(m_nCurRoll) : std::string();
    std::string strDest = UserHomeFolder();
    bool bAccepted = false;
    while (PickFolder(strDest, LoadString(IDS_COPY_DEST_TITLE))) {
        // Copying a roll into itself would copy its copy again; into the folder holding it, it
        // would land on itself.
        const std::string strLanding =
            m_nCurRoll > 0 ? JoinPath(strDest, "Roll" + strRoll) : strDest;
        if (IsInside(strLanding, m_strRollDir)) {
            AfxMessageBox(IDS_COPY_INTO_ROLL, MbIcon::Exclamation, MbButtons::Ok,
                          IsInside(strDest, m_strRollDir) ? strDest : strLanding, m_strRollDir);
            continue;
        }
        if (HoldsAnyEntry(strDest) && AfxMessageBox(IDS_FOLDER_NOT_EMPTY, MbIcon::Exclamation,
                                                    MbButtons::OkCancel, strDest) == IDCANCEL) {
            continue;
        }
        bAccepted = true;
        break;
    }
    if (SaveAllStates(IDS_SAVE_BEFORE_QUESTION) == SaveResult::Cancelled || !bAccepted) {
        return;
    }

    CWaitCursor wait;
    CMessageDlg message(this);
    message.m_strCaption = GetWindowText();
    message.m_strMessage = LoadString(IDS_COPYING_WAIT);
    message.ShowMessage(kPleaseWaitSeconds);
    m_pCopyProgress = &message;

    // The program itself, when the start folder holds it, and its side files.
    const std::string strProgram = AfxGetAppName();
    CopyIfPresent(JoinPath(m_strStartDir, strProgram), JoinPath(strDest, strProgram));
    for (const char* side : {"logo.jpg", "splash.jpg"}) {
        CopyIfPresent(JoinPath(m_strStartDir, side), JoinPath(strDest, side));
    }
    // The help goes with a program that lies in the start folder, to the same place beside the
    // copy; an installed program's help stays where it is installed.
    if (m_bHelpFile && IsInside(m_strHelpFile, m_strStartDir)) {
        const std::string strHelp = PlainAbsolute(m_strHelpFile);
        const std::string strStart = PlainAbsolute(m_strStartDir);
        const std::string strTarget =
            JoinPath(strDest, strHelp.substr(strStart == "/" ? 1 : strStart.size() + 1));
        std::string strFolder, strName;
        SplitPath(strTarget, strFolder, strName);
        CreateFolderPath(strFolder);
        CopyFile(m_strHelpFile, strTarget, false);
    }

    const std::string strRollDest = m_nCurRoll > 0 ? JoinPath(strDest, "Roll" + strRoll) : strDest;
    const CopyResult result = CopyFolderTree(m_strRollDir, strRollDest, TRUE, strDest);
    m_pCopyProgress = nullptr;

    if (result != CopyResult::Stopped) {
        CProfileFile copy;
        copy.m_strWritePath = JoinPath(strDest, DataFileName());
        copy.m_strReadPath = PathExists(m_dataFile.m_strWritePath, false)
                                 ? m_dataFile.m_strWritePath
                                 : m_dataFile.m_strReadPath;
        if (copy.LoadSection(strRoll)) {
            copy.SaveSection();
        }
    }
    message.HideMessage();
}

CopyResult CViewerDlg::CopyFolderTree(const std::string& strSource, const std::string& strDest,
                                      BOOL bRecurse, const std::string& strChosen) {
    // The roll's own folder in the destination (`Roll5` that is a link to elsewhere) counts too.
    const std::string& strTop = strChosen.empty() ? strDest : strChosen;
    std::vector<std::string> folders, files;
    ListFolderTree(strSource, folders, files, bRecurse != FALSE);
    if (files.empty()) {
        return CopyResult::Stopped;
    }
    // The listed paths begin with the source's plain absolute form.
    std::string strPrefix = std::filesystem::path(strSource).lexically_normal().string();
    if (!strPrefix.empty() && strPrefix[0] != '/') {
        strPrefix = JoinPath(GetCurrentDirectory(), strPrefix);
    }
    while (strPrefix.size() > 1 && strPrefix.back() == '/') {
        strPrefix.pop_back();
    }
    auto relative = [&strPrefix](const std::string& path) {
        return path.compare(0, strPrefix.size(), strPrefix) == 0 ? path.substr(strPrefix.size())
                                                                 : path;
    };

    for (const std::string& folder : folders) {
        const std::string target = JoinPath(strDest, relative(folder));
        if (NoLinkBetween(strTop, target)) {
            CreateFolderPath(target);
        }
    }

    // The progress counts the bytes to copy, known before the first file is copied.
    std::int64_t nTotal = 0;
    std::vector<std::int64_t> sizes;
    for (const std::string& file : files) {
        FileStatus status;
        sizes.push_back(GetFileStatus(file, status) ? status.nSize + kFileWeight : kFileWeight);
        nTotal += sizes.back();
    }
    std::int64_t nDone = 0;
    if (m_pCopyProgress != nullptr) {
        m_pCopyProgress->SetProgress(0, nTotal, true);
    }

    bool bError = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& source = files[i];
        const std::string target = JoinPath(strDest, relative(source));
        std::string strFolder, strName;
        SplitPath(target, strFolder, strName);
        // A copy from a disc would arrive read-only; the copy is the user's to change. An odd
        // entry (a link, a FIFO, a device) is not copied and is asked about like any failure.
        const bool bInside = NoLinkBetween(strTop, strFolder);
        if (bInside) {
            CreateFolderPath(strFolder);
        }
        if (!bInside || !CopyFile(source, target, false, true)) {
            const std::string strError = LastErrorText();
            const std::string strLine = FormatString(IDS_COPY_FILE_ERROR, source, target);
            if (AfxMessageBox(IDS_CONTINUE_COPYING, MbIcon::Question, MbButtons::YesNo, strLine,
                              strError) == IDNO) {
                return CopyResult::Stopped;
            }
            bError = true;
        }
        nDone += sizes[i];
        if (m_pCopyProgress != nullptr) {
            m_pCopyProgress->SetProgress(nDone, nTotal, i + 1 == files.size());
        }
    }
    return bError ? CopyResult::CopiedWithErrors : CopyResult::Copied;
}
