// SPDX-License-Identifier: GPL-3.0-or-later
// The state file: one section loaded, read and changed in memory, and merged back into the file.
#include "state/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/LocalData.h"
#include "platform/ProfileFileIo.h"
#include "platform/UiThread.h"
#include "resources/Strings.h"
#include "state/ImageDataStore.h"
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
           std::equal(key.begin(), key.end(), line.begin(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// The key of an entry line; false for a line without "=".
bool keyView(const std::string& line, std::string_view& key) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    key = std::string_view(line).substr(0, equals);
    return true;
}

// Keys compared and hashed without regard to case.
struct KeyHash {
    size_t operator()(std::string_view key) const {
        size_t hash = 14695981039346656037ULL;
        for (char c : key) {
            hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ULL;
        }
        return hash;
    }
};
struct KeyEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
    }
};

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
        isBlank(name.back())) {
        return true;
    }
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '=' || u < 0x20 || u == 0x7F;
    });
}

// The copy earlier versions kept of a read-only medium's states, named by its label alone, when
// it can be this medium's own: it belongs to the root a start from the medium's top takes, and a
// label of the form of another copy's whole name could name that other medium's copy.
std::optional<std::string> EarlierLabelCopy(const std::string& root, const std::string& volume,
                                            const std::string& localFolder) {
    const std::string label = SafeLabel(volume);
    if (label.empty() || LooksLikeCopyName(label) || !IsMediumTopRoot(root, volume)) {
        return std::nullopt;
    }
    const std::string copy = JoinPath(localFolder, label + ".ini");
    return PathExists(copy, false) ? std::optional<std::string>(copy) : std::nullopt;
}

} // namespace

std::string DataFileKey(const std::string& name, bool exactCase) {
    if (!exactCase && !needsEscape(name)) {
        return name;
    }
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
    if (!number.empty()) {
        number.pop_back();
    }
    return TextToInt(number);
}

bool CProfileFile::IsSectionBoundary(const std::string& line) {
    return line.empty() || (line.front() == '[' && line.back() == ']');
}

bool CProfileFile::LoadSection(const std::string& roll) {
    AssertUiThread("the data file");
    if (!equalNoCase(m_strWritePath, m_strReadPath) && ReadSection(roll, m_strWritePath)) {
        return true;
    }
    return ReadSection(roll, m_strReadPath);
}

bool CProfileFile::ReadSection(const std::string& roll, const std::string& path) {
    AssertUiThread("the data file");
    m_strSection.clear();
    m_lines.clear();
    m_changed.clear();
    m_bHasEntries = false;
    if (!roll.empty()) {
        m_strSection = SectionHeader(roll);
    }
    if (!PathExists(path, false)) {
        return false;
    }

    std::vector<std::string> fileLines;
    if (!ReadTextLines(ResolvePathCase(path), fileLines)) {
        AfxMessageBox(IDS_DATA_READ_ERROR, MbIcon::Stop, MbButtons::Ok, path);
        return false;
    }
    auto line = fileLines.begin();
    if (!m_strSection.empty()) {
        line = std::find_if(fileLines.begin(), fileLines.end(),
                            [&](const std::string& l) { return equalNoCase(l, m_strSection); });
        if (line == fileLines.end()) {
            return false;
        }
        m_lines.push_back(m_strSection); // spelled as the system builds it, whatever the file says
        ++line;
    }
    std::set<std::string> keys; // in lower case
    for (; line != fileLines.end() && !IsSectionBoundary(*line); ++line) {
        // Of two keys that differ only in case the first is the entry; the twin is dropped, and
        // the next save removes it from the file.
        std::string key = keyOf(*line);
        std::transform(key.begin(), key.end(), key.begin(), lowerAscii);
        if (!key.empty() && !keys.insert(key).second) {
            continue;
        }
        m_lines.push_back(*line);
        m_bHasEntries = true;
    }
    return !m_lines.empty();
}

std::string CProfileFile::GetValue(const std::string& key) const {
    AssertUiThread("the data file");
    for (const std::string& line : m_lines) {
        if (startsWithKey(line, key)) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

bool CProfileFile::SetValue(const std::string& key, const std::string& value) {
    return SetEntry(key, value, true);
}

bool CProfileFile::SetUnchangedValue(const std::string& key, const std::string& value) {
    return SetEntry(key, value, false);
}

bool CProfileFile::SetEntry(const std::string& key, const std::string& value, bool newIsChange) {
    AssertUiThread("the data file");
    // Setting an entry to the line it has already changes nothing, in memory or for the next save.
    const auto line = std::find_if(m_lines.begin(), m_lines.end(),
                                   [&](const std::string& l) { return startsWithKey(l, key); });
    if (line != m_lines.end() && line->size() == key.size() + 1 + value.size() &&
        line->compare(0, key.size(), key) == 0 &&
        line->compare(key.size() + 1, value.size(), value) == 0) {
        return true;
    }
    if (line != m_lines.end() || newIsChange) {
        m_changed.insert(key);
    }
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
    if (found == lines.end()) {
        lines.insert(line, entry);
    }
    return true;
}

template <typename Merge> bool CProfileFile::RewriteOnce(Merge& merge, bool& refused) {
    std::string folder, name;
    SplitPath(m_strWritePath, folder, name);
    if (!folder.empty()) {
        CreateFolderPath(folder); // a folder that could not be made fails the open below
    }

    // The lock is held from the read to the replacement, so a viewer saving into the same file
    // at the same time merges into this save's result instead of overwriting it.
    CLockedTextFile file;
    std::vector<std::string> fileLines;
    if (!file.Open(ResolvePathCase(m_strWritePath)) || !file.ReadLines(fileLines)) {
        return false;
    }
    merge(fileLines);
    if (file.Replace(fileLines)) {
        return true;
    }
    refused = file.Refused();
    return false;
}

template <typename Merge> bool CProfileFile::RewriteWriteFile(Merge merge) {
    // A medium mounted read-write may still refuse every write (a FUSE-mounted disc image, a
    // read-only share): its turns go to the local copy, as a CD's do, instead of being lost.
    bool refused = false;
    if (RewriteOnce(merge, refused) ||
        (refused && FallBackToLocalCopy() && RewriteOnce(merge, refused))) {
        return true;
    }
    AfxMessageBox(IDS_DATA_WRITE_ERROR, MbIcon::Stop, MbButtons::Ok, m_strWritePath);
    return false;
}

bool CProfileFile::SaveSection() {
    AssertUiThread("the data file");
    if (m_lines.empty()) {
        return false;
    }
    const bool saved = RewriteWriteFile(
        [this](std::vector<std::string>& fileLines) { MergeSection(fileLines, nullptr); });
    if (!saved) {
        return false;
    }
    m_changed.clear();
    m_bHasEntries = true;
    m_bWritten = true;
    return true;
}

void CProfileFile::MergeSection(std::vector<std::string>& fileLines,
                                const std::string* onlyEntry) const {
    // The section's lines in the file as it is now, under the lock: [first, end). Of keys that
    // differ only in case the first is the entry, as reading has it; its twins go.
    size_t first = 0;
    bool found = m_strSection.empty();
    if (!found) {
        for (; first < fileLines.size(); ++first) {
            if (equalNoCase(fileLines[first], m_strSection)) {
                found = true;
                ++first;
                break;
            }
        }
    }
    size_t end = found ? first : fileLines.size();
    while (found && end < fileLines.size() && !fileLines[end].empty() &&
           !beginsHeader(fileLines[end])) {
        ++end;
    }
    std::unordered_set<std::string_view, KeyHash, KeyEqual> onDisk;
    onDisk.reserve(end - first);
    std::vector<bool> twin(end - first, false);
    std::string_view key;
    for (size_t i = first; i < end; ++i) {
        if (keyView(fileLines[i], key)) {
            twin[i - first] = !onDisk.insert(key).second;
        }
    }

    // What this object writes: the entries it changed since it read or saved the section, and
    // those the file lacks; every other line stays as the file has it, so a viewer beside this
    // one keeps its turns. Of keys differing only in case, the later entry's line counts.
    std::vector<const std::string*> writes; // in the order of their keys' first appearance
    std::unordered_map<std::string_view, size_t, KeyHash, KeyEqual> writeOf;
    const auto consider = [&](const std::string& line) {
        if (!keyView(line, key)) {
            return; // the header, or a line of the file's own that is no entry: left as it is
        }
        if (onlyEntry == nullptr && onDisk.count(key) != 0 && m_changed.count(key) == 0) {
            return;
        }
        const auto [at, added] = writeOf.emplace(key, writes.size());
        if (added) {
            writes.push_back(&line);
        } else {
            writes[at->second] = &line;
        }
    };
    if (onlyEntry != nullptr) {
        consider(*onlyEntry);
    } else {
        for (const std::string& line : m_lines) {
            consider(line);
        }
    }

    std::vector<std::string> merged;
    merged.reserve(fileLines.size() + writes.size() + 1);
    std::vector<bool> written(writes.size(), false);
    size_t before = first; // the new section goes here when the file lacks it
    if (!found) {
        const int number = SectionNumber(m_strSection);
        before = static_cast<size_t>(std::find_if(fileLines.begin(), fileLines.end(),
                                                  [&](const std::string& l) {
                                                      return beginsHeader(l) &&
                                                             SectionNumber(l) > number;
                                                  }) -
                                     fileLines.begin());
        first = end = before;
    }
    const auto at = [&](size_t i) { return fileLines.begin() + static_cast<std::ptrdiff_t>(i); };
    merged.insert(merged.end(), std::make_move_iterator(fileLines.begin()),
                  std::make_move_iterator(at(before)));
    if (!found) {
        merged.push_back(m_strSection);
    }
    for (size_t i = first; i < end; ++i) {
        if (twin[i - first]) {
            continue;
        }
        const auto write = keyView(fileLines[i], key) ? writeOf.find(key) : writeOf.end();
        if (write == writeOf.end()) {
            merged.push_back(std::move(fileLines[i]));
        } else {
            merged.push_back(*writes[write->second]);
            written[write->second] = true;
        }
    }
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!written[i]) {
            merged.push_back(*writes[i]);
        }
    }
    merged.insert(merged.end(), std::make_move_iterator(at(end)),
                  std::make_move_iterator(fileLines.end()));
    fileLines = std::move(merged);
}

bool CProfileFile::SaveValue(const std::string& key) {
    AssertUiThread("the data file");
    const std::string value = GetValue(key);
    if (value.empty()) {
        return false;
    }
    const std::string entry = key + "=" + value;
    if (!RewriteWriteFile(
            [&](std::vector<std::string>& fileLines) { MergeSection(fileLines, &entry); })) {
        return false;
    }
    m_changed.erase(key);
    m_bWritten = true;
    return true;
}

void CProfileFile::Locate(const std::string& root) {
    AssertUiThread("the data file");
    const std::string rootData = JoinPath(root, DataFileName());
    m_strWritePath = rootData;
    m_strReadPath.clear();
    m_strLocalPath.clear();
    m_bCopied = false;

    std::string drive, folder, name;
    SplitPathWithDrive(root, drive, folder, name);
    const std::string volume = drive.empty() ? root : drive;
    const std::string localFolder = LocalDataFolder();
    // Since a local copy that exists decides where a root's states live, it is named by the
    // label, the UUID and the root's place on the medium together: a writable stick labelled
    // like an earlier disc never takes that disc's states, and two roots on one disk never
    // share a copy.
    if (!localFolder.empty()) {
        m_strLocalPath = JoinPath(localFolder, LocalCopyName(root, volume));
    }
    // A CD, and any other medium that cannot be written (a write-protected stick, a read-only
    // mount, a mounted disc image), keeps its states in a local copy; so does a root whose
    // medium refused a save before (see FallBackToLocalCopy), until the user removes its copy.
    const bool readOnly = GetDriveType(volume) == DriveType::CdRom || IsReadOnlyMount(root);
    if (!m_strLocalPath.empty() && PathExists(m_strLocalPath, false)) {
        m_strWritePath = m_strReadPath = m_strLocalPath;
    } else if (readOnly && !m_strLocalPath.empty()) {
        m_strWritePath = m_strLocalPath;
        SeedLocalCopy(EarlierLabelCopy(root, volume, localFolder).value_or(rootData));
    }
    if (m_strReadPath.empty()) {
        m_strReadPath = rootData;
    }
}

bool CProfileFile::SeedLocalCopy(const std::string& source) {
    // Only what a read would take is copied: a huge file in the data file's place never fills the
    // home folder. Its refusal is shown once, and the reads go to the local copy instead of it.
    std::string text;
    if (!ReadDataFileBytes(ResolvePathCase(source), text)) {
        if (errno != ENOENT) {
            AfxMessageBox(IDS_DATA_READ_ERROR, MbIcon::Stop, MbButtons::Ok, source);
            m_strReadPath = m_strLocalPath;
        }
        return false;
    }
    std::string folder, name;
    SplitPath(m_strLocalPath, folder, name);
    CreateFolderPath(folder);
    // A new file, ours to write whatever marks the disc's file had; an existing copy is kept.
    if (!WriteNewFile(m_strLocalPath, text)) {
        return false;
    }
    m_bCopied = true;
    m_strReadPath = m_strLocalPath;
    return true;
}

bool CProfileFile::FallBackToLocalCopy() {
    AssertUiThread("the data file");
    if (m_strLocalPath.empty() || m_strWritePath == m_strLocalPath) {
        return false;
    }
    SeedLocalCopy(m_strWritePath);
    m_strWritePath = m_strLocalPath;
    return true;
}

bool CProfileFile::DeleteTemporaryCopy() {
    AssertUiThread("the data file");
    if (!m_bCopied || m_bWritten || !PathExists(m_strWritePath, false)) {
        return false;
    }
    if (!ClearReadOnly(m_strWritePath)) {
        return false;
    }
    return RemoveFile(m_strWritePath);
}

bool CProfileFile::KeyLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return lowerAscii(x) < lowerAscii(y);
    });
}
