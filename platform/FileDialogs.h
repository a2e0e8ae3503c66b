// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The save dialog and the folder chooser, with a test seam that answers them and records what
// they were asked.

#include <optional>
#include <string>
#include <vector>

#include "platform/GdiTypes.h"
#include "platform/MessageBox.h"
#include "platform/WinTypes.h"

class CWnd;

// Dialog flags the callers pass; the platform's dialog honours the overwrite prompt.
enum : DWORD {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_EXPLORER = 0x80000,
};

// A file dialog: a save dialog (bOpenFileDialog false) or an open dialog. The filter is pairs of
// description and patterns separated by '|' ("JPEG (*.jpg) | *.jpg; | Bitmap (*.bmp) | *.bmp; ||"),
// the first type preselected. A name typed without extension gets the first pattern's extension
// of the type chosen.
class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const std::string& defaultExt = {},
                const std::string& fileName = {}, DWORD flags = OFN_HIDEREADONLY,
                const std::string& filter = {}, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK with a path, or IDCANCEL.
    virtual INT_PTR DoModal();
    std::string GetPathName() const { return m_strPath; }

    struct {
        DWORD Flags = 0;
        std::string lpstrTitle;
        std::string lpstrInitialDir;
    } m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    std::string m_strDefaultExt;
    std::string m_strFileName;
    std::string m_strFilter;
    CWnd* m_pParent;
    bool m_bFolders = false; // only folders can be chosen
    std::string m_strPath;
};

// A chooser of folders only: it starts at the initial folder, shows the title and gives the
// chosen folder's path.
class CFolderDialog : public CFileDialog {
public:
    explicit CFolderDialog(const std::string& filter = {}, CWnd* parent = nullptr);
};

// Lets the user choose a folder, starting at `folder` (the platform's default when empty). True
// when one was chosen: `folder` then holds its path without a trailing separator ("/" for the
// root). False on cancel, `folder` unchanged.
bool PickFolder(std::string& folder, const std::string& title, const char* filter = nullptr,
                CWnd* parent = nullptr);

// Where the dialogs start: the user's Pictures folder (the home folder when there is none), and
// the home folder.
std::string UserPicturesFolder();
std::string UserHomeFolder();

// Test seam: while scripted, no dialog shows; each one records what it was asked and takes the
// next answer (a path, or no value for Cancel; Cancel when the script has run out).
struct FileDialogCall {
    bool bFolders = false;
    bool bOpen = false;
    std::string title;
    std::string initialFolder;
    std::string filter;
    std::string defaultExt;
    bool bOverwritePrompt = false;
};
void ScriptFileDialogs(std::vector<std::optional<std::string>> answers);
void StopScriptingFileDialogs();
const std::vector<FileDialogCall>& RecordedFileDialogs();
