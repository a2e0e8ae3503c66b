// Where the image data file lives: beside the pictures, or in a local copy for a CD-ROM.

#include "state/ImageDataStore.h"

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/LocalData.h"
#include "state/ProfileFile.h"
#include "util/PathUtil.h"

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

void CProfileFile::Locate(const std::string& root) {
    const std::string rootData = JoinPath(root, DataFileName());
    m_strWritePath = rootData;
    m_strReadPath.clear();
    m_bCopied = false;

    std::string drive, folder, name;
    SplitPathWithDrive(root, drive, folder, name);
    const std::string volume = drive.empty() ? root : drive;
    const std::string localFolder = LocalDataFolder();
    if (GetDriveType(volume) == DriveType::CdRom && !localFolder.empty()) {
        std::string label;
        if (!GetVolumeLabel(volume, label)) {
            label.clear();
        }
        label = SafeFileName(label);
        if (label.empty()) {
            label = "ImgData";
        }
        const std::string local = JoinPath(localFolder, label + ".ini");
        m_strWritePath = local;
        if (PathExists(local, false)) {
            m_strReadPath = local;
        } else {
            CreateFolderPath(localFolder);
            if (CopyFile(rootData, local, true)) {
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
