// SPDX-License-Identifier: GPL-3.0-or-later
// The state file: one section loaded, read and changed in memory, and merged back into the file.
#include "state/ProfileFile.h"

#include <algorithm>
#include <set>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/LocalData.h"
#include "resources/Strings.h"
#include "state/ImageDataStore.h"
#include "state/ProfileFileIo.h"
#include "util/PathUtil.h"

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// True when `line` begins with `key` followed by "=", the key compared without regard to case.
bool startsWithKey(const std::string& line, const std::string& key) {
    return line.size() > key.size() && line[key.size()] == '=' &&
           equalNoCase(line.substr(0, key.size()), key);
}

bool beginsHeader(const std::string& line) {
    return !line.empty() && line[0] == '[';
}

// The key of an entry line: the text before its first "="; empty for a line without one.
std::string keyOf(const std::string& line) {
    const size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A name that cannot stand as a key as it is written: it would start a section or a comment, end
// the key early, break the line, or lose blanks to readers that trim them; or it starts with the
// quote that marks an escaped key.
bool needsEscape(const std::string& name) {
    if (name.empty() || name[0] == '[' || name[0] == ';' || name[0] == '"' || isBlank(name[0]) ||
        isBlank(name.back()))
        return true;
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '=' || u < 0x20 || u == 0x7F;
    });
}

} // namespace

std::string DataFileKey(const std::string& name, bool exactCase) {
    if (!exactCase && !needsEscape(name))
        return name;
    static const char kHex[] = "0123456789abcdef";
    std::string key = "\"";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '=' || c == '[' || c == ';' ||
            (exactCase && letter)) {
            key += '\\';
            key += 'x';
            key += kHex[u >> 4];
            key += kHex[u & 15];
        } else {
            key += c;
        }
    }
    return key + "\"";
}

std::vector<std::string> DataFileKeys(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    std::set<std::string> seen; // names in lower case
    keys.reserve(names.size());
    for (const std::string& name : names) {
        std::string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(), lowerAscii);
        keys.push_back(DataFileKey(name, !seen.insert(folded).second));
    }
    return keys;
}

std::string CProfileFile::SectionHeader(const std::string& roll) {
    return "[Roll" + roll + "]";
}

int CProfileFile::SectionNumber(const std::string& line) {
    std::string number = line.size() > 5 ? line.substr(5) : std::string();
    if (!number.empty())
        number.pop_back();
    return TextToInt(number);
}

bool CProfileFile::IsSectionBoundary(const std::string& line) {
    return line.empty() || (line.front() == '[' && line.back() == ']');
}

bool CProfileFile::LoadSection(const std::string& roll) {
    if (!equalNoCase(m_strWritePath, m_strReadPath) && ReadSection(roll, m_strWritePath))
        return true;
    return ReadSection(roll, m_strReadPath);
}

bool CProfileFile::ReadSection(const std::string& roll, const std::string& path) {
    m_strSection.clear();
    m_lines.clear();
    m_bHasEntries = false;
    if (!roll.empty())
        m_strSection = SectionHeader(roll);
    if (!PathExists(path, false))
        return false;

    std::vector<std::string> fileLines;
    if (!ReadTextLines(ResolvePathCase(path), fileLines)) {
        AfxMessageBox(IDS_DATA_READ_ERROR, MbIcon::Stop, MbButtons::Ok, path);
        return false;
    }
    auto line = fileLines.begin();
    if (!m_strSection.empty()) {
        line = std::find_if(fileLines.begin(), fileLines.end(),
                            [&](const std::string& l) { return equalNoCase(l, m_strSection); });
        if (line == fileLines.end())
            return false;
        m_lines.push_back(m_strSection); // spelled as the system builds it, whatever the file says
        ++line;
    }
    std::set<std::string> keys; // in lower case
    for (; line != fileLines.end() && !IsSectionBoundary(*line); ++line) {
        // Of two keys that differ only in case the first is the entry; the twin is dropped, and
        // the next save removes it from the file.
        std::string key = keyOf(*line);
        std::transform(key.begin(), key.end(), key.begin(), lowerAscii);
        if (!key.empty() && !keys.insert(key).second)
            continue;
        m_lines.push_back(*line);
        m_bHasEntries = true;
    }
    return !m_lines.empty();
}

std::string CProfileFile::GetValue(const std::string& key) const {
    for (const std::string& line : m_lines) {
        if (startsWithKey(line, key))
            return line.substr(key.size() + 1);
    }
    return {};
}

bool CProfileFile::SetValue(const std::string& key, const std::string& value) {
    return SetLineValue(m_lines, m_strSection, key, value);
}

bool CProfileFile::SetLineValue(std::vector<std::string>& lines, const std::string& header,
                                const std::string& key, const std::string& value) {
    const std::string entry = key + "=" + value;
    auto line = lines.begin();
    if (!header.empty()) {
        line = std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return equalNoCase(l, header); });
        if (line == lines.end()) {
            // A new section goes before the first one of a higher roll number.
            const int number = SectionNumber(header);
            line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return beginsHeader(l) && SectionNumber(l) > number;
            });
            line = lines.insert(line, header);
            lines.insert(line + 1, entry);
            return true;
        }
        ++line;
    }
    // The section ends where reading ends it: at an empty line or the next header. An entry
    // placed beyond an empty line would never be read back; one placed in another roll's section
    // (the unnamed section's lines come before the first header) would be taken as that roll's.
    auto found = lines.end();
    while (line != lines.end() && !line->empty() && !beginsHeader(*line)) {
        if (startsWithKey(*line, key)) {
            if (found == lines.end()) {
                *line = entry;
                found = line;
            } else {
                line = lines.erase(line); // a twin differing only in case
                continue;
            }
        }
        ++line;
    }
    if (found == lines.end())
        lines.insert(line, entry);
    return true;
}

template <typename Merge> bool CProfileFile::RewriteOnce(Merge& merge, bool& refused) {
    std::string folder, name;
    SplitPath(m_strWritePath, folder, name);
    if (!folder.empty())
        CreateFolderPath(folder); // a folder that could not be made fails the open below

    // The lock is held from the read to the replacement, so a viewer saving into the same file
    // at the same time merges into this save's result instead of overwriting it.
    CLockedTextFile file;
    std::vector<std::string> fileLines;
    if (!file.Open(ResolvePathCase(m_strWritePath)) || !file.ReadLines(fileLines))
        return false;
    merge(fileLines);
    if (file.Replace(fileLines))
        return true;
    refused = file.Refused();
    return false;
}

template <typename Merge> bool CProfileFile::RewriteWriteFile(Merge merge) {
    // A medium mounted read-write may still refuse every write (a FUSE-mounted disc image, a
    // read-only share): its turns go to the local copy, as a CD's do, instead of being lost.
    bool refused = false;
    if (RewriteOnce(merge, refused) ||
        (refused && FallBackToLocalCopy() && RewriteOnce(merge, refused)))
        return true;
    AfxMessageBox(IDS_DATA_WRITE_ERROR, MbIcon::Stop, MbButtons::Ok, m_strWritePath);
    return false;
}

bool CProfileFile::SaveSection() {
    if (m_lines.empty())
        return false;
    const bool saved = RewriteWriteFile([this](std::vector<std::string>& fileLines) {
        for (const std::string& line : m_lines) {
            if (equalNoCase(line, m_strSection))
                continue;
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                SetLineValue(fileLines, m_strSection, std::string(), line);
            else
                SetLineValue(fileLines, m_strSection, line.substr(0, equals),
                             line.substr(equals + 1));
        }
    });
    if (!saved)
        return false;
    m_bHasEntries = true;
    m_bWritten = true;
    return true;
}

bool CProfileFile::SaveValue(const std::string& key) {
    const std::string value = GetValue(key);
    if (value.empty())
        return false;
    if (!RewriteWriteFile([&](std::vector<std::string>& fileLines) {
            SetLineValue(fileLines, m_strSection, key, value);
        }))
        return false;
    m_bWritten = true;
    return true;
}

void CProfileFile::Locate(const std::string& root) {
    const std::string rootData = JoinPath(root, DataFileName());
    m_strWritePath = rootData;
    m_strReadPath.clear();
    m_strLocalPath.clear();
    m_bCopied = false;

    std::string drive, folder, name;
    SplitPathWithDrive(root, drive, folder, name);
    const std::string volume = drive.empty() ? root : drive;
    const std::string localFolder = LocalDataFolder();
    // Since a local copy that exists decides where a medium's states live, it is named by the
    // label and the UUID together: a writable stick labelled like an earlier disc never takes
    // that disc's states.
    const std::string label = SafeLabel(volume);
    if (!localFolder.empty()) {
        m_strLocalPath = JoinPath(localFolder, (label.empty() ? std::string("ImgData") : label) +
                                                   "-" + MediumKey(root, volume) + ".ini");
    }
    // A CD, and any other medium that cannot be written (a write-protected stick, a read-only
    // mount, a mounted disc image), keeps its states in a local copy; so does a medium that
    // refused a save before (see FallBackToLocalCopy), until the user removes its copy.
    const bool readOnly = GetDriveType(volume) == DriveType::CdRom || IsReadOnlyMount(root);
    if (!m_strLocalPath.empty() && PathExists(m_strLocalPath, false)) {
        m_strWritePath = m_strReadPath = m_strLocalPath;
    } else if (readOnly && !m_strLocalPath.empty()) {
        m_strWritePath = m_strLocalPath;
        // Earlier versions named a read-only medium's copy by its label alone.
        const std::string labelCopy = JoinPath(localFolder, label + ".ini");
        SeedLocalCopy(!label.empty() && PathExists(labelCopy, false) ? labelCopy : rootData);
    }
    if (m_strReadPath.empty()) {
        m_strReadPath = rootData;
    }
}

bool CProfileFile::SeedLocalCopy(const std::string& source) {
    std::string folder, name;
    SplitPath(m_strLocalPath, folder, name);
    CreateFolderPath(folder);
    if (!CopyFile(source, m_strLocalPath, true)) {
        return false;
    }
    // The copy keeps the disc's read-only bits; it is ours to write.
    SetReadOnly(m_strLocalPath, false);
    m_bCopied = true;
    m_strReadPath = m_strLocalPath;
    return true;
}

bool CProfileFile::FallBackToLocalCopy() {
    if (m_strLocalPath.empty() || m_strWritePath == m_strLocalPath) {
        return false;
    }
    SeedLocalCopy(m_strWritePath);
    m_strWritePath = m_strLocalPath;
    return true;
}

bool CProfileFile::DeleteTemporaryCopy() {
    if (!m_bCopied || m_bWritten || !PathExists(m_strWritePath, false)) {
        return false;
    }
    if (!ClearReadOnly(m_strWritePath)) {
        return false;
    }
    return RemoveFile(m_strWritePath);
}
