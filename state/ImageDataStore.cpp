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

// The local copy's file name for a medium: its label, else its file system's UUID, else the
// picture root's path, so that two media without a label never share one file.
std::string LocalCopyName(const std::string& root, const std::string& volume) {
    std::string name;
    if (GetVolumeLabel(volume, name) && !(name = SafeFileName(name)).empty()) {
        return name + ".ini";
    }
    if (GetVolumeUuid(volume, name) && !name.empty()) {
        // A UUID is hex digits and dashes; it is kept whole (a disc's is its creation time to
        // the hundredth of a second), anything else in it made harmless.
        name = name.substr(0, 64);
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
                c = '_';
            }
        }
        return "ImgData-" + name + ".ini";
    }
    return "ImgData-" + PathDigest(root) + ".ini";
}

} // namespace

void CProfileFile::Locate(const std::string& root) {
    const std::string rootData = JoinPath(root, DataFileName());
    m_strWritePath = rootData;
    m_strReadPath.clear();
    m_bCopied = false;

    std::string drive, folder, name;
    SplitPathWithDrive(root, drive, folder, name);
    const std::string volume = drive.empty() ? root : drive;
    const std::string localFolder = LocalDataFolder();
    // A CD, and any other medium that cannot be written (a write-protected stick, a read-only
    // mount, a mounted disc image), keeps its states in a local copy.
    const bool readOnly = GetDriveType(volume) == DriveType::CdRom || IsReadOnlyMount(root);
    if (readOnly && !localFolder.empty()) {
        const std::string local = JoinPath(localFolder, LocalCopyName(root, volume));
        m_strWritePath = local;
        if (PathExists(local, false)) {
            m_strReadPath = local;
        } else {
            CreateFolderPath(localFolder);
            if (CopyFile(rootData, local, true)) {
                // The copy keeps the disc's read-only bits; it is ours to write.
                SetReadOnly(local, false);
                m_bCopied = true;
                m_strReadPath = local;
            }
        }
    }
    if (m_strReadPath.empty()) {
        m_strReadPath = rootData;
    }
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
