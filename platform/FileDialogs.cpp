// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog and the folder chooser over Qt's file dialog, and their test seam.

#include "platform/FileDialogs.h"
#include "platform/UiThread.h"
#include "platform/WindowImpl.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Runs the file and folder dialogs modally and hands back the chosen path in the local 8-bit
// encoding. DoModal first looks at the one shared Script: while it is active, the request is
// recorded and answered from the list, and no Qt dialog is built. Otherwise the stored settings
// are carried over to a QFileDialog, with the filter text parsed into Qt's form. PickFolder wraps
// the folder variant, and callers set title, start folder and flags in m_ofn before DoModal.
struct Script {
    bool active = false;
    std::vector<std::optional<std::string>> answers;
    std::size_t next = 0;
    std::vector<FileDialogCall> calls;
};

Script& script() {
    static Script s;
    return s;
}

QString Q(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

struct FileType {
    QString nameFilter; // "JPEG (*.jpg)"
    QString extension;  // "jpg", or empty when the first pattern names none
};

// "desc | patterns | desc | patterns ||" as Qt name filters. A description that does not name
// its patterns in parentheses gets them appended, since Qt reads the patterns from there.
std::vector<FileType> ParseFilter(const std::string& filter) {
    std::vector<FileType> types;
    // "JPEG (*.jpg) | *.jpg; ||" splits into the description, the patterns and two empty parts.
    // The empty pair ends the loop, and a single part left over is ignored.
    const QStringList parts = Q(filter).split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns =
            parts[i + 1].split(QRegularExpression("[;\\s]+"), Qt::SkipEmptyParts);
        if (description.isEmpty() && patterns.isEmpty()) {
            break;
        }
        FileType type;
        // "JPEG" with "*.jpg;*.jpeg" becomes "JPEG (*.jpg *.jpeg)".
        type.nameFilter =
            description.contains('(') ? description : description + " (" + patterns.join(' ') + ")";
        if (!patterns.isEmpty()) {
            const QString first = patterns.front();
            const qsizetype dot = first.lastIndexOf('.');
            // "*.jpg" gives "jpg". "*.*" gives no extension, so that type falls back to the
            // dialog's default one.
            if (dot >= 0 && !first.mid(dot + 1).contains('*') && !first.mid(dot + 1).isEmpty()) {
                type.extension = first.mid(dot + 1);
            }
        }
        types.push_back(type);
    }
    return types;
}

// "*.jpg" or ".jpg" or "jpg" as a bare suffix.
QString BareExtension(const std::string& ext) {
    QString e = Q(ext);
    // "*.*" is stripped down to nothing, and a star further in, as in "jp*", also yields no
    // extension.
    while (e.startsWith('*') || e.startsWith('.')) {
        e.remove(0, 1);
    }
    return e.contains('*') ? QString() : e;
}

std::string WithoutTrailingSeparator(std::string path) {
    // Stops at one character, so the root "/" survives.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const std::string& defaultExt,
                         const std::string& fileName, DWORD flags, const std::string& filter,
                         CWnd* parent)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefaultExt(defaultExt), m_strFileName(fileName),
      m_strFilter(filter), m_pParent(parent) {
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
    AssertUiThread("a file dialog");
    Script& s = script();
    if (s.active) {
        s.calls.push_back({m_bFolders, m_bOpenFileDialog != FALSE, m_ofn.lpstrTitle,
                           m_ofn.lpstrInitialDir, m_strFilter, m_strDefaultExt,
                           (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0});
        // The position moves on for a cancel as well, so that the next dialog meets the next
        // answer.
        if (s.next >= s.answers.size() || !s.answers[s.next].has_value()) {
            ++s.next;
            return IDCANCEL;
        }
        // The scripted path is returned exactly as given, without the clean-up a real choice gets
        // below.
        m_strPath = *s.answers[s.next++];
        return IDOK;
    }

    QFileDialog dialog;
    winsys::KeepAboveCaller(dialog);
    dialog.setWindowTitle(Q(m_ofn.lpstrTitle));
    if (!m_ofn.lpstrInitialDir.empty()) {
        dialog.setDirectory(Q(m_ofn.lpstrInitialDir));
    }
    // Folder mode uses neither the filter, the default extension nor the suggested file name.
    if (m_bFolders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    } else {
        dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(m_bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Qt's option is the negative of the flag: Qt asks before overwriting unless told not to.
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (m_ofn.Flags & OFN_OVERWRITEPROMPT) == 0);
        const std::vector<FileType> types = ParseFilter(m_strFilter);
        QStringList filters;
        for (const FileType& t : types) {
            filters << t.nameFilter;
        }
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.front());
        }
        // A name typed without extension takes the chosen type's.
        const QString fallback = BareExtension(m_strDefaultExt);
        // Captures copies, because the connection below keeps this lambda and runs it during
        // exec(), when the locals of this block are gone.
        auto suffixFor = [types, fallback](const QString& nameFilter) {
            for (const FileType& t : types) {
                if (t.nameFilter == nameFilter && !t.extension.isEmpty()) {
                    return t.extension;
                }
            }
            // A copy on each call: the lambda answers every later change of filter too.
            return fallback; // NOLINT(performance-no-automatic-move)
        };
        // Sets the suffix for the preselected type; the signal below covers later changes of type.
        // With no filters the list of types is empty and the fallback applies.
        dialog.setDefaultSuffix(suffixFor(filters.isEmpty() ? QString() : filters.front()));
        // The dialog is also the context object, so the connection ends with it and the captured
        // reference cannot outlive it.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixFor](const QString& nameFilter) {
                             dialog.setDefaultSuffix(suffixFor(nameFilter));
                         });
        if (!m_strFileName.empty()) {
            dialog.selectFile(Q(m_strFileName));
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return IDCANCEL;
    }
    m_strPath = QDir::cleanPath(dialog.selectedFiles().front()).toLocal8Bit().toStdString();
    return IDOK;
}

// The filter has no effect on the dialog shown, since folder mode skips it, but a scripted call
// records it.
CFolderDialog::CFolderDialog(const std::string& filter, CWnd* parent)
    : CFileDialog(TRUE, {}, {}, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  filter.empty() ? std::string("All Files (*.*) | *.*; |") : filter, parent) {
    m_bFolders = true;
}

bool PickFolder(std::string& folder, const std::string& title, const char* filter, CWnd* parent) {
    CFolderDialog dialog(filter != nullptr ? std::string(filter) : std::string(), parent);
    // The base constructor adds this flag to whatever it is given, so it can be removed only after
    // construction.
    dialog.m_ofn.Flags &= ~DWORD{OFN_EXPLORER};
    dialog.m_ofn.lpstrTitle = title;
    if (!folder.empty()) {
        dialog.m_ofn.lpstrInitialDir = folder;
    }
    // `folder` is written only after this test, which is what keeps it unchanged on cancel.
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    folder = WithoutTrailingSeparator(dialog.GetPathName());
    return true;
}

std::string UserHomeFolder() {
    return QDir::homePath().toLocal8Bit().toStdString();
}

std::string UserPicturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt may name a standard folder that does not exist on disk, hence the second test.
    if (pictures.isEmpty() || !QDir(pictures).exists()) {
        return UserHomeFolder();
    }
    return pictures.toLocal8Bit().toStdString();
}

// Starting a new script also forgets the calls recorded under the previous one.
void ScriptFileDialogs(std::vector<std::optional<std::string>> answers) {
    Script& s = script();
    s.active = true;
    s.answers = std::move(answers);
    s.next = 0;
    s.calls.clear();
}

// Clears the recorded calls together with the answers, so read RecordedFileDialogs before
// stopping.
void StopScriptingFileDialogs() {
    script() = Script{};
}

// Refers to the live list: it grows with later scripted dialogs and is emptied when a script
// starts or stops.
const std::vector<FileDialogCall>& RecordedFileDialogs() {
    return script().calls;
}
