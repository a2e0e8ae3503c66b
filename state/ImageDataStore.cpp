// Where the image data file lives: beside the pictures, or in a local copy for a medium that
// cannot be written.

#include "state/ImageDataStore.h"

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/LocalData.h"
#include "state/ProfileFile.h"
#include "util/PathUtil.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The label buffer the local copy's name has always been cut to (20 with the terminator).
constexpr std::size_t kMaxLabel = 19;

} // namespace

std::string DataFileName() {
    return std::string("ImgData") + ".ini";
}

std::string SafeFileName(const std::string& name) {
    std::string safe = name.substr(0, kMaxLabel);
    for (char& c : safe) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr) {
            c = '_';
        }
    }
    if (safe == "." || safe == "..") {
        return {};
    }
    return safe;
}

namespace {

// FNV-1a, 64 bits: a short name for a path that stays the same from run to run.
std::string PathDigest(const std::string& path) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : path) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The medium's file system UUID, kept whole (a disc's is its creation time to the hundredth of a
// second), anything but hex digits and dashes made harmless; else the picture root's path as a
// digest, so that two media without a UUID never share one file.
std::string MediumKey(const std::string& root, const std::string& volume) {
    std::string uuid;
    if (!GetVolumeUuid(volume, uuid) || uuid.empty()) {
        return PathDigest(root);
    }
    uuid = uuid.substr(0, 64);
    for (char& c : uuid) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
            c = '_';
        }
    }
    return uuid;
}

// The medium's label as a file name; empty when it has none.
std::string SafeLabel(const std::string& volume) {
    std::string label;
    return GetVolumeLabel(volume, label) ? SafeFileName(label) : std::string();
}

} // namespace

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
